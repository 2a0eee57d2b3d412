#!/usr/bin/env bash
# Runs mergeworks-sim on small scripts and checks its exit status and output.
set -u
sim=$1
here=$2
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; else echo "ok: $1"; fi; }

out=$("$sim" run "$here/first-second.jsonl")
check "a script runs and dumps parseable JSON" \
  "python3 -c 'import json,sys; d=[json.loads(l) for l in sys.stdin]; assert d[0][\"scene\"]==\"First\" and d[1][\"scene\"]==\"Main\", d' <<<\"\$out\""

err=$("$sim" run "$here/bad-command.jsonl" 2>&1 >/dev/null); status=$?
check "an unknown command stops with status 2 naming the line" "[ $status -eq 2 ] && grep -q 'line 2' <<<\"\$err\""

err=$(printf '{"cmd":"advance"\n' | "$sim" run - 2>&1 >/dev/null); status=$?
check "malformed JSON stops with status 2" "[ $status -eq 2 ] && grep -q 'line 1' <<<\"\$err\""

err=$(printf '{"cmd":"advance","seconds":2}\n{"cmd":"tap","node":"Canvas/Nowhere"}\n' | "$sim" run - 2>&1 >/dev/null); status=$?
check "an unknown node stops with status 2" "[ $status -eq 2 ] && grep -q 'Canvas/Nowhere' <<<\"\$err\""

"$sim" --help | grep -q "drag_cell"; check "--help documents the commands" "[ $? -eq 0 ]"
exit $fail
