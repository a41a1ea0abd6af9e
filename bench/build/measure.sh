#!/usr/bin/env bash
# Build and test wall times as a newcomer and as CI see them, each from a fresh
# clone with the packages already installed and no compiler cache:
#   run      ./run.sh until the sample tour is written            (8 cores)
#   test     ./test.sh, build plus the whole suite                (8 cores)
#   tests    the suite alone, CTest's own total of that run
#   afterrun ./test.sh in run's clone once run.sh is done, as a newcomer's
#            second command (with run; 8 cores)
#   warm     one file of src/output changed, ./test.sh again      (8 cores)
#   ci2      ./test.sh on 2 cores, as a small CI machine runs it, with its
#            two parts: the build (test.sh less the suite) and the suite,
#            and the build's step-seconds from its own log (the sum of the
#            steps' times: the CPU time it asks for, about twice its wall
#            time on 2 cores); the 25 longest steps go to <work>/ci2-steps.txt
#            and the suite's 25 longest tests to <work>/ci2-tests.txt; the
#            step-seconds also apart by src/, tests/, bench/ and the rest,
#            compiling apart from linking; ninja -d stats of the finished
#            build to <work>/ci2-ninja-stats.txt
# Usage: bench/build/measure.sh [--repo <dir>] [--commit <rev>] [--work <dir>]
#                               [--only run,afterrun,test,warm,ci2] [--cpus <list>] [--cpus2 <list>]
# --cpus and --cpus2 name the CPUs of the 8-core and the 2-core figures
# (taskset lists, default 0-7 and 0,1).
# Prints one table at the end (and to <work>/results.txt as each figure comes);
# logs of each step stay in <work>, the clones go once measured. The machine's load average is noted at the
# start and end of each step, since a shared machine slows every figure.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
commit=HEAD
work=
only=run,test,warm,ci2
cpus=0-7
cpus2=0,1
while [ $# -gt 0 ]; do
  case $1 in
    --repo) repo=$2; shift 2 ;;
    --commit) commit=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    --cpus2) cpus2=$2; shift 2 ;;
    -h|--help) sed -n '2,25p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done
work=${work:-$(mktemp -d "${TMPDIR:-/tmp}/halvora-build-bench.XXXXXX")}
mkdir -p "$work"
results=$work/results.txt
: >"$results"
rev=$(git -C "$repo" rev-parse --short "$commit")

wants() { [[ ",$only," == *",$1,"* ]]; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

fresh_clone() {
  rm -rf "$1"
  git clone -q --no-hardlinks "$repo" "$1"
  git -C "$1" checkout -q "$rev"
}

# timed <name> <cpus> <log> <command...>: runs the command pinned to <cpus>
# with no compiler cache, records its wall time and the load around it.
timed() {
  local name=$1 cpus=$2 log=$3 start end status=0 before
  shift 3
  before=$(load)
  start=$(date +%s)
  CCACHE_DISABLE=1 taskset -c "$cpus" "$@" >"$log" 2>&1 || status=$?
  end=$(date +%s)
  printf '%s\t%s\t%s\t%s\t%s\n' "$name" $((end - start)) "$status" "$before" "$(load)" >>"$results"
  return 0
}

# build_steps <build dir> <stem> <name>: the sum of the steps' times in the
# build's own log (a step with several outputs has a line for each, of one
# start, end and command), and its longest steps to <work>/<stem>-steps.txt.
build_steps() {
  local log=$1/.ninja_log
  [ -f "$log" ] || return 0
  local all=$work/$2-steps.all
  awk -F'\t' '!/^#/ && !seen[$1 FS $2 FS $5]++ { print $2 - $1 "\t" $4 }' "$log" | sort -rn >"$all"
  head -25 "$all" | awk -F'\t' '{ printf "%8.1f s  %s\n", $1 / 1000, $2 }' >"$work/$2-steps.txt"
  awk -F'\t' -v name="$3" '{ s += $1; n++ } END { printf "%s\t%d\t%d steps\t-\t-\n", name, s / 1000, n }' \
    "$all" >>"$results"
  # The same apart by what a step makes: the libraries and programs of src/, the test programs,
  # the benchmarks, and the rest (the player, skins and script libraries); compiling apart
  # from linking and generating.
  awk -F'\t' -v name="$3" '{
      part = $2 ~ /^tests\// ? "tests" : $2 ~ /^bench\// ? "bench" : $2 ~ /^src\// ? "src" : "other"
      kind = $2 ~ /\.o$/ ? "compile" : "link+other"
      s[part " " kind] += $1; n[part " " kind]++
    } END { for (k in s) printf "%s %s\t%d\t%d steps\t-\t-\n", name, k, s[k] / 1000, n[k] }' "$all" | sort >>"$results"
  rm -f "$all"
}

# The build's part of a test.sh run: its wall time less the suite's.
build_part() {
  local total suite
  total=$(awk -F'\t' -v n="$1" '$1 == n { print $2 }' "$results" | tail -1)
  suite=$(awk -F'\t' -v n="$2" '$1 == n { print $2 }' "$results" | tail -1)
  [ -n "$total" ] && [ -n "$suite" ] && printf '%s\t%s\t-\t-\t-\n' "$3" $((total - suite)) >>"$results"
  return 0
}

# The suite's own run time, from CTest's closing line of a log.
tests_time() {
  local secs
  secs=$(grep -o 'Total Test time (real) = *[0-9.]*' "$1" | tail -1 | grep -o '[0-9.]*$' || true)
  printf '%s\t%s\t%s\t-\t-\n' "$2" "${secs%.*}" "$(grep -o '[0-9]*% tests passed.*' "$1" | tail -1 || echo '?')" >>"$results"
}

# longest_tests <log> <stem>: the suite's 25 longest tests, from CTest's
# lines of the log, to <work>/<stem>-tests.txt (the clone and its CTest
# records go once measured). The filter reads to the end: a reader that
# stops early (head) ends sort with SIGPIPE, and under pipefail the whole
# measure with it, before the build's figures are written.
longest_tests() {
  sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .* \([0-9.]*\) sec$/\2\t\1/p' "$1" | sort -rn |
    awk -F'\t' 'NR <= 25 { printf "%8.1f s  %s\n", $1, $2 }' >"$work/$2-tests.txt"
}

if wants run; then
  fresh_clone "$work/run"
  timed run.sh "$cpus" "$work/run.log" bash -c "cd '$work/run' && ./run.sh && test -f build/sample-tour/output/index.html"
  if wants afterrun; then
    # A newcomer's second command: the suite's build and run on what run.sh built.
    timed "test.sh after run" "$cpus" "$work/afterrun.log" bash -c "cd '$work/run' && ./test.sh"
    tests_time "$work/afterrun.log" "tests after run"
  fi
  rm -rf "$work/run"
fi
if wants test || wants warm; then
  fresh_clone "$work/test"
  timed test.sh "$cpus" "$work/test.log" bash -c "cd '$work/test' && ./test.sh"
  tests_time "$work/test.log" "tests alone"
fi
if wants warm; then
  # A comment line in one source of src/output: it recompiles and every
  # program that links the output library links again.
  file=$(cd "$work/test" && ls src/output/*.cpp | head -1)
  echo "// rebuilt by the build benchmark" >>"$work/test/$file"
  timed "warm test.sh" "$cpus" "$work/warm.log" bash -c "cd '$work/test' && ./test.sh"
  tests_time "$work/warm.log" "warm tests alone"
fi
rm -rf "$work/test"
if wants ci2; then
  fresh_clone "$work/ci2"
  timed "test.sh 2 cores" "$cpus2" "$work/ci2.log" bash -c "cd '$work/ci2' && ./test.sh"
  tests_time "$work/ci2.log" "2-core tests alone"
  longest_tests "$work/ci2.log" ci2
  build_part "test.sh 2 cores" "2-core tests alone" "2-core build"
  build_steps "$work/ci2/build" ci2 "2-core step-sec"
  # Ninja's own costs (loading the build's files, checking what is up to date) on a build
  # with nothing left to do.
  ninja -C "$work/ci2/build" -d stats >"$work/ci2-ninja-stats.txt" 2>&1 || true
  rm -rf "$work/ci2"
fi

echo
echo "Build benchmark of $rev ($(nproc) CPUs on the machine; logs in $work)"
printf '%-20s %9s  %-28s %-16s %-16s\n' step "seconds" "status" "load before" "load after"
while IFS=$'\t' read -r name secs status before after; do
  printf '%-20s %9s  %-28s %-16s %-16s\n' "$name" "$secs" "$status" "$before" "$after"
done <"$results"
