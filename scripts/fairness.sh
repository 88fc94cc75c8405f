#!/usr/bin/env bash
# `make fairness`: seeded picks of the party tools' real scenes, run headless as `wobbet
# --headless` runs them, and Pearson chi-square tests of the results with one overall
# significance of 1 % shared across all tests (Bonferroni). Writes bench/fairness.json,
# bench/fairness.md and the histogram bench/fairness.png, prints the report, and fails when a
# test fails. The master seed is fixed (a failing run is not re-drawn until it passes).
#
#   BUILD=build             build folder (built by `make build` first)
#   FAIRNESS_JOBS=5         picks run in this many processes at once
#   FAIRNESS_SEED=20261225  the master seed every pick's seed comes from
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
JOBS=${FAIRNESS_JOBS:-5}
SEED=${FAIRNESS_SEED:-20261225}
TOOL="$BUILD/bench/party_fairness"
[ -x "$TOOL" ] || { echo "fairness: $TOOL is missing (make build)" >&2; exit 2; }
PARTS="$BUILD/fairness-parts"
rm -rf "$PARTS"
mkdir -p "$PARTS"

# KIND FIRST COUNT for every part: 6 000 spins of each wheel, 5 000 one-winner games of 2..10
# fingers, 1 000 games of each team mode and of three winners, 100 000 coin flips.
{
  for k in spinner12 spinner5; do for f in 0 1200 2400 3600 4800; do echo "$k $f 1200"; done; done
  for f in 0 2500; do echo "chooser $f 2500"; done
  for k in teams2 teams3 teams4 winners3; do echo "$k 0 1000"; done
  for f in 0 20000 40000 60000 80000; do echo "coin $f 20000"; done
} | xargs -P "$JOBS" -L 1 sh -c '"$0" part "$1" '"$SEED"' "$2" "$3" "'"$PARTS"'/$1-$2.json"' "$TOOL"

echo "fairness: load $(cut -d" " -f1-3 /proc/loadavg) after the picks" >&2
"$TOOL" report "$SEED" bench "$PARTS"/*.json
