#!/usr/bin/env bash
# Serves the web build on a local port, with the service emulator beside it answering that page's
# origin: the NFT service on port 8470 of the same host, and the game's configuration document
# (assets/remote-config.json) at /config.json there, which is where the page looks for them unless
# its address names others.
#   tools/serve-web.sh [--lan] [--port N] [--service-port N]
# It first installs what is missing (tools/setup.sh) and builds what it serves: the web preset
# (build/web) and the native emulator (the release preset's orlo-emulator, build/release); a
# build that is up to date costs a second. Without --lan both listen on 127.0.0.1 only. With
# --lan they listen on every interface, so a phone on the same network can open the printed
# address; anyone on that network can then reach them too.
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080
service_port=8470
bind=127.0.0.1
usage="usage: tools/serve-web.sh [--lan] [--port N] [--service-port N]"
number() { [[ "${2:-}" =~ ^[0-9]+$ ]] || { echo "serve-web: $1 needs a port number" >&2; echo "$usage" >&2; exit 2; }; }
while [ $# -gt 0 ]; do
  case "$1" in
    --lan) bind=0.0.0.0 ;;
    --port) number "$1" "${2:-}"; port="$2"; shift ;;
    --service-port) number "$1" "${2:-}"; service_port="$2"; shift ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
  shift
done

./tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
# Configured once; after that the build itself configures again when a CMakeLists changed, and
# builds only what is missing or older than its sources.
for preset in web release; do
  if [ ! -f "build/$preset/CMakeCache.txt" ]; then
    echo "serve-web: configuring the $preset preset"
    cmake --preset "$preset" >/dev/null
  fi
done
echo "serve-web: building the web build and the service emulator (when missing or out of date)"
cmake --build --preset web -j "$jobs"
cmake --build --preset release -j "$jobs" --target orlo-emulator

site=build/web/apps/mergeworks-web/site
emulator=build/release/apps/orlo-emulator/orlo-emulator
for needed in "$site/index.html" "$emulator"; do
  if [ ! -e "$needed" ]; then
    echo "serve-web: the build made no $needed" >&2
    exit 1
  fi
done

host=127.0.0.1
if [ "$bind" = 0.0.0.0 ]; then host=$(hostname -I 2>/dev/null | awk '{print $1}'); host=${host:-127.0.0.1}; fi
origin="http://$host:$port"
address="$origin/"
# The page looks for the service on port 8470 of its own host; another port is named in its address.
if [ "$service_port" != 8470 ]; then address="$origin/?service-url=http://$host:$service_port"; fi

pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT INT TERM
# As the desktop game's own service: a few traders on the market and a test balance for a new
# wallet. Its store is in memory: a page keeps its wallet for the tab's session only anyway.
"$emulator" --host "$bind" --port "$service_port" --quiet --config-file assets/remote-config.json \
  --seed-traders 3 --new-wallet-wei 20000000000000000 \
  --allow-origin "$origin" --allow-origin "http://127.0.0.1:$port" --allow-origin "http://localhost:$port" &
pids+=($!)
echo "serve-web: open $address (Ctrl-C stops)"
python3 -m http.server "$port" --bind "$bind" --directory "$site" &
pids+=($!)
# Either server stopping (a port already taken, say) stops the other.
status=0
wait -n "${pids[@]}" || status=$?
if [ "$status" -ne 0 ] && [ "$status" -lt 128 ]; then echo "serve-web: a server stopped (status $status)" >&2; fi
exit "$status"
