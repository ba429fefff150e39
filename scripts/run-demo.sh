#!/usr/bin/env bash
# Sets up, builds and starts the program on the demo clinic (created in ~/qam-demo when missing). Only the program
# is built, and only its packages installed: the tests and benchmarks are scripts/test.sh's.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh program
# A build folder that exists already (the tests', say) is used as it is configured.
if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQAM_BUILD_TESTS=OFF -DQAM_BUILD_BENCH=OFF \
        >/dev/null
fi
cmake --build build --target qamchart
exec build/src/qamchart --demo "${QAM_DEMO_DIR:-$HOME/qam-demo}" "$@"
