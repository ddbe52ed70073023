#!/usr/bin/env bash
# Installs what the build needs, builds, and starts QVEditor, runs the tests or the benchmarks.
#   ./build.sh start    build and start QVEditor
#   ./build.sh test     build with the sanitizers and run every test
#   ./build.sh bench    build optimised and run the benchmarks
#   ./build.sh fuzz [seconds]   build the libFuzzer targets with clang and run each (60 s)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev python3 recode hyphen-cs hunspell-cs
          libfreetype-dev libfontconfig-dev xfonts-base fonts-dejavu-core xvfb libsdl2-dev libpng-dev
          libregina3-dev)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

jobs=$(nproc 2>/dev/null || echo 4)

case "${1:-}" in
  start)
    install_missing
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQVE_TESTS=OFF -DQVE_BENCH=OFF
    cmake --build build -j "$jobs"
    exec build/QVEditor/QVEditor "${@:2}"
    ;;
  test)
    install_missing
    cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQVE_SANITIZE=ON -DQVE_BENCH=ON
    cmake --build build-test -j "$jobs"
    cd build-test && ctest --output-on-failure -j "$jobs"
    ;;
  bench)
    PACKAGES+=(libhyphen-dev perl)   # the hyphenation benchmark's reference
    install_missing
    cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQVE_TESTS=OFF
    cmake --build build-bench -j "$jobs"
    for b in build-bench/bench_*; do echo "== $b"; "$b"; done
    ;;
  fuzz)
    PACKAGES+=(clang)
    install_missing
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQVE_FUZZ=ON \
      -DQVE_TESTS=OFF -DQVE_BENCH=OFF
    cmake --build build-fuzz -j "$jobs"
    for f in build-fuzz/*_fuzz; do
      echo "== $f"
      mkdir -p "build-fuzz/corpus/$(basename "$f")"
      "${f}_seeds" "build-fuzz/corpus/$(basename "$f")"
      # A block far beyond what a few kilobytes of input need is a find: a size believed unchecked.
      "$f" -max_total_time="${2:-60}" -malloc_limit_mb=256 "build-fuzz/corpus/$(basename "$f")"
    done
    ;;
  *)
    echo "usage: $0 start|test|bench|fuzz" >&2
    exit 2
    ;;
esac
