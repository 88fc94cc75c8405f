#!/usr/bin/env bash
# `make fuzz`: builds the libFuzzer targets (fuzz/fuzz_*.cpp) with clang in their own build folder
# and runs each for FUZZ_SECONDS from its seeds in fuzz/corpus/<target>/: the save-file readers
# (record stream, Base64, decryption, JSON into every record), settings assets, input scripts and
# level files. New inputs the fuzzer finds stay in $FUZZ_BUILD/fuzz/found/<target>/; findings are
# written to $FUZZ_BUILD/fuzz/<target>-crash-* (and the like) and fail the run.
#
#   FUZZ_SECONDS=60          seconds per target
#   FUZZ_TARGETS="a b"       run only these targets (names without the fuzz_ prefix work too)
#   FUZZ_MERGE=1             afterwards merge what was found into fuzz/corpus/<target>/ (only
#                            inputs that add coverage; commit them to keep the corpus growing)
#   FUZZ_BUILD=build-fuzz    build folder
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_BUILD=${FUZZ_BUILD:-build-fuzz}
FUZZ_SECONDS=${FUZZ_SECONDS:-60}
CC=clang CXX=clang++ cmake -S . -B "$FUZZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWOBBET_FUZZ=ON \
  -DWOBBET_TESTS=OFF -DWOBBET_BENCH=OFF -DWOBBET_SANITIZE=OFF -DWOBBET_FUZZ_SECONDS="$FUZZ_SECONDS" >/dev/null
cmake --build "$FUZZ_BUILD" -j"$(nproc)" --target fuzzers

failed=()
ran=0
for exe in "$FUZZ_BUILD"/fuzz/fuzz_*; do
  [ -f "$exe" ] && [ -x "$exe" ] || continue
  t=$(basename "$exe")
  if [ -n "${FUZZ_TARGETS:-}" ]; then
    case " $FUZZ_TARGETS " in *" $t "* | *" ${t#fuzz_} "*) ;; *) continue ;; esac
  fi
  seeds="fuzz/corpus/$t"
  found="$FUZZ_BUILD/fuzz/found/$t"
  mkdir -p "$seeds" "$found"
  echo "== $t ($FUZZ_SECONDS s, $(ls "$seeds" | wc -l) seeds)"
  ran=$((ran + 1))
  if ! "$exe" -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$FUZZ_BUILD/fuzz/$t-" "$found" "$seeds" >"$FUZZ_BUILD/fuzz/$t.log" 2>&1; then
    failed+=("$t")
    tail -n 40 "$FUZZ_BUILD/fuzz/$t.log"
  else
    grep -E '^stat::number_of_executed_units|^#[0-9]+ *DONE' "$FUZZ_BUILD/fuzz/$t.log" | tail -n 2 || true
  fi
  if [ "${FUZZ_MERGE:-0}" = 1 ]; then
    "$exe" -merge=1 -timeout=10 -rss_limit_mb=2048 "$seeds" "$found" >>"$FUZZ_BUILD/fuzz/$t.log" 2>&1 || true
  fi
done

if [ "$ran" -eq 0 ]; then
  echo "fuzz: no target ran" >&2
  exit 1
fi
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]} (inputs in $FUZZ_BUILD/fuzz/, logs in $FUZZ_BUILD/fuzz/<target>.log)" >&2
  exit 1
fi
echo "fuzz: $ran targets, $FUZZ_SECONDS s each, no findings"
