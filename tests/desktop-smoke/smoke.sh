#!/usr/bin/env bash
# The desktop game under a virtual X server: start it, drag one minion onto another of the same
# level with synthetic mouse events, take a screenshot, and check the merge (through the state
# file the game writes) and that the screenshot is not blank.
# Usage: smoke.sh GAME CHECKER OUTDIR. Exit 77 (skipped) when no X server can start.
set -u
game=$1 check=$2 out=$3
rm -rf "$out"
mkdir -p "$out/data"

if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
  echo "SKIP: xvfb-run or xdotool is not installed"; exit 77
fi
if ! timeout 20 xvfb-run -a -s "-screen 0 1280x1024x24" true 2>"$out/xvfb.log"; then
  echo "SKIP: Xvfb cannot start here:"; cat "$out/xvfb.log"; exit 77
fi

# Leaks of the system's X and D-Bus libraries are not ours; the unit tests check our code.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
export SDL_AUDIODRIVER=dummy

with_board=0
if "$game" --help | grep -q " spawn "; then with_board=1; fi

script="$out/dev-script.jsonl"
if [ $with_board = 1 ]; then
  cat >"$script" <<'JSON'
{"cmd":"advance","seconds":2}
{"cmd":"dev","action":"spawn","level":0,"cell":0}
{"cmd":"dev","action":"spawn","level":0,"cell":1}
{"cmd":"advance","seconds":1.5}
{"cmd":"dump"}
JSON
else
  printf '{"cmd":"advance","seconds":2}\n{"cmd":"dump"}\n' >"$script"
fi

cat >"$out/inner.sh" <<'INNER'
#!/usr/bin/env bash
set -u
game=$1 check=$2 out=$3 with_board=$4
"$game" --data-dir "$out/data" --seed 7 --skip-tutorial --dev-script "$out/dev-script.jsonl" --state-file "$out/state.json" \
  --screenshot "$out/screenshot.png" --after 9 >"$out/game.log" 2>&1 &
pid=$!
for _ in $(seq 1 600); do
  [ -f "$out/state.json" ] && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
[ -f "$out/state.json" ] || { echo "FAIL: the game wrote no state"; cat "$out/game.log"; kill $pid 2>/dev/null; exit 1; }
cp "$out/state.json" "$out/state-before.json"
if [ "$with_board" = 1 ]; then
  read -r x0 y0 < <("$check" cell "$out/state-before.json" 0) || exit 1
  read -r x1 y1 < <("$check" cell "$out/state-before.json" 1) || exit 1
  win=$(xdotool search --sync --name '^Mergeworks$' | head -n 1)
  [ -n "$win" ] || { echo "FAIL: no game window"; kill $pid; exit 1; }
  echo "drag from ($x0,$y0) to ($x1,$y1) in window $win"
  xdotool mousemove --window "$win" "$x0" "$y0"; sleep 0.2
  xdotool mousedown 1; sleep 0.2
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$win" $(( x0 + (x1 - x0) * step / 8 )) $(( y0 + (y1 - y0) * step / 8 ))
    sleep 0.08
  done
  sleep 0.2
  xdotool mouseup 1
fi
for _ in $(seq 1 900); do
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
if kill -0 $pid 2>/dev/null; then echo "FAIL: the game did not quit after its screenshot"; kill $pid; exit 1; fi
wait $pid; status=$?
cat "$out/game.log"
[ $status = 0 ] || { echo "FAIL: the game ended with status $status"; exit 1; }
INNER
chmod +x "$out/inner.sh"

timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" "$out/inner.sh" "$game" "$check" "$out" $with_board || exit 1

"$check" png "$out/screenshot.png" || exit 1
echo "screenshot: $out/screenshot.png"
if [ $with_board = 1 ]; then
  "$check" merged "$out/state.json" 0 1 1 || exit 1
  echo "PASS: the two level-0 minions merged into one of level index 1 in cell 1"
else
  echo "PASS: window drawn; the merge check waits for the board's spawn developer action"
fi
