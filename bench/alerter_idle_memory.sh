#!/usr/bin/env bash
# Resident memory of QZ7Alerter idling with the sample stores on a virtual desktop (Xvfb, openbox,
# trayer): the program runs from a copy beside fresh sample stores, so the ticks stamp those and
# not the build's; the sample's due task pops up on the first tick. Target: under 80 MB.
#
#   bench/alerter_idle_memory.sh [BIN_FOLDER [SECONDS]]     (defaults: build/bin, 30)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$top/build/bin}" && pwd)
seconds=${2:-30}

work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2> /dev/null || true; done
  wait 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cp "$bin/QZ7Alerter" "$work/"
"$bin/qz7" store init "$work" --sample > /dev/null

display=
for n in $(seq 51 59); do
  [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -S "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
  if kill -0 "$xvfb" 2> /dev/null && [ -S "/tmp/.X11-unix/X$n" ]; then display=":$n"; pids+=("$xvfb"); break; fi
done
[ -n "$display" ] || { echo "no free X display in :51-:59" >&2; exit 1; }
export DISPLAY=$display XDG_RUNTIME_DIR=$work HOME=$work
unset QT_QPA_PLATFORM
openbox > "$work/openbox.log" 2>&1 & pids+=($!)
trayer --edge bottom --align right --widthtype pixel --width 100 --height 32 > /dev/null 2>&1 & pids+=($!)
sleep 1

"$work/QZ7Alerter" > "$work/alerter.log" 2>&1 &
alerter=$!
pids+=("$alerter")
printf '%8s %10s %10s\n' seconds "RSS (MB)" "PSS (MB)"
peak=0
for ((t = 5; t <= seconds; t += 5)); do
  sleep 5
  kill -0 "$alerter" 2> /dev/null || { echo "QZ7Alerter ended (see $work/alerter.log)" >&2; cat "$work/alerter.log" >&2; exit 1; }
  read -r rss pss < <(awk '/^Rss:/ { r = $2 } /^Pss:/ { p = $2 } END { print r, p }' "/proc/$alerter/smaps_rollup")
  printf '%8s %10s %10s\n' "$t" $((rss / 1024)) $((pss / 1024))
  [ "$rss" -gt "$peak" ] && peak=$rss
done
if [ $((peak / 1024)) -ge 80 ]; then echo "peak RSS $((peak / 1024)) MB: over the 80 MB target" >&2; exit 1; fi
echo "peak RSS $((peak / 1024)) MB (target < 80 MB)"
