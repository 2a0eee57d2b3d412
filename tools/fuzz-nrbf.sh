#!/bin/sh
# Fuzzes the save-file reader (src/platform/nrbf) with libFuzzer for a bounded time.
#   tools/fuzz-nrbf.sh [SECONDS] [BUILD_DIR]     default 30 s, build/fuzz-nrbf
# Builds with clang++ -fsanitize=fuzzer,address,undefined against the sources directly, seeds
# the corpus from tools/fuzz/nrbf-seeds, and exits non-zero when the fuzzer finds a fault (the
# crashing input is left in BUILD_DIR as crash-*).
set -eu
seconds="${1:-30}"
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${2:-$root/build/fuzz-nrbf}"
cxx="${CXX_FUZZ:-clang++}"

command -v "$cxx" >/dev/null 2>&1 || { echo "fuzz-nrbf: $cxx not found" >&2; exit 2; }
case "$seconds" in ''|*[!0-9]*) echo "fuzz-nrbf: SECONDS must be a whole number" >&2; exit 2;; esac

mkdir -p "$out/corpus" "$out/obj"
rm -f "$out"/obj/*.o
flags="-std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined"
# One compiler per source, in parallel; any failure stops the run.
pids=""
for src in "$root"/src/platform/nrbf/*.cpp "$root/src/platform/CharConv.cpp" "$root/tools/fuzz/nrbf_fuzz.cpp"; do
    # shellcheck disable=SC2086
    "$cxx" $flags -I"$root/src" -c "$src" -o "$out/obj/$(basename "$src" .cpp).o" &
    pids="$pids $!"
done
failed=0
for pid in $pids; do wait "$pid" || failed=1; done
[ "$failed" -eq 0 ] || { echo "fuzz-nrbf: build failed" >&2; exit 2; }
rm -f "$out/nrbf_fuzz"
# shellcheck disable=SC2086
"$cxx" $flags "$out"/obj/*.o -o "$out/nrbf_fuzz"

cd "$out"
# -rss_limit_mb holds the reader to its promise of bounded memory.
exec ./nrbf_fuzz -max_total_time="$seconds" -rss_limit_mb=1024 -max_len=65536 -timeout=10 \
    -print_final_stats=1 corpus "$root/tools/fuzz/nrbf-seeds"
