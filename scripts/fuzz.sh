#!/usr/bin/env bash
# `make fuzz`: builds the libFuzzer targets with clang in their own build folder and runs each for
# FUZZ_SECONDS (default 60) from the seeds in fuzz/corpus/<target>/. Crashes are written to
# $FUZZ_BUILD/fuzz/<target>-crash-*; new inputs stay in the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_BUILD=${FUZZ_BUILD:-build-fuzz}
FUZZ_SECONDS=${FUZZ_SECONDS:-60}
CC=clang CXX=clang++ cmake -S . -B "$FUZZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWOBBET_FUZZ=ON \
  -DWOBBET_TESTS=OFF -DWOBBET_BENCH=OFF -DWOBBET_FUZZ_SECONDS="$FUZZ_SECONDS" >/dev/null
cmake --build "$FUZZ_BUILD" -j"$(nproc)" --target fuzz
