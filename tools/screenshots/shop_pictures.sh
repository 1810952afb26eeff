#!/usr/bin/env bash
# Makes the README's pictures of what money buys: runs the built game in a
# desktop window under Xvfb (Mesa's software OpenGL) with a fixed seed and
# clock and writes docs/screenshots/upgrades.png (the start screen with both
# upgrade buttons) and docs/screenshots/customization.png (a kept car's
# close-up view with its rim list open) and docs/screenshots/gloves.png
# (the glove panel over the runner's hands, in a glove the bot just put on).
#
#   tools/screenshots/shop_pictures.sh [BUILD_DIR]      (default: build)
#
# The bot plays three levels headless first and keeps their cars. In the
# pictured run it opens the first kept car's close-up view at once (it looks
# at a car every third level); the "skin" video is switched off so that the
# parts show their prices, and the channel's and the mediation's
# interstitials are off because on the desktop they stay up for seconds of
# real time.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${1:-build}
. tools/xvfb_session.sh

cat > "$WORK/sdk.json" <<'JSON'
{ "mediation": { "interstitial_ready": false },
  "channel": { "ads": { "not_ready": ["activity_win", "activity_fail", "exit_game", "extra_fail", "extra_win",
  "game_in", "game_fail", "game_win", "level_fail", "level_win", "skin", "extra_mfzs"] } } }
JSON
"$BINARY" --headless --autoplay 3 --seed 1 --data-dir "$WORK/played" --sdk-config "$WORK/sdk.json" >/dev/null

# For the gloves: four levels with the glove videos paying, so that the bot
# has won the channel's gloves and, at the fifth level's start, opens the
# glove panel to put on another.
sed -e 's/, "skin", "extra_mfzs"//' "$WORK/sdk.json" > "$WORK/sdk_gloves.json"
"$BINARY" --headless --autoplay 4 --seed 1 --data-dir "$WORK/played_gloves" --sdk-config "$WORK/sdk_gloves.json" >/dev/null

shot() {
  local name=$1 frames=$2 played=${PLAYED:-played} sdk=${SDK:-sdk}
  shift 2
  rm -rf "$WORK/data" && cp -r "$WORK/$played" "$WORK/data"
  run_game --seed 1 --fixed-dt 0.0166667 --frames "$frames" --sdk-config "$WORK/$sdk.json" \
    --data-dir "$WORK/data" --screenshot "docs/screenshots/$name.png" "$@" >/dev/null
  echo "wrote docs/screenshots/$name.png"
}
mkdir -p docs/screenshots
shot upgrades 40
shot customization ${PARTS_FRAME:-168} --autoplay 1
PLAYED=played_gloves SDK=sdk_gloves shot gloves ${GLOVES_FRAME:-80} --autoplay 1
