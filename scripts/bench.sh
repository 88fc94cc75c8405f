#!/usr/bin/env bash
# `make bench`: builds the Google Benchmark suite (Release, its own build folder) and runs every
# bench/bench_*.cpp executable one after another, then measures the peak memory of a headless
# match of every level as a process of its own, and gathers it all into bench/results.json and
# the short table bench/results.md (also printed).
#
#   BENCH_BUILD=build-bench      build folder
#   BENCH_FILTER=REGEX           run only the benchmarks matching REGEX (--benchmark_filter)
#   BENCH_ONLY="arena save rss"  run only these executables (bench_arena, bench_save) and/or the
#                                memory measurement (rss)
#   BENCH_RSS_SECONDS=150        simulated seconds of each memory-measured match
#   JOBS=N                       build jobs (default: every core)
#   BENCH_ONLY=window            the windowed frame rate only (scripts/bench-window.sh)
#
# Figures are for the machine it runs on; compare builds through the ratios measured inside one run.
set -euo pipefail
cd "$(dirname "$0")/.."
BENCH_BUILD=${BENCH_BUILD:-build-bench}
BENCH_RSS_SECONDS=${BENCH_RSS_SECONDS:-150}
OUT="$BENCH_BUILD/bench-out"

wanted() {  # wanted NAME: whether BENCH_ONLY (when set) names it
  [ -z "${BENCH_ONLY:-}" ] && return 0
  case " $BENCH_ONLY " in *" $1 "*) return 0 ;; esac
  return 1
}

cmake -S . -B "$BENCH_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWOBBET_TESTS=OFF -DWOBBET_BENCH=ON \
  -DWOBBET_FUZZ=OFF -DWOBBET_SANITIZE=OFF >/dev/null
cmake --build "$BENCH_BUILD" -j"${JOBS:-$(nproc)}"

rm -rf "$OUT"
mkdir -p "$OUT"
failed=0

filter=()
if [ -n "${BENCH_FILTER:-}" ]; then filter=(--benchmark_filter="$BENCH_FILTER"); fi

for exe in "$BENCH_BUILD"/bench/bench_*; do
  [ -f "$exe" ] && [ -x "$exe" ] || continue
  name=$(basename "$exe")
  case "$name" in bench_peak_rss | bench_report | bench_window_report) continue ;; esac
  wanted "${name#bench_}" || continue
  echo "== $name"
  if ! "$exe" "${filter[@]}" --benchmark_out="$OUT/$name.json" --benchmark_out_format=json; then
    echo "bench: $name failed" >&2
    failed=1
    rm -f "$OUT/$name.json"
  fi
done

# Peak memory of a headless match: the real executable, one process per level, on one core.
wobbet="$BENCH_BUILD/app/wobbet"
if [ -x "$wobbet" ] && wanted rss; then
  data=$(mktemp -d)
  trap 'rm -rf "$data"' EXIT
  echo "== peak memory of headless matches ($BENCH_RSS_SECONDS s each)"
  for level in 0 1 2 3 4 5 6 7 8 9; do
    if ! "$BENCH_BUILD/bench/bench_peak_rss" --label "Game_$level" -- "$wobbet" --headless --scene "Game_$level" \
      --autopilot --seed $((level + 1)) --seconds "$BENCH_RSS_SECONDS" --data-dir "$data" >>"$OUT/peak_rss.jsonl"; then
      echo "bench: the headless match of Game_$level failed" >&2
      failed=1
    fi
  done
  cat "$OUT/peak_rss.jsonl"
fi

inputs=()
for f in "$OUT"/*.json "$OUT"/peak_rss.jsonl; do
  if [ -f "$f" ]; then inputs+=("$f"); fi
done
if [ ${#inputs[@]} -gt 0 ]; then
  echo
  "$BENCH_BUILD/bench/bench_report" --out bench/results.json --table bench/results.md "${inputs[@]}"
  echo
  echo "bench: wrote bench/results.json and bench/results.md"
elif ! wanted window || [ -z "${BENCH_ONLY:-}" ]; then
  echo "bench: nothing was measured" >&2
  exit 1
fi

# The windowed frame rate last, alone: it measures the whole machine.
if wanted window; then
  ./scripts/bench-window.sh || failed=1
fi
exit "$failed"
