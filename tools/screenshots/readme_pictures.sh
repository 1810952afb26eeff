#!/usr/bin/env bash
# Makes the README's pictures again: runs the built game in a desktop window
# under Xvfb (Mesa's software OpenGL) with a fixed seed and clock and writes
# docs/screenshots/{start_screen,running_level,level_end,after_keep,showroom_walk}.png.
#
#   tools/screenshots/readme_pictures.sh [BUILD_DIR]      (default: build)
#
# The player has already played three levels (the bot plays them headless
# first), so the start screen shows money, net worth and its buttons. The
# channel's interstitials are switched off, because on the desktop they stay
# up for a few seconds of real time and would move the frames pictured.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${1:-build}
. tools/xvfb_session.sh

cat > "$WORK/sdk.json" <<'JSON'
{ "channel": { "ads": { "not_ready": ["activity_win", "activity_fail", "exit_game", "extra_fail", "extra_win",
  "game_in", "game_fail", "game_win", "level_fail", "level_win"] } } }
JSON
"$BINARY" --headless --autoplay 3 --seed 1 --data-dir "$WORK/played" --sdk-config "$WORK/sdk.json" >/dev/null

# shot NAME FRAMES [more options]: one picture, each from a copy of the played data.
shot() {
  local name=$1 frames=$2
  shift 2
  rm -rf "$WORK/data" && cp -r "$WORK/played" "$WORK/data"
  run_game --seed 1 --fixed-dt 0.0166667 --frames "$frames" --sdk-config "$WORK/sdk.json" \
    --data-dir "$WORK/data" --screenshot "docs/screenshots/$name.png" "$@" >/dev/null
  echo "wrote docs/screenshots/$name.png"
}
mkdir -p docs/screenshots
shot start_screen 90
shot running_level ${RUNNING_FRAME:-600} --autoplay 1
shot level_end ${DECISION_FRAME:-1585} --autoplay 1
shot after_keep ${AFTER_KEEP_FRAME:-1785} --autoplay 1
# The bot took the walk-around and walks to the car it kept.
shot showroom_walk ${WALK_FRAME:-2000} --autoplay 1
