#!/usr/bin/env bash
# Start-up of QZ7BI as a user sees it: from starting the program to the first chart's pixels on
# a virtual screen (Xvfb with openbox), and the resident memory of the program with its browser
# processes once the chart shows. Targets: under 5 s and under 300 MB.
#
#   bench/dashboard_start.sh [BIN_FOLDER [RUNS]]     (defaults: build/bin, 3)
#
# A small part of the screen at the browser's left edge, below the buttons, is grabbed again and
# again (a small grab keeps the observer from slowing the program down); a grab counts when the
# income statement's background colour (#123456, FIS.swf's background in
# tools/swfchart/DashboardCharts.cpp) covers most of it. The time reported is when that grab finished, so it is an upper bound; the
# grab before it gives the lower bound. Memory is given as PSS (shared pages split between the
# processes that map them, what the processes take together) and as plain RSS summed over the
# processes (which counts the shared Qt and Chromium libraries once per process).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$top/build/bin}" && pwd)
runs=${2:-3}
colour='#123456'
. "$top/scripts/virtual-desktop.sh"
[ -f "$bin/player/ruffle/ruffle.js" ] || { echo "Ruffle is missing in $bin/player/ruffle: run scripts/setup" >&2; exit 1; }

scratch_desktop

export HOME=$work XDG_RUNTIME_DIR=$work XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config
start_desktop 60 69 "$work"

now() { date +%s%N; }
ms() { echo $(( ($1 - $2) / 1000000 )); }
chart_pixels() {
  import -window root -crop 100x80+10+90 +repage png:- 2> /dev/null |
    convert png:- -fill black +opaque "$colour" -fill white -opaque "$colour" -format '%[fx:int(mean*w*h)]' info:
}
# Shared pages split between the processes (PSS) and plain resident pages (RSS), in kB.
memory() {
  local all=("$1") queue=("$1") pid child
  while [ ${#queue[@]} -gt 0 ]; do
    pid=${queue[0]}; queue=("${queue[@]:1}")
    for child in $(pgrep -P "$pid" || true); do all+=("$child"); queue+=("$child"); done
  done
  for pid in "${all[@]}"; do cat "/proc/$pid/smaps_rollup" 2> /dev/null || true; done |
    awk -v n=${#all[@]} '/^Pss:/ { pss += $2 } /^Rss:/ { rss += $2 } END { printf "%d %d %d\n", pss, rss, n }'
}

printf '%-4s %12s %12s %10s %10s %10s\n' run "chart (ms)" "previous" "PSS (MB)" "RSS (MB)" processes
slowest=0 largest=0
for run in $(seq "$runs"); do
  # The screen must not show the chart before the program starts.
  for _ in $(seq 100); do [ "$(chart_pixels)" -lt 100 ] && break; sleep 0.1; done
  start=$(now)
  "$bin/QZ7BI" > "$work/bi-$run.log" 2>&1 &
  bi=$!
  before=$start shown=
  while [ $(( ($(now) - start) / 1000000000 )) -lt 60 ]; do
    grab_start=$(now)
    if [ "$(chart_pixels)" -ge 6000 ]; then shown=$(now); break; fi
    before=$grab_start
  done
  if [ -z "$shown" ]; then
    echo "run $run: no chart within 60 s (see $work/bi-$run.log)" >&2
    cat "$work/bi-$run.log" >&2
    exit 1
  fi
  sleep 2
  read -r pss rss count < <(memory "$bi")
  elapsed=$(ms "$shown" "$start")
  [ "${elapsed%.*}" -gt "$slowest" ] && slowest=${elapsed%.*}
  [ $((pss / 1024)) -gt "$largest" ] && largest=$((pss / 1024))
  printf '%-4s %12s %12s %10s %10s %10s\n' "$run" "$(ms "$shown" "$start")" "$(ms "$before" "$start")" \
    $((pss / 1024)) $((rss / 1024)) "$count"
  kill "$bi"
  wait "$bi" 2> /dev/null || true
done
# The verdict: the slowest start and the largest memory of the runs against their goals.
verdict=met
check() {  # what, figure, goal, unit
  local result=met
  [ "$2" -lt "$3" ] || { result=missed; verdict=missed; }
  echo "$1: $2 $4 (goal < $3 $4) $result"
}
echo "verdict:"
check "slowest start to the first chart" "$slowest" 5000 ms
check "largest memory (PSS)" "$largest" 300 MB
echo "target $verdict"
[ "$verdict" = met ]
