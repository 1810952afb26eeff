#!/usr/bin/env bash
# A seeded 3-level run of the autoplay bot, written as one text: the bot's
# lines, every event of the event log, and the saved state it leaves behind
# (each key with its type and value, in key order; values that hold the
# wall-clock time, the pause stamp and the collector's last showing, are shown as <clock>).
#
#   tools/golden/bot_run.sh BINARY OUT_FILE
#
# The golden-run test compares this text with tests/golden/bot_run.txt, so
# that work on speed can show it changed nothing a player sees or saves.
set -euo pipefail
BINARY=$1
OUT=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

"$BINARY" --headless --autoplay 3 --seed 1 --data-dir "$WORK/data" --events "$WORK/events.jsonl" \
  > "$WORK/bot.txt"
{
  echo "# bot"
  cat "$WORK/bot.txt"
  echo "# events"
  cat "$WORK/events.jsonl"
  echo "# saved state"
  sqlite3 -separator ' ' "$WORK/data/player.db" \
    "SELECT key, kind, CASE WHEN key IN ('DateTimeValue', 'LastShowTime') THEN '<clock>' ELSE quote(value) END
     FROM prefs ORDER BY key"
} > "$OUT"
