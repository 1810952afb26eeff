#!/usr/bin/env bash
# Makes the README's pictures of the bonus rounds: the drag race with its rev
# dial (docs/screenshots/drag_race.png) and the chest room
# (docs/screenshots/chest_room.png). The bot plays four levels headless
# first; in the pictured run it plays the fifth, takes the bonus level it is
# offered, opens the chest room its keys open and races.
#
#   tools/screenshots/bonus_pictures.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${1:-build}
. tools/xvfb_session.sh

cat > "$WORK/sdk.json" <<'JSON'
{ "channel": { "ads": { "not_ready": ["activity_win", "activity_fail", "exit_game", "extra_fail", "extra_win",
  "game_in", "game_fail", "game_win", "level_fail", "level_win", "pause", "sign_game"] } } }
JSON
"$BINARY" --headless --autoplay 4 --seed 1 --data-dir "$WORK/played" --sdk-config "$WORK/sdk.json" >/dev/null

shot() {
  local name=$1 frames=$2
  rm -rf "$WORK/data" && cp -r "$WORK/played" "$WORK/data"
  run_game --seed 1 --fixed-dt 0.0166667 --frames "$frames" --sdk-config "$WORK/sdk.json" \
    --data-dir "$WORK/data" --screenshot "docs/screenshots/$name.png" --autoplay 2 >/dev/null
  echo "wrote docs/screenshots/$name.png"
}
mkdir -p docs/screenshots
shot chest_room ${CHEST_FRAME:-3940}
shot drag_race ${RACE_FRAME:-4720}
