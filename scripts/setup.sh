#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks for building, running and testing.
set -euo pipefail
cd "$(dirname "$0")/.."

APT_PACKAGES=(
  build-essential cmake ninja-build pkg-config git ca-certificates
  libgtk-3-dev libwebkit2gtk-4.1-dev webkit2gtk-driver
  libbrotli-dev brotli nlohmann-json3-dev
  libcurl4-openssl-dev libsodium-dev libzip-dev minisign openssl
  libgtest-dev googletest
  xvfb xauth xdotool xclip chromium
  python3
  fonts-ipafont-gothic  # native menus and dialogs draw their Japanese with a system font
  g++-mingw-w64-x86-64-posix wine wine64 msitools
  clang-16 libclang-rt-16-dev  # the fuzz targets: libFuzzer and the sanitizers' runtime
  clang-format-14  # the lint stage's check; its version decides the layout of the C++ sources
)

missing=()
for p in "${APT_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Node 20 or newer is needed by Next.js; Debian's own nodejs is older, so keep a newer one if present.
node_major=$(node -p 'process.versions.node.split(".")[0]' 2>/dev/null || echo 0)
if [ "$node_major" -lt 20 ]; then
  echo "Node.js 20 or newer is required (found ${node_major})." >&2
  exit 1
fi

[ -d node_modules ] && [ node_modules/.package-lock.json -nt package-lock.json ] || npm ci --no-audit --no-fund
