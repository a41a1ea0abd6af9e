# Shared by run.sh and test.sh: install what is missing, then configure and build.
# shellcheck shell=bash

HALVORA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${HALVORA_BUILD_DIR:-$HALVORA_ROOT/build}
# The folder of the program run.sh builds for use: the tests' own unless set (see build_program).
PROGRAM_BUILD_DIR=${HALVORA_PROGRAM_BUILD_DIR:-$BUILD_DIR}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; elif command -v sudo >/dev/null; then sudo "$@"; else "$@"; fi
}

install_deps() {
  local missing=() pkg
  while read -r pkg; do
    pkg=${pkg%%#*}; pkg=${pkg//[[:space:]]/}
    [ -z "$pkg" ] && continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done < "$HALVORA_ROOT/scripts/deps.txt"
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    # Some packages (the benchmark's web server) start a daemon when installed;
    # a build machine wants none, so service starts are refused meanwhile.
    local policy=/usr/sbin/policy-rc.d made_policy=
    if [ ! -e "$policy" ]; then
      printf '#!/bin/sh\nexit 101\n' | as_root tee "$policy" >/dev/null && as_root chmod 755 "$policy" && made_policy=1
    fi
    local status=0
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" || status=$?
    if [ -n "$made_policy" ]; then as_root rm -f "$policy"; fi
    if [ "$status" -ne 0 ]; then return "$status"; fi
  fi
  # Debian packs npm apart from nodejs; a NodeSource nodejs brings its own npm and
  # conflicts with Debian's, so ask for it only when the command is missing.
  if ! command -v npm >/dev/null; then
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends npm
  fi
}

# configure [cmake args]: writes or refreshes the build folder's configuration.
configure() {
  local launcher=() compiler=()
  # A new build folder takes HALVORA_CXX and HALVORA_CC, else Clang where it
  # is installed (deps.txt lists it): it builds this code in 60 % of GCC's
  # time, most of it in the tests, whose precompiled headers then also hold
  # the templates they instantiate. A folder keeps the compiler it has.
  if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    local cxx=${HALVORA_CXX:-} cc=${HALVORA_CC:-}
    if [ -z "$cxx" ] && command -v clang++ >/dev/null && command -v clang >/dev/null; then
      cxx=clang++ cc=clang
    fi
    if [ -n "$cxx" ]; then compiler+=(-DCMAKE_CXX_COMPILER="$cxx"); fi
    if [ -n "$cc" ]; then compiler+=(-DCMAKE_C_COMPILER="$cc"); fi
  fi
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    # Precompiled headers are only cacheable with these; the base folder makes
    # hits independent of where the tree was cloned.
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    export CCACHE_BASEDIR=$HALVORA_ROOT
  fi
  cmake -S "$HALVORA_ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release "${compiler[@]}" "${launcher[@]}" "$@" >/dev/null
}

# build [cmake args]: everything, the program, its tests and the benchmarks.
build() {
  configure "$@"
  cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}

# build_program [cmake args]: the program alone, with the resources it embeds
# (the player runtime, the built-in skins, the script libraries of tours),
# in PROGRAM_BUILD_DIR, with the compiler configure picks (Clang where it is
# installed). Paired runs of the whole export put Clang's program ahead of
# GCC's: at 8K 7 % less wall time and 9 % less cpu on an AVX2 machine, as
# GCC builds the remap's window sums with element-wise inserts. Clang's
# copies of the remap loops also never fuse a product into a sum, so its
# tiles are the same bytes on every processor. By default the folder is the
# tests' own, so that ./test.sh after ./run.sh goes on from what was built
# (a folder apart shares no compiler-cache entries with it: its relative
# paths and precompiled headers differ, and every library was compiled
# twice). Its libraries are static, so the two executables stand alone
# wherever they are copied.
build_program() {
  BUILD_DIR=$PROGRAM_BUILD_DIR configure -DHALVORA_SHARED_LIBRARIES=OFF "$@"
  cmake --build "$PROGRAM_BUILD_DIR" --parallel "$(nproc)" --target halvora
}
