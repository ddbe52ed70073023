#!/bin/sh
# Builds the readers' fuzz targets with clang and runs each for a few seconds over its
# corpus and the tests' files from other programs; what a run finds goes to the build
# folder, never into the committed corpus.
#   run_fuzzers.sh SOURCE_DIR BUILD_DIR [SECONDS]
set -eu
src=$1
build=$2
seconds=${3:-3}
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
      -DCMAKE_CXX_COMPILER=clang++ -DQVE_FUZZ=ON -DQVE_TESTS=OFF -DQVE_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_rtf fuzz_plaintext qve_drawer -j3
for input in rtf plaintext; do
    found="$build/fuzz-found/$input"
    mkdir -p "$found"
    "$build/fuzz_$input" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$build/fuzz-found/$input-" \
        "$found" "$src/tests/files/fuzz/corpus/$input" "$src/tests/files/fixtures"
done
