#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need,
# and those named as arguments; packages already present are skipped.
set -euo pipefail

# build-essential brings gcc's sanitizer runtimes (tools/sanitize.sh);
# dpkg-dev and file let cpack compute the Debian package's dependencies, and
# tst_package checks the package with lintian. qttranslations5-l10n holds
# Qt's own Chinese texts for its standard dialogs.
packages=(
    build-essential cmake ninja-build pkg-config dpkg-dev file lintian
    qtbase5-dev qtmultimedia5-dev libqt5opengl5-dev qttools5-dev qttools5-dev-tools
    libqt5multimedia5-plugins libqt5svg5-dev
    libtinyxml-dev libqrencode-dev
    libavcodec-dev libavformat-dev libavutil-dev libswscale-dev ffmpeg
    xvfb xauth pulseaudio libgl1-mesa-dri fonts-liberation2 fonts-wqy-microhei qttranslations5-l10n
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
