#!/usr/bin/env bash
# Fuzzes the parsers and rules that take what an operator types (dates, amounts, the amount in
# capitals, the client filter) with libFuzzer: scripts/fuzz.sh [SECONDS per target, default 10].
# Builds with clang into build-fuzz/ (address and undefined-behaviour checks on); a finding stops
# with the input that caused it left in build-fuzz/findings/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
"$root/scripts/install-deps.sh"
"$root/scripts/install-deps.sh" "$root/scripts/packages-fuzz.txt"
cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAZUVE_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
cmake --build "$root/build-fuzz" -j "$(nproc)" --target fuzz-dates fuzz-money fuzz-capitals fuzz-filter
mkdir -p "$root/build-fuzz/findings"
for t in dates money capitals filter; do
  corpus="$root/build-fuzz/corpus-$t"
  mkdir -p "$corpus"
  echo "fuzz-$t: $seconds s"
  "$root/build-fuzz/bin/fuzz-$t" -max_total_time="$seconds" -max_len=256 \
    -artifact_prefix="$root/build-fuzz/findings/$t-" "$corpus" 2>&1 | tail -n 3 || true
  if ls "$root/build-fuzz/findings/$t-"* >/dev/null 2>&1; then
    echo "fuzz-$t found a fault: $(ls "$root/build-fuzz/findings/$t-"*)" >&2
    exit 1
  fi
done
