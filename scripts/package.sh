#!/usr/bin/env bash
# Builds the Debian package in build-deb/: the program and its tools with Debian's hardening flags, without the
# tests and benchmarks, then checks it with lintian (a warning or an error fails). Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh package
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQAM_BUILD_TESTS=OFF -DQAM_BUILD_BENCH=OFF \
    -DQAM_DEBIAN_HARDENING=ON >/dev/null
cmake --build build-deb
rm -f build-deb/qamchart_*.deb
(cd build-deb && cpack -G DEB >/dev/null)
deb=$(ls build-deb/qamchart_*.deb)
lintian --display-info --fail-on error,warning "$deb"
echo "$deb"
