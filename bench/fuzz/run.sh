#!/usr/bin/env bash
# Runs every libFuzzer target for MINUTES minutes each and prints executions,
# coverage and crashes per target.
#
#   bench/fuzz/run.sh MINUTES [TARGET...]
#
# Targets are built in build-fuzz (clang, -DHALVORA_FUZZ=ON; AddressSanitizer
# and UndefinedBehaviorSanitizer) unless
# HALVORA_FUZZ_BUILD names another folder. At most FUZZ_JOBS targets (default
# 3) run at once, each in a single process. The committed corpus of a target
# is only read; new inputs go to a scratch corpus under the build folder, and
# crashing inputs to its artifacts folder (add them to the committed corpus
# once the fault is mended).
set -euo pipefail

minutes=${1:?usage: run.sh MINUTES [TARGET...]}
shift
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${HALVORA_FUZZ_BUILD:-$root/build-fuzz}
jobs=${FUZZ_JOBS:-3}
data=$root/tests/data

# target -> committed corpus folder below tests/data
declare -A corpus=(
  [fuzz_imagereaders]=image/fuzz
  [fuzz_jpeg]=image/fuzz-jpeg
  [fuzz_png]=image/fuzz-png
  [fuzz_exr]=image/fuzz-exr
  [fuzz_quicktime]=remap/quicktime-corpus
  [fuzz_projectfile]=project/fuzz
  [fuzz_skinfile]=skin/fuzz
  [fuzz_htmltemplate]=output/fuzz-template
  [fuzz_playerconfig]=output/fuzz-playerconfig
  [fuzz_rawreaders]=image/fuzz-raw
  [fuzz_httprequest]=server/fuzz-request
  [fuzz_pofile]=output/fuzz-po
  [fuzz_componentinfo]=skin/fuzz-componentinfo
  [fuzz_cloudjson]=publish/fuzz-cloud-json
  [fuzz_streetviewjson]=publish/fuzz-streetview-json
  [fuzz_websocketmessage]=server/fuzz-websocket
)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_jpeg fuzz_png fuzz_exr fuzz_imagereaders fuzz_quicktime fuzz_projectfile fuzz_skinfile fuzz_htmltemplate
    fuzz_playerconfig fuzz_rawreaders fuzz_httprequest fuzz_pofile fuzz_componentinfo fuzz_cloudjson fuzz_streetviewjson fuzz_websocketmessage)
fi

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVORA_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
fi
cmake --build "$build" --parallel "${BUILD_JOBS:-4}" --target "${targets[@]}" >/dev/null

out=$build/fuzz-runs
mkdir -p "$out"
seconds=$((minutes * 60))

run_one() {
  local t=$1
  local bin
  bin=$(find "$build" -type f -name "$t" -perm -u+x | head -n 1)
  local scratch=$out/$t/corpus artifacts=$out/$t/artifacts/
  mkdir -p "$scratch" "$artifacts"
  # Undefined behaviour stops the run like a crash, with its stack.
  # AddressSanitizer keeps 256 MB of freed blocks in quarantine by default,
  # which with the padding of many small blocks grows a fast target to about
  # 1 GB without any leak (LeakSanitizer finds none); 32 MB of recent frees
  # still catch a use after free within an input.
  ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=32} \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 QT_QPA_PLATFORM=offscreen "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
    -print_final_stats=1 -artifact_prefix="$artifacts" "$scratch" "$data/${corpus[$t]}" \
    >"$out/$t/log" 2>&1 || true
}

running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

printf '%-20s %12s %10s %8s %8s %8s  %s\n' target execs exec/s cov ft rss-mb crashes
for t in "${targets[@]}"; do
  log=$out/$t/log
  execs=$(grep 'stat::number_of_executed_units:' "$log" | tail -n 1 | awk '{print $2}')
  rate=$(grep 'stat::average_exec_per_sec:' "$log" | tail -n 1 | awk '{print $2}')
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | awk '{print $2}')
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | awk '{print $2}')
  rss=$(grep 'stat::peak_rss_mb:' "$log" | tail -n 1 | awk '{print $2}')
  crashes=$(find "$out/$t/artifacts" -type f | wc -l)
  printf '%-20s %12s %10s %8s %8s %8s  %s\n' "$t" "${execs:-?}" "${rate:-?}" "${cov:-?}" "${ft:-?}" "${rss:-?}" "$crashes"
done
