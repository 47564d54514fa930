#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite;
# the window tests run under Xvfb. VELLARIN_WERROR=ON (as CI sets it) turns
# compiler warnings into errors.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DVELLARIN_BUILD_BENCH=ON \
  -DVELLARIN_WERROR="${VELLARIN_WERROR:-OFF}" >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j2
