#!/usr/bin/env bash
# Runs every libFuzzer target for MINUTES minutes each, with the cost limits
# the build gives it (one input's time, one allocation, the process; the
# harness's own bounds of heap and pixels against the input's bytes), and
# prints executions, coverage and crashes per target; an input past a limit
# counts as a crash.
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

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVORA_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
fi
# Each target, its committed corpus folder below tests/data and its cost
# limits, as the build declares them (halvora_fuzz_target).
declare -A corpus=() limits=()
all=()
while read -r t c l; do
  [ -z "$t" ] || [ "${t:0:1}" = "#" ] && continue
  corpus[$t]=$c
  limits[$t]=$l
  all+=("$t")
done <"$build/fuzz-targets.txt"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=("${all[@]}")
fi
for t in "${targets[@]}"; do
  [ -n "${corpus[$t]:-}" ] || { echo "run.sh: no fuzz target $t (${all[*]})" >&2; exit 2; }
done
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
  # still catch a use after free within an input. (No comment line may stand
  # inside the command: it would end it, and the options before it would
  # only be set in this shell, never passed.)
  # shellcheck disable=SC2086 # the limits are several arguments
  ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=32} \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 QT_QPA_PLATFORM=offscreen "$bin" -max_total_time="$seconds" ${limits[$t]} \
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
