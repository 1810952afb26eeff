# Sourced by the picture scripts (tools/golden/regenerate.sh,
# tools/screenshots/readme_pictures.sh), from the repository root, with
# BUILD_DIR set: checks the game binary and Xvfb, makes a scratch folder
# $WORK, starts a private Xvfb and sets $DISPLAY and $BINARY. The server and
# the folder go when the script exits. run_game ARGS... runs the game on that
# display with Mesa's software OpenGL and no sound.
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

run_game() {
  env -u WAYLAND_DISPLAY DISPLAY="$DISPLAY" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy "$BINARY" "$@"
}
