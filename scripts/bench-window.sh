#!/usr/bin/env bash
# The frame-rate part of `make bench`: the real app in a window (under Xvfb when no display is
# set), vsync off and no frame cap, Mesa's software renderer held to 4 threads so that figures
# compare across machines. For Home, the three tools and three arena levels, at 540x960 and
# 1280x720, for each quality (auto, high, low): frames a second and the 95th-percentile frame
# time of the frames after a warm-up. Writes bench/window_fps.json and .md and the member
# `window_fps` of bench/results.json. Run it alone: other load on the machine changes it.
#
#   BENCH_BUILD=build-bench         build folder (made by scripts/bench.sh)
#   WINDOW_SECONDS=9                length of each run (the first 3 s are not counted)
#   WINDOW_SCENES="Home Game_0"     scenes to measure
#   WINDOW_SIZES="540x960 1280x720" window sizes
#   WINDOW_QUALITIES="auto high low"
set -euo pipefail
cd "$(dirname "$0")/.."
BENCH_BUILD=${BENCH_BUILD:-build-bench}
WINDOW_SECONDS=${WINDOW_SECONDS:-9}
WINDOW_SCENES=${WINDOW_SCENES:-"Home FingerChooser Spinner CoinFlip Game_0 Game_3 Game_9"}
WINDOW_SIZES=${WINDOW_SIZES:-"540x960 1280x720"}
WINDOW_QUALITIES=${WINDOW_QUALITIES:-"auto high low"}
wobbet="$BENCH_BUILD/app/wobbet"
report="$BENCH_BUILD/bench/bench_window_report"
[ -x "$wobbet" ] && [ -x "$report" ] || { echo "bench-window: build $BENCH_BUILD first (scripts/bench.sh)" >&2; exit 1; }

out="$BENCH_BUILD/bench-out/window"
rm -rf "$out"
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

has_window_option=0
if "$wobbet" --help 2>/dev/null | grep -q -- '--window'; then has_window_option=1; fi

run() {  # run SCENE SIZE QUALITY
  local scene=$1 size=$2 q=$3 file="$out/$1-$2-$3.json"
  local args=(--scene "$scene" --seconds "$WINDOW_SECONDS" --seed 1 --quality "$q" --no-vsync --max-fps 0
              --frame-report "$file" --data-dir "$data/$scene-$size-$q")
  if [ "$has_window_option" = 1 ]; then args+=(--window "$size"); fi
  case "$scene" in Game_*) args+=(--autopilot) ;; esac
  if [ -n "${DISPLAY:-}" ]; then
    LP_NUM_THREADS=4 vblank_mode=0 "$wobbet" "${args[@]}" >/dev/null 2>&1 || echo "bench-window: $scene $size $q failed" >&2
  else
    LP_NUM_THREADS=4 vblank_mode=0 xvfb-run -a -s "-screen 0 1920x1080x24" "$wobbet" "${args[@]}" >/dev/null 2>&1 ||
      echo "bench-window: $scene $size $q failed" >&2
  fi
  [ -f "$file" ] && echo "  $scene $size $q: $(grep -o '"fps":[0-9.]*' "$file")"
}

load=$(cut -d' ' -f1-3 /proc/loadavg)
echo "== windowed frame rate (load $load)"
for size in $WINDOW_SIZES; do
  if [ "$size" != 540x960 ] && [ "$has_window_option" = 0 ]; then
    echo "bench-window: this build has no --window; skipping $size" >&2
    continue
  fi
  for scene in $WINDOW_SCENES; do
    for q in $WINDOW_QUALITIES; do run "$scene" "$size" "$q"; done
  done
done
shopt -s nullglob
files=("$out"/*.json)
[ ${#files[@]} -gt 0 ] || { echo "bench-window: nothing was measured" >&2; exit 1; }
results=()
[ -f bench/results.json ] && results=(--results bench/results.json)
"$report" --out bench/window_fps.json --table bench/window_fps.md --load "$load" "${results[@]}" "${files[@]}"
echo "bench-window: wrote bench/window_fps.json and bench/window_fps.md"
