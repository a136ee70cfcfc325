#!/usr/bin/env bash
# Builds the fuzz targets with clang++ and runs each one deterministically:
# first every input of its committed corpus (fuzz/corpus/<target>/), then a
# fixed number of runs from a fixed seed. Any crash, sanitizer report or
# property failure fails the script; the input that caused it is kept in
# <build>/artifacts/.
#
#   fuzz/run-ci.sh                 the deterministic runs (CI)
#   fuzz/run-ci.sh --seconds 300   longer fuzzing: each target for that many
#                                  seconds, random seed, new inputs kept in
#                                  <build>/corpus/<target>/
#   fuzz/run-ci.sh ... TARGET ...  only the named targets
#
# FUZZ_BUILD names the build folder (build-fuzz), FUZZ_CXX the compiler.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=""
if [[ "${1:-}" == "--seconds" ]]; then
    seconds="${2:?--seconds needs a number}"
    shift 2
fi

# Each target with its number of runs from seed 1 (about 30 s each on the
# development machine) and the longest input it is given.
declare -A runs=(
    [parse_number]=1050000
    [entry_conversion]=1400000
    [number_rendering]=750000
    [line_editor]=500000
    [console_entry]=48000
    [key_decoder]=30000
)
declare -A maxLength=(
    [parse_number]=512
    [entry_conversion]=512
    [number_rendering]=16
    [line_editor]=1024
    [console_entry]=1024
    [key_decoder]=1024
)
order=(parse_number entry_conversion number_rendering line_editor console_entry key_decoder)
if [[ $# -gt 0 ]]; then
    order=("$@")
fi

build="${FUZZ_BUILD:-build-fuzz}"
cxx="${FUZZ_CXX:-$(command -v clang++ || command -v clang++-14 || true)}"
if [[ -z "$cxx" ]]; then
    echo "run-ci.sh: clang++ not found (Debian packages clang-14 and libclang-rt-14-dev)" >&2
    exit 2
fi
cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
mkdir -p "$build/artifacts"

for target in "${order[@]}"; do
    if [[ -z "${runs[$target]:-}" ]]; then
        echo "run-ci.sh: no fuzz target $target" >&2
        exit 2
    fi
    binary="$build/fuzz_$target"
    seeds="fuzz/corpus/$target"
    common=(-max_len="${maxLength[$target]}" -timeout=20 -print_final_stats=1
            -artifact_prefix="$build/artifacts/$target-")

    echo "== $target: the committed corpus"
    "$binary" "${common[@]}" "$seeds"/*

    if [[ -n "$seconds" ]]; then
        echo "== $target: $seconds s of fuzzing"
        work="$build/corpus/$target"
        mkdir -p "$work"
        "$binary" "${common[@]}" -max_total_time="$seconds" "$work" "$seeds"
    else
        echo "== $target: ${runs[$target]} runs from seed 1"
        # A fresh copy of the corpus each time, so that every run starts alike.
        work="$build/ci-corpus/$target"
        rm -rf "$work"
        mkdir -p "$work"
        cp "$seeds"/* "$work"/
        start=$(date +%s)
        # Without the comparison hints: they carry pointer values, which differ
        # from one process to the next, and would make the runs differ too.
        "$binary" "${common[@]}" -seed=1 -runs="${runs[$target]}" -use_cmp=0 "$work"
        echo "== $target: clean in $(($(date +%s) - start)) s"
    fi
done
echo "== every fuzz target ran clean"
