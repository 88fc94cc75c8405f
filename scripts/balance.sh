#!/usr/bin/env bash
# `make balance`: builds the app (Release, its own build folder) and plays every arena level
# headless, seeds 1..BALANCE_SEEDS, once with the autopilot and once with an idle user (nobody
# touches the stick), and seeds 1..BALANCE_COUCH_SEEDS as couch matches of two and of four people
# all played by the autopilot (`--players N`), then gathers the traces into bench/balance.json and
# the table bench/balance.md (also printed): match lengths, results, the idle user's survival,
# deaths by cause, kills, boss drops, and the targets they are held to (one-person runs only; the
# couch matches have rows of their own).
#
#   BALANCE_BUILD=build-balance  build folder
#   BALANCE_SEEDS=20             seeds 1..N of every level
#   BALANCE_COUCH_SEEDS=5        seeds 1..N of every level for the couch modes
#   BALANCE_LEVELS="0 1 … 9"     which Game_N levels
#   BALANCE_SECONDS=300          a match still undecided then counts as that long
#   BALANCE_JOBS=6               matches played at once
#   BALANCE_NO_BUILD=1           play with what BALANCE_BUILD already holds (app and balance_report)
#   BALANCE_MODES="auto idle auto2 auto4"  which kinds of run to play: the autopilot, an idle
#                                user, the autopilot playing two or four people
#   BALANCE_CONTENT=DIR          play another content folder (--content), to try a change out
#   BALANCE_OUT=bench/balance    where the figures go (.json and .md)
#
# An autopilot run (one person or a couch) stops at the decision, an idle run at the user's death. Every run can be
# replayed with the command printed at the end (and written per run into balance.json).
set -euo pipefail
cd "$(dirname "$0")/.."
BALANCE_BUILD=${BALANCE_BUILD:-build-balance}
BALANCE_SEEDS=${BALANCE_SEEDS:-20}
BALANCE_LEVELS=${BALANCE_LEVELS:-"0 1 2 3 4 5 6 7 8 9"}
BALANCE_SECONDS=${BALANCE_SECONDS:-300}
jobs_default=$(nproc)
[ "$jobs_default" -gt 6 ] && jobs_default=6
BALANCE_JOBS=${BALANCE_JOBS:-$jobs_default}
BALANCE_MODES=${BALANCE_MODES:-"auto idle auto2 auto4"}
BALANCE_COUCH_SEEDS=${BALANCE_COUCH_SEEDS:-5}
BALANCE_OUT=${BALANCE_OUT:-bench/balance}
OUT="$BALANCE_BUILD/balance-out"
content=()
if [ -n "${BALANCE_CONTENT:-}" ]; then
  content=(--content "$BALANCE_CONTENT")
  OUT="$OUT-$(basename "$BALANCE_CONTENT")"
fi

if [ "${BALANCE_NO_BUILD:-0}" != 1 ]; then
  cmake -S . -B "$BALANCE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWOBBET_TESTS=OFF -DWOBBET_BENCH=ON \
    -DWOBBET_FUZZ=OFF -DWOBBET_SANITIZE=OFF >/dev/null
  cmake --build "$BALANCE_BUILD" -j"$BALANCE_JOBS" --target wobbet balance_report
fi

rm -rf "$OUT"
mkdir -p "$OUT/data"
wobbet="$BALANCE_BUILD/app/wobbet"

# One run: SCENE SEED MODE. The trace goes to OUT/SCENE.SEED.MODE.jsonl; the run is cut short
# (its next trace line meets a closed pipe) once the line that settles it has come.
play() {
  local scene=$1 seed=$2 mode=$3 stop flags=()
  if [ "$mode" = auto ]; then
    flags=(--autopilot)
    stop='/"ev":"match"/'
  elif [ "$mode" = auto2 ] || [ "$mode" = auto4 ]; then
    flags=(--autopilot --players "${mode#auto}")
    stop='/"ev":"match"/'
  else
    stop='/"ev":"death"/ && /"fighter":"Player"/'
  fi
  mkdir -p "$OUT/data/$scene.$seed.$mode"
  stdbuf -oL "$wobbet" --headless --scene "$scene" --seed "$seed" "${flags[@]}" $CONTENT --seconds "$BALANCE_SECONDS" \
    --data-dir "$OUT/data/$scene.$seed.$mode" --trace - 2>/dev/null |
    awk "{ print } $stop { exit }" >"$OUT/$scene.$seed.$mode.jsonl" || true
}
export -f play
CONTENT="${content[*]}"
export OUT wobbet BALANCE_SECONDS CONTENT

runs=()
for level in $BALANCE_LEVELS; do
  for mode in $BALANCE_MODES; do
    case $mode in
      auto | idle) seeds=$BALANCE_SEEDS ;;
      auto2 | auto4) seeds=$BALANCE_COUCH_SEEDS ;;
      *) echo "balance: unknown mode $mode (auto, idle, auto2, auto4)" >&2; exit 2 ;;
    esac
    for seed in $(seq 1 "$seeds"); do runs+=("Game_$level $seed $mode"); done
  done
done
echo "balance: ${#runs[@]} runs of at most $BALANCE_SECONDS s, $BALANCE_JOBS at once"
start=$(date +%s)
printf '%s\n' "${runs[@]}" | xargs -P "$BALANCE_JOBS" -L 1 bash -c 'play $0 $1 $2'
echo "balance: played in $(($(date +%s) - start)) s of wall time"

rm -rf "$OUT/data"
echo
"$BALANCE_BUILD/bench/balance_report" --out "$BALANCE_OUT.json" --table "$BALANCE_OUT.md" --seconds "$BALANCE_SECONDS" \
  --replay "$wobbet --headless --scene {scene} --seed {seed}{mode}${CONTENT:+ $CONTENT} --seconds $BALANCE_SECONDS --trace -" \
  "$OUT"/*.jsonl
echo
echo "balance: wrote $BALANCE_OUT.json and $BALANCE_OUT.md"
