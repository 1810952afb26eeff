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
BINARY="$BUILD_DIR/showroom-rush"
[ -x "$BINARY" ] || { echo "no game binary at $BINARY; build it first (make build)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (scripts/install-deps.sh)" >&2; exit 1; }

WORK=$(mktemp -d)
XVFB_PID=
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to the pipe.
exec 3> >(cat > "$WORK/display")
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n1 "$WORK/display")"

mkdir -p "$WORK/data" tests/golden
# Keep in step with kGameArgs in tests/scenarios/screenshot_test.cpp.
env -u WAYLAND_DISPLAY DISPLAY="$DISPLAY" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
  "$BINARY" --seed 1 --fixed-dt 0.0166667 --frames 90 \
  --screenshot tests/golden/main_scene.png --data-dir "$WORK/data"
echo "wrote tests/golden/main_scene.png"
