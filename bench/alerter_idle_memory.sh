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
. "$top/scripts/virtual-desktop.sh"

scratch_desktop

cp "$bin/QZ7Alerter" "$work/"
"$bin/qz7" store init "$work" --sample > /dev/null

export XDG_RUNTIME_DIR=$work HOME=$work
start_desktop 51 59 "$work" 1280x800x24 trayer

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
if [ $((peak / 1024)) -lt 80 ]; then verdict=met; else verdict=missed; fi
echo "peak RSS $((peak / 1024)) MB (goal < 80 MB) $verdict"
echo "target $verdict"
[ "$verdict" = met ]
