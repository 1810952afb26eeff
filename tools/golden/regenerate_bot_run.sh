#!/usr/bin/env bash
# Makes the golden bot run (tests/golden/bot_run.txt) again from the built
# game. Do it only for a deliberate change of what the game does (its
# events, its rules, its saved state), and read the diff before committing.
#
#   tools/golden/regenerate_bot_run.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${1:-build}
bash tools/golden/bot_run.sh "$BUILD_DIR/showroom-rush" tests/golden/bot_run.txt
echo "wrote tests/golden/bot_run.txt"
git --no-pager diff --stat -- tests/golden/bot_run.txt || true
