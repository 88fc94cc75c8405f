#!/usr/bin/env bash
# Screenshots of every scene at several window shapes under Xvfb, laid out in one contact sheet:
# rows are the scenes (SCENES), columns the window sizes (SIZES). Writes docs/contact-sheet.png
# and keeps the single shots in build/contact-sheet/.
#   scripts/contact-sheet.sh            (after make build)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
SCENES=${SCENES:-"Launch Home Game_3 Sandbox FingerChooser Spinner CoinFlip"}
SIZES=${SIZES:-"540x960 1280x720 1920x1080 800x800"}
OUT=${OUT:-docs/contact-sheet.png}
shots="$BUILD/contact-sheet"
rm -rf "$shots"
mkdir -p "$shots"
list=()
# Buttons name no screen point: the logical screen still follows the window.
echo '{"events":[{"t":8,"button":"AdCloseButton"},{"t":10,"button":"AdCloseButton"},{"t":12,"button":"AdCloseButton"},{"t":14,"button":"AdCloseButton"},{"t":16,"button":"AdCloseButton"}]}' >"$shots/close-advert.json"
for scene in $SCENES; do
  case "$scene" in
    Game_*|Sandbox) extra=(--autopilot --seed 2); at=6 ;;
    Launch) extra=(); at=1.5 ;;
    Home) extra=(--input "$shots/close-advert.json"); at=18 ;;  # the opening advert closed
    *) extra=(); at=3 ;;
  esac
  for size in $SIZES; do
    png="$shots/$scene-$size.png"
    # A fresh data folder per shot: nothing remembered between them.
    data=$(mktemp -d)
    # The first match's how-to-play card is taken as seen: the shots show play.
    empty='{"Keys":[],"Values":[]}'
    echo "{\"Int\":$empty,\"String\":$empty,\"Float\":$empty,\"Bool\":{\"Keys\":[\"firstMatchHintSeen\"],\"Values\":[true]},
      \"Quaternion\":$empty,\"Vector2\":$empty,\"Vector3\":$empty,\"Sprite\":$empty,\"Color\":$empty,\"Color32\":$empty}" |
      "$BUILD/tools/wobbet-save/wobbet-save" encode --type Tamsel.PrefStore "$data/(Tamsel.PrefStore).ea" >/dev/null
    xvfb-run -a -s "-screen 0 1920x1080x24" "$BUILD/app/wobbet" --scene "$scene" --window "$size" \
      --data-dir "$data" --screenshot "$png" --at "$at" "${extra[@]}" >/dev/null 2>&1 || echo "no shot: $scene $size" >&2
    rm -rf "$data"
    list+=("$png")
  done
done
cols=$(wc -w <<<"$SIZES")
"$BUILD/tools/contact-sheet/contact-sheet" "$OUT" "$cols" 360 "${list[@]}"
echo "wrote $OUT"
