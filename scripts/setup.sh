#!/usr/bin/env bash
# Installs what the program and its tests need on Debian 12. Quick when everything is already there.
set -euo pipefail
packages=(cmake ninja-build g++ qt6-base-dev libqt6sql6-sqlite fonts-nanum poppler-utils xvfb xauth xdotool xclip
          libgtest-dev libbenchmark-dev libsqlite3-dev qt6-translations-l10n pkg-config libpq-dev postgresql
          cups-daemon cups-client libcups2-dev)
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
