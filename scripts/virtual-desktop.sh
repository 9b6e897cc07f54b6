# Sourced by the scripts that run a program on a throwaway X desktop (the Xvfb benchmarks and
# scripts/alerter-desktop). The caller keeps an array `pids` and stops them, newest first, on exit
# with `stop_desktop` (or calls `scratch_desktop` first, which does both).
#
#   start_desktop FIRST LAST LOGDIR [SIZE] [trayer]
# starts Xvfb on the first free display in :FIRST-:LAST, then openbox (and trayer when asked),
# exports DISPLAY and waits until the window manager runs. Returns 1 when no display is free.

start_desktop() {
  local first=$1 last=$2 logs=$3 size=${4:-1280x800x24} tray=${5:-} n xvfb
  DISPLAY=
  for n in $(seq "$first" "$last"); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "$size" -nolisten tcp > "$logs/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [ -S "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
    if kill -0 "$xvfb" 2> /dev/null && [ -S "/tmp/.X11-unix/X$n" ]; then
      DISPLAY=":$n"
      pids+=("$xvfb")
      break
    fi
  done
  if [ -z "$DISPLAY" ]; then
    echo "no free X display in :$first-:$last" >&2
    return 1
  fi
  export DISPLAY
  unset QT_QPA_PLATFORM
  rm -f "$logs/openbox-ready"
  openbox --startup "touch $logs/openbox-ready" > "$logs/openbox.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do [ -f "$logs/openbox-ready" ] && break; sleep 0.05; done
  if [ "$tray" = trayer ]; then
    trayer --edge bottom --align right --widthtype pixel --width 100 --height 32 > "$logs/trayer.log" 2>&1 &
    pids+=($!)
    sleep 1
  fi
}

stop_desktop() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2> /dev/null || true
    wait "${pids[i]}" 2> /dev/null || true
  done
}

# For a run that leaves nothing behind: a scratch folder in $work and an empty `pids`, the
# desktop stopped and the folder removed when the script exits.
scratch_desktop() {
  work=$(mktemp -d)
  pids=()
  trap 'stop_desktop; rm -rf "$work"' EXIT
}
