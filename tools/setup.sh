#!/usr/bin/env bash
# Installs the Debian packages Mergeworks needs to build, test and play, and the browser tests'
# npm packages.
# Idempotent: asks apt only for what is missing, and refreshes the package lists only then.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libpng-dev zlib1g-dev libjpeg62-turbo-dev fonts-dejavu-core
  libcurl4-openssl-dev nlohmann-json3-dev libsqlite3-dev libsodium-dev
  libcpp-httplib-dev libssl-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3-matplotlib python3-distributed
  clang libclang-rt-14-dev
  xvfb xauth xdotool
  mono-mcs mono-runtime
  emscripten chromium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser tests' driver, playwright-core, from npm at the version in the lock file. It uses
# the Chromium installed above and never downloads a browser of its own. Node.js and npm come
# with the machine.
web_tests="$(dirname "$0")/../tests/web"
if ! command -v npm >/dev/null; then
  echo "setup: no npm (Node.js); the browser tests will be skipped"
elif [ ! -f "$web_tests/node_modules/playwright-core/package.json" ]; then
  echo "setup: installing the browser tests' npm packages"
  (cd "$web_tests" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error) ||
    echo "setup: npm ci failed; the browser tests will be skipped"
fi
