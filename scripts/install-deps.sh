#!/usr/bin/env bash
# Installs the Debian packages VARNO needs, when they are missing:
#   scripts/install-deps.sh                 what building and running the program needs
#   scripts/install-deps.sh --test          that, and what the tests, benchmarks and format check need
#   scripts/install-deps.sh [--test] PKG... those, and the packages named
# As root it runs apt-get itself; otherwise it prints the one line to run and fails.
set -euo pipefail

# Building and running the program (cairo and a monospaced font for PDF reports,
# CUPS's library for the print spooler).
run_packages=(g++ make cmake pkg-config libncurses-dev libcairo2-dev fonts-dejavu-core libcups2-dev)
# The tests (tmux and GNU screen for the end-to-end tests, ncurses-term for the
# terminal descriptions the writer is replayed on, poppler-utils to read PDF
# reports back, python3 to read the script commands' JSON back), the
# benchmarks and `make format`.
test_packages=(libgtest-dev libbenchmark-dev tmux screen ncurses-term poppler-utils python3 clang-format)

packages=("${run_packages[@]}")
if [ "${1:-}" = "--test" ]; then
    shift
    packages+=("${test_packages[@]}")
fi
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    if [ "$status" != "install ok installed" ]; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# A fresh system may never have fetched its package lists: update first.
install="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
else
    echo "VARNO needs these packages: ${missing[*]}" >&2
    echo "Install them as root with:" >&2
    # A minimal system has su but no sudo.
    if command -v sudo >/dev/null 2>&1; then
        echo "  sudo sh -c '$install'" >&2
    else
        echo "  su -c '$install'" >&2
    fi
    echo "then run make again." >&2
    exit 1
fi
