#!/usr/bin/env bash
# Serves the web build (cmake --preset web && cmake --build --preset web) on a local port, with
# the service emulator beside it answering that page's origin: the NFT service on port 8470 of
# the same host, and the game's configuration document (assets/remote-config.json) at
# /config.json there, which is where the page looks for them unless its address names others.
#   tools/serve-web.sh [--lan] [--port N]
# Without --lan both listen on 127.0.0.1 only. With --lan they listen on every interface, so a
# phone on the same network can open the printed address; anyone on that network can then
# reach them too.
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080
bind=127.0.0.1
while [ $# -gt 0 ]; do
  case "$1" in
    --lan) bind=0.0.0.0 ;;
    --port) port="$2"; shift ;;
    *) echo "usage: tools/serve-web.sh [--lan] [--port N]" >&2; exit 2 ;;
  esac
  shift
done
site=build/web/apps/mergeworks-web/site
if [ ! -f "$site/index.html" ]; then
  echo "serve-web: no web build; run: cmake --preset web && cmake --build --preset web" >&2
  exit 1
fi
host=127.0.0.1
if [ "$bind" = 0.0.0.0 ]; then host=$(hostname -I 2>/dev/null | awk '{print $1}'); host=${host:-127.0.0.1}; fi
origin="http://$host:$port"

emulator=build/release/apps/orlo-emulator/orlo-emulator
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT INT TERM
if [ -x "$emulator" ]; then
  # As the desktop game's own service: a few traders on the market and a test balance for a new
  # wallet. Its store is in memory: a page keeps its wallet for the tab's session only anyway.
  "$emulator" --host "$bind" --port 8470 --quiet --config-file assets/remote-config.json \
    --seed-traders 3 --new-wallet-wei 20000000000000000 \
    --allow-origin "$origin" --allow-origin "http://127.0.0.1:$port" --allow-origin "http://localhost:$port" &
  pids+=($!)
else
  echo "serve-web: no emulator built (cmake --build --preset release); serving the page alone" >&2
fi
echo "serve-web: open $origin/ (Ctrl-C stops)"
python3 -m http.server "$port" --bind "$bind" --directory "$site" &
pids+=($!)
wait "${pids[-1]}"
