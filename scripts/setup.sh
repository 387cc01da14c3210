#!/usr/bin/env bash
# Installs what the project needs on a Debian machine. Quick when everything is present.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev libenet-dev libhiredis-dev redis-server
  nlohmann-json3-dev libcpp-httplib-dev libstb-dev libglm-dev
  libsdl2-dev libimgui-dev fonts-dejavu-core
  xvfb xauth time
  mono-mcs
  clang libclang-rt-14-dev
)
# npm fetches assets; the machine's own Node.js may already bring it (not as a Debian package).
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=""
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
  # another install on the machine holds the package lock for a while: wait for it
  lock=(-o DPkg::Lock::Timeout=600)
  $sudo_cmd apt-get "${lock[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi

# Assets fetched from the npm registry rather than committed.
for hook in "$here"/scripts/setup.d/*.sh; do
  [ -e "$hook" ] || continue
  bash "$hook"
done
