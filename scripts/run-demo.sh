#!/usr/bin/env bash
# Sets up, builds and starts the program on the demo clinic (created in ~/qam-demo when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
exec build/src/qamchart --demo "${QAM_DEMO_DIR:-$HOME/qam-demo}" "$@"
