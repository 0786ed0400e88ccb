#!/usr/bin/env bash
# Installs what is missing, builds, and either starts the program or runs every test.
#   tools/selenara.sh run    build in Release and start Selenara
#   tools/selenara.sh test   build Release with warnings as errors and the sanitizer build, run
#                            the whole suite in both (the window-system tests on a private Xvfb)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cmake ninja-build pkg-config qt6-base-dev libqt6sql6-sqlite libgl-dev libbenchmark-dev liberfa-dev
          fonts-liberation2 fonts-dejavu-core clang-format locales xvfb xauth
          dpkg-dev lintian man-db ccache dbus-daemon dbus-bin at-spi2-core)

# The tests also run in two decimal-comma languages.
test_locales=(de_DE tr_TR)

install_missing() {
  local missing=()
  for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

generate_locales() {
  for name in "${test_locales[@]}"; do
    locale -a 2>/dev/null | grep -qix "$name.utf-\?8" || localedef -i "$name" -f UTF-8 "$name.UTF-8"
  done
}

build() {
  # A compiler cache makes the second build, and the next run on this machine, quick.
  if command -v ccache >/dev/null; then
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
    # Paths relative to the checkout, so another clone of it hits the same cache.
    export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
  fi
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
}

case "${1:-}" in
  run)
    install_missing
    build release
    exec ./build/release/selenara
    ;;
  test)
    install_missing
    generate_locales
    build ci
    ctest --preset ci
    build asan
    ctest --preset asan
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
