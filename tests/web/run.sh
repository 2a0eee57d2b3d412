#!/usr/bin/env bash
# Runs the browser tests, or exits 77 (skipped) naming what is missing.
set -uo pipefail
cd "$(dirname "$0")"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
if ! command -v node >/dev/null; then echo "SKIPPED: no node"; exit 77; fi
reason=$(node --input-type=module -e 'import { missing } from "./harness.mjs"; console.log(missing() ?? "")')
if [ -n "$reason" ]; then
  echo "SKIPPED: $reason"
  exit 77
fi
exec node --test --test-concurrency=1 --test-reporter=spec browser.test.mjs services.test.mjs serve.test.mjs
