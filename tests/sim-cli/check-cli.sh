#!/usr/bin/env bash
# Runs mergeworks-sim on small scripts and checks its exit status and output.
set -u
sim=$1
here=$2
# These scripts play as a player past the tutorial.
run=("$sim" run --skip-tutorial)
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; else echo "ok: $1"; fi; }

out=$("${run[@]}" "$here/first-second.jsonl")
check "a script runs and dumps parseable JSON" \
  "python3 -c 'import json,sys; d=[json.loads(l) for l in sys.stdin]; assert d[0][\"scene\"]==\"First\" and d[1][\"scene\"]==\"Main\", d' <<<\"\$out\""

err=$("${run[@]}" "$here/bad-command.jsonl" 2>&1 >/dev/null); status=$?
check "an unknown command stops with status 2 naming the line" "[ $status -eq 2 ] && grep -q 'line 2' <<<\"\$err\""

err=$(printf '{"cmd":"advance"\n' | "${run[@]}" - 2>&1 >/dev/null); status=$?
check "malformed JSON stops with status 2" "[ $status -eq 2 ] && grep -q 'line 1' <<<\"\$err\""

err=$(printf '{"cmd":"advance","seconds":2}\n{"cmd":"tap","node":"Canvas/Nowhere"}\n' | "${run[@]}" - 2>&1 >/dev/null); status=$?
check "an unknown node stops with status 2" "[ $status -eq 2 ] && grep -q 'Canvas/Nowhere' <<<\"\$err\""

"$sim" --help | grep -q "drag_cell"; check "--help documents the commands" "[ $? -eq 0 ]"
for word in '"cmd":"down"' spawn_crate '"nodes"' 3456000 86400 Infinity; do
  "$sim" --help | grep -qF -- "$word"; check "--help documents $word" "[ $? -eq 0 ]"
done
"${run[@]}" --help | grep -q -- "--assets-dir"; check "run --help documents --assets-dir" "[ $? -eq 0 ]"

err=$("$sim" 2>&1 >/dev/null); status=$?
check "no subcommand prints the usage and exits 2" "[ $status -eq 2 ] && grep -q 'Usage' <<<\"\$err\""

err=$("${run[@]}" --assets-dir "$here/no-such-folder" "$here/first-second.jsonl" 2>&1 >/dev/null); status=$?
check "a missing --assets-dir exits 2" "[ $status -eq 2 ] && grep -q 'no-such-folder' <<<\"\$err\""
out=$("${run[@]}" --assets-dir "$here/../../assets" "$here/first-second.jsonl"); status=$?
check "--assets-dir names the assets folder" "[ $status -eq 0 ] && grep -q '\"scene\":\"Main\"' <<<\"\$out\""

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf '{"DefaultValues": ' >"$tmp/config.json"
err=$("${run[@]}" --config "$tmp/config.json" "$here/first-second.jsonl" 2>&1 >/dev/null); status=$?
check "a malformed --config file exits 2 naming the file" "[ $status -eq 2 ] && grep -q 'config.json' <<<\"\$err\""
printf '{"DefaultValues": {}}\0garbage' >"$tmp/config.json"
err=$("${run[@]}" --config "$tmp/config.json" "$here/first-second.jsonl" 2>&1 >/dev/null); status=$?
check "a --config file with a NUL byte exits 2" "[ $status -eq 2 ] && grep -q 'NUL byte' <<<\"\$err\""

# Each bad line comes after two good ones, in the game scene; each stops the run with status 2
# naming line 3, quickly (the caps refuse runs that would take hours).
while IFS= read -r bad; do
  [ -z "$bad" ] && continue
  err=$(printf '{"cmd":"advance","seconds":2}\n{"cmd":"frames","n":1}\n%s\n{"cmd":"dump"}\n' "$bad" |
        timeout 20 "${run[@]}" - 2>&1 >/dev/null); status=$?
  check "refused with status 2 on line 3: $bad" "[ $status -eq 2 ] && grep -q 'line 3' <<<\"\$err\""
done <<'EOF_BAD'
{"cmd":"advance","seconds":1e400}
{"cmd":"advance","seconds":1e300}
{"cmd":"frames","n":2147483647}
{"cmd":"frames","n":99999999999999999999}
{"cmd":"dev","action":"spawn","level":0,"cell":4294967296}
{"cmd":"dev","action":"set_gold","value":4294967295}
{"cmd":"dev","action":"buy_upgrade","index":0,"max":1}
{"cmd":"dev","action":"spawn_crate","level":2,"shop":0}
{"cmd":"dev","action":"set_pref","key":"K","float":1e39}
{"cmd":"down","finger":0,"at":[721,5]}
{"cmd":"up","finger":0}
{"cmd":"dump","nodes":"Canvas/Nowhere"}
EOF_BAD

err=$(printf '{"cmd":"dev","action":"spawn","level":0,"cell":0}\n' | "${run[@]}" - 2>&1 >/dev/null); status=$?
check "a board command before the game scene says to advance first" \
  "[ $status -eq 2 ] && grep -q 'advance 2 s first' <<<\"\$err\""

out=$("${run[@]}" "$here/hold-cancel-box.jsonl"); status=$?
check "a script holds a buy button, cancels a drag with a second finger and drops a box" \
  "[ $status -eq 0 ] && python3 -c '
import json, sys
before, after = [json.loads(l) for l in sys.stdin]
assert after[\"upgrades\"][0][\"level\"] - before[\"upgrades\"][0][\"level\"] > 1, (before[\"upgrades\"][0], after[\"upgrades\"][0])
items = [(c[\"index\"], c[\"item\"], c[\"level\"]) for c in after[\"cells\"] if c[\"item\"]]
assert items == [(0, \"minion\", 0), (5, \"minion\", 0), (10, \"box\", 9)], items
assert after[\"nodes\"][\"Canvas/Board/Cell10/Crate\"][\"image\"][\"sprite\"] == \"crate_shop\"
' <<<\"\$out\""
exit $fail
