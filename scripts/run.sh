#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DVELLARIN_BUILD_BENCH=OFF \
  -DVELLARIN_WERROR="${VELLARIN_WERROR:-OFF}" >/dev/null
cmake --build build -j"$(nproc)" --target vellarin
exec build/src/window/vellarin
