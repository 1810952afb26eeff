#!/usr/bin/env bash
# Installs every Debian package that building, testing and playing need.
# Idempotent: prints nothing and touches nothing when all is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libglew-dev libglm-dev libimgui-dev librecast-dev
  libsqlite3-dev sqlite3 nlohmann-json3-dev libcpp-httplib-dev libssl-dev ca-certificates
  libcli11-dev libfmt-dev libhowardhinnant-date-dev libstb-dev
  fonts-wqy-microhei fontconfig libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev
  xvfb xauth libgl1-mesa-dri libglx-mesa0
  clang libclang-rt-14-dev python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Run: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
