#!/usr/bin/env bash
# `make soak`: many autopilot matches across all ten arena levels with random seeds, each a
# headless `wobbet` process of a sanitizer build (address, leak and undefined-behaviour checks) in
# its own build folder, with every fighter's bone poses checked for NaN each frame
# (--check-poses). Reports matches run, results, crashes, sanitizer findings, leaks, NaN poses
# and the slowest frame, and fails when any match crashed, leaked, broke a sanitizer check or
# held a NaN pose.
#
#   SOAK_MATCHES=200        matches (level = match number mod 10)
#   SOAK_SECONDS=150        simulated seconds per match; one still undecided then counts as such
#   SOAK_JOBS=N             matches at once (default: half the cores)
#   SOAK_SEED=N             base of the per-match seeds (default: random; printed for a rerun)
#   SOAK_BUILD=build-soak   build folder
#
# Each match's trace, standard error and result line stay in $SOAK_BUILD/soak/ (the traces of
# clean matches are removed); a failed match prints the command that replays it.
set -uo pipefail
SELF="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
cd "$(dirname "$0")/.."
SOAK_BUILD=${SOAK_BUILD:-build-soak}
OUT="$SOAK_BUILD/soak"
WOBBET="$SOAK_BUILD/app/wobbet"

# One match (run by the parallel loop below): soak.sh --one INDEX
if [ "${1:-}" = "--one" ]; then
  i=$2
  level=$((i % 10))
  seed=$(((SOAK_BASE_SEED + i * 2654435761) % 4294967296))
  base="$OUT/match-$i"
  rm -rf "$base.data"
  ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    timeout --signal=KILL 900 "$WOBBET" --headless --scene "Game_$level" --autopilot --seed "$seed" \
    --seconds "$SOAK_SECONDS" --check-poses --trace "$base.jsonl" --data-dir "$base.data" 2>"$base.err"
  rc=$?
  rm -rf "$base.data"
  result=$(sed -n 's/.*"ev":"match".*"result":"\([a-z]*\)".*/\1/p' "$base.jsonl" 2>/dev/null | head -n 1)
  [ -n "$result" ] || result=undecided
  nan=$(grep -c '"ev":"pose"' "$base.jsonl" 2>/dev/null)
  slowest=$(sed -n 's/.*slowest frame \([0-9.]*\) ms.*/\1/p' "$base.err" | tail -n 1)
  [ -n "$slowest" ] || slowest=0
  leaks=$(grep -c 'ERROR: LeakSanitizer' "$base.err")
  asan=$(grep -c 'ERROR: AddressSanitizer' "$base.err")
  ubsan=$(grep -c 'runtime error:' "$base.err")
  # index level seed exit result nan-poses slowest-ms leaks asan ubsan
  echo "$i $level $seed $rc $result ${nan:-0} $slowest $leaks $asan $ubsan" >"$base.result"
  if [ "$rc" -eq 0 ] && [ "${nan:-0}" -eq 0 ] && [ "$leaks" -eq 0 ] && [ "$asan" -eq 0 ] && [ "$ubsan" -eq 0 ]; then
    rm -f "$base.jsonl"
  fi
  exit 0
fi

set -e
SOAK_MATCHES=${SOAK_MATCHES:-200}
SOAK_SECONDS=${SOAK_SECONDS:-150}
cores=$(nproc)
SOAK_JOBS=${SOAK_JOBS:-$(((cores + 1) / 2))}
if [ -z "${SOAK_SEED:-}" ]; then SOAK_SEED=$(od -An -N4 -tu4 /dev/urandom | tr -d ' '); fi
export SOAK_SECONDS SOAK_BUILD
export SOAK_BASE_SEED=$SOAK_SEED

cmake -S . -B "$SOAK_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWOBBET_SANITIZE=ON -DWOBBET_TESTS=OFF \
  -DWOBBET_BENCH=OFF -DWOBBET_FUZZ=OFF >/dev/null
cmake --build "$SOAK_BUILD" -j"$cores" --target wobbet

rm -rf "$OUT"
mkdir -p "$OUT"
echo "soak: $SOAK_MATCHES matches of $SOAK_SECONDS s over Game_0..Game_9, $SOAK_JOBS at once, SOAK_SEED=$SOAK_SEED"
start=$(date +%s)
seq 0 $((SOAK_MATCHES - 1)) | xargs -P "$SOAK_JOBS" -I{} "$SELF" --one {}
took=$(($(date +%s) - start))

cat "$OUT"/match-*.result | sort -n >"$OUT/results.txt"
set +e
awk -v took="$took" -v wanted="$SOAK_MATCHES" -v seed="$SOAK_SEED" '
  { runs++
    res[$5]++
    if ($4 != 0 || $9 > 0 || $10 > 0) crashes++
    if ($8 > 0) leaks++
    if ($9 > 0 || $10 > 0) findings++
    if ($6 > 0) { nan += $6; nanRuns++ }
    if ($7 + 0 > slow + 0) { slow = $7; slowAt = "match " $1 " (Game_" $2 ", seed " $3 ")" }
    if ($4 != 0 || $6 > 0 || $8 > 0 || $9 > 0 || $10 > 0) bad[$1] = $0 }
  END {
    printf "matches run:        %d of %d (base seed %s, %d s wall)\n", runs, wanted, seed, took
    printf "results:            %d victories, %d defeats, %d undecided\n", res["victory"], res["defeat"], res["undecided"]
    printf "crashes:            %d\n", crashes
    printf "sanitizer findings: %d\n", findings
    printf "leaks:              %d\n", leaks
    printf "NaN poses:          %d (in %d matches)\n", nan, nanRuns
    printf "slowest frame:      %.2f ms, %s, sanitizer build\n", slow, slowAt
    for (k in bad) print "FAILED: " bad[k]
    exit (runs != wanted || crashes || leaks || findings || nan) ? 1 : 0 }' "$OUT/results.txt" | tee "$OUT/summary.txt"
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
  echo
  echo "soak: replay a failed match with: $WOBBET --headless --scene Game_<level> --autopilot --seed <seed> --seconds $SOAK_SECONDS --check-poses --trace -"
  echo "soak: its standard error is in $OUT/match-<index>.err"
fi
exit "$status"
