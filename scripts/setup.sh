#!/usr/bin/env bash
# Installs the Debian 12 packages a task needs. Quick when everything is already there.
#   scripts/setup.sh           the program, its tests and benchmarks (scripts/test.sh)
#   scripts/setup.sh program   what builds and runs the program alone (scripts/run-demo.sh)
#   scripts/setup.sh package   the program's and what makes and checks its Debian package (scripts/package.sh)
set -euo pipefail
program=(cmake ninja-build g++ qt6-base-dev fonts-nanum qt6-translations-l10n pkg-config libsqlite3-dev libpq-dev
         libcups2-dev libsodium-dev libqrencode-dev libzbar-dev libpoppler-cpp-dev)
tests=(libqt6sql6-sqlite poppler-utils xvfb xauth xdotool xclip libgtest-dev libbenchmark-dev postgresql
       cups-daemon cups-client)
package=(dpkg-dev file librsvg2-bin lintian)
case "${1:-all}" in
    all) packages=("${program[@]}" "${tests[@]}") ;;
    program) packages=("${program[@]}") ;;
    package) packages=("${program[@]}" "${package[@]}") ;;
    *) echo "usage: $0 [program|package]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
