#!/usr/bin/env bash
# Takes the README's picture of the desktop game (docs/screenshot.png) with the game's own
# --screenshot: a new save past the tutorial with a few weapons on the board, in the default
# 450 x 800 window, under Xvfb. Build the game first (./play --help builds it and opens nothing).
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/release/apps/mergeworks/mergeworks
out=${1:-docs/screenshot.png}
if [ ! -x "$game" ]; then
  echo "readme-screenshot: no $game; build it first (./play --help)" >&2
  exit 1
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
{
  echo '{"cmd":"advance","seconds":1.5}'
  echo '{"cmd":"dev","action":"set_coins","amount":25400}'
  for at in 0:0 1:2 2:5 3:6 4:9 2:11 0:13; do
    echo "{\"cmd\":\"dev\",\"action\":\"spawn\",\"level\":${at%%:*},\"cell\":${at##*:}}"
  done
} > "$data/board.jsonl"
SDL_AUDIODRIVER=dummy xvfb-run -a "$game" --data-dir "$data/save" --seed 7 --skip-tutorial \
  --dev-script "$data/board.jsonl" --screenshot "$out" --after 4
# Smaller, the same pixels, where optipng is installed.
if command -v optipng >/dev/null; then optipng -quiet -o5 -strip all "$out"; fi
echo "readme-screenshot: wrote $out ($(stat -c %s "$out") bytes)"
