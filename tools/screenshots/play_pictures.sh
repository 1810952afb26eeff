#!/usr/bin/env bash
# Pictures of play: one window process, on a fresh save, lets the bot play
# LEVELS levels (default 6: first keeps, the start-screen buttons from level
# 3, a bonus level) and writes a picture of each view the first time it is
# shown (--pictures) to docs/screenshots/play/NN_view.png. Unlike a fresh
# process per picture, this shows what follows what: the camera after a
# keep, the next level's road, panels left open.
#
#   tools/screenshots/play_pictures.sh [BUILD_DIR] [LEVELS]      (default: build 6)
#
# The channel's interstitials are switched off: on the desktop they stay up
# for seconds of real time and would stand in front of the views.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${1:-build}
LEVELS=${2:-6}
. tools/xvfb_session.sh

cat > "$WORK/sdk.json" <<'JSON'
{ "channel": { "ads": { "not_ready": ["activity_win", "activity_fail", "exit_game", "extra_fail", "extra_win",
  "game_in", "game_fail", "game_win", "level_fail", "level_win"] } } }
JSON
rm -rf docs/screenshots/play
run_game --seed 1 --fixed-dt 0.0166667 --autoplay "$LEVELS" --sdk-config "$WORK/sdk.json" \
  --data-dir "$WORK/data" --pictures docs/screenshots/play
ls docs/screenshots/play
