#!/usr/bin/env bash
# Makes the README's pictures of the bonus rounds: the drag race with its rev
# dial (docs/screenshots/drag_race.png) and the chest room
# (docs/screenshots/chest_room.png). The bot plays four levels headless
# first; in the pictured runs it plays the fifth, takes the bonus level it is
# offered, opens the chest room its keys open and races. A first run in the
# window finds the frames (from its event log) where the room and the race
# begin.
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

# run FRAMES [more options]: the pictured run, from a copy of the played data.
run() {
  local frames=$1
  shift
  rm -rf "$WORK/data" && cp -r "$WORK/played" "$WORK/data"
  run_game --seed 1 --fixed-dt 0.0166667 --frames "$frames" --sdk-config "$WORK/sdk.json" \
    --data-dir "$WORK/data" --autoplay 2 "$@" >/dev/null
}
frame_of() { grep -m1 "\"name\":\"$1" "$WORK/events.jsonl" | sed 's/.*"frame":\([0-9]*\).*/\1/'; }

run 7000 --events "$WORK/events.jsonl"
chest=$(( $(frame_of ChestPanelActivated) + ${CHEST_AFTER:-300} ))
race=$(( $(frame_of DragRaceStarted) + ${RACE_AFTER:-150} ))
mkdir -p docs/screenshots
run "$chest" --screenshot docs/screenshots/chest_room.png && echo "wrote docs/screenshots/chest_room.png (frame $chest)"
run "$race" --screenshot docs/screenshots/drag_race.png && echo "wrote docs/screenshots/drag_race.png (frame $race)"
