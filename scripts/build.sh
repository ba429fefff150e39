#!/usr/bin/env bash
# Configures and builds everything, tests and benchmarks included, into build/ (also a folder that
# scripts/run-demo.sh configured for the program alone).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQAM_BUILD_TESTS=ON -DQAM_BUILD_BENCH=ON >/dev/null
cmake --build build
