#!/usr/bin/env bash
# Makes docs/screenshots/console.png: the developer console open over a
# running level, in a --dev run under Xvfb (SR_CONSOLE=1 opens it at start).
#
#   tools/screenshots/console_picture.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${1:-build}
. tools/xvfb_session.sh

cat > "$WORK/sdk.json" <<'JSON'
{ "channel": { "ads": { "not_ready": ["activity_win", "activity_fail", "exit_game", "extra_fail", "extra_win",
  "game_in", "game_fail", "game_win", "level_fail", "level_win"] } } }
JSON
"$BINARY" --headless --autoplay 2 --seed 1 --data-dir "$WORK/data" --sdk-config "$WORK/sdk.json" >/dev/null
mkdir -p docs/screenshots
SR_CONSOLE=1 run_game --dev --seed 1 --fixed-dt 0.0166667 --frames ${RUNNING_FRAME:-600} --autoplay 1 \
  --sdk-config "$WORK/sdk.json" --data-dir "$WORK/data" --screenshot docs/screenshots/console.png >/dev/null
echo "wrote docs/screenshots/console.png"
