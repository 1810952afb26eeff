#!/usr/bin/env bash
# Makes the golden pictures of the screenshot test again: runs the built
# game in a desktop window under Xvfb (Mesa's software OpenGL) with the
# test's command line and writes tests/golden/main_scene.png.
#
#   tools/golden/regenerate.sh [BUILD_DIR]      (default: build)
#
# Look at the new picture before committing it: the test trusts it.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${1:-build}
. tools/xvfb_session.sh

mkdir -p "$WORK/data" tests/golden
# Keep in step with kGameArgs in tests/scenarios/screenshot_test.cpp.
run_game --seed 1 --fixed-dt 0.0166667 --frames 90 \
  --screenshot tests/golden/main_scene.png --data-dir "$WORK/data"
echo "wrote tests/golden/main_scene.png"
