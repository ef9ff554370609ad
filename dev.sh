#!/usr/bin/env bash
# Set-up, build, run and test on a Debian 12 machine.
#   ./dev.sh run [ARGS]   install what is missing, build, start the program on its bundled data
#   ./dev.sh test         the same set-up, then every test
#   ./dev.sh bench        build and run the benchmarks (release build)
#   ./dev.sh bench channel [OPTIONS]
#                         tessel-channeld under load: channels full of members sending
#                         changes (bench/channel_load.cpp; --help lists the options;
#                         --nodes 2 --redis URL: two processes sharing channels through Redis)
#   ./dev.sh asan         build with AddressSanitizer + UBSan and run the unit tests
#   ./dev.sh fuzz [SECS]  build the libFuzzer targets with clang and run each on its seed corpus
#                         (with SECS, also fuzz each target for that many seconds)
#   ./dev.sh setup        only install the missing packages
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  xvfb xauth
  xdg-utils shared-mime-info desktop-file-utils
  qtkeychain-qt6-dev dpkg-dev
  libsodium-dev
  libhiredis-dev redis-server
)

log() { printf '\033[1m== %s\033[0m\n' "$*" >&2; }

missing_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]:-}"
}

setup() {
  if ! command -v dpkg-query >/dev/null 2>&1; then
    log "not a Debian system: install ${PACKAGES[*]} yourself"
    return 0
  fi
  local missing
  missing=$(missing_packages)
  [ -z "$missing" ] && return 0
  log "installing: $missing"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      sudo=(sudo)
    elif command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
      log "sudo will ask for your password to install the packages"
    else
      echo "dev.sh: these Debian packages are missing: $missing" >&2
      echo "dev.sh: run this script as root or install sudo, or install them yourself:" >&2
      echo "  apt-get install $missing" >&2
      exit 1
    fi
  fi
  # shellcheck disable=SC2086
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  # shellcheck disable=SC2086
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}

build() {
  local preset=$1
  if [ ! -f "build/$preset/build.ninja" ]; then
    log "configuring ($preset)"
    cmake --preset "$preset" >/dev/null
  fi
  log "building ($preset)"
  cmake --build --preset "$preset"
}

has_display() { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }

cmd=${1:-run}
shift || true
case "$cmd" in
  setup)
    setup
    ;;
  run)
    setup
    build default
    if has_display; then
      exec build/default/bin/tessel "$@"
    else
      # Nobody could see or close the window: it comes up offscreen, reports
      # its start and closes again.
      log "no display: starting offscreen, reporting the start-up and closing"
      TESSEL_EXIT_AFTER_START=1 exec build/default/bin/tessel -platform offscreen "$@"
    fi
    ;;
  test)
    setup
    build default
    log "testing"
    ctest --preset default
    ;;
  asan)
    setup
    build asan
    log "testing under AddressSanitizer + UBSan"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --preset asan
    ;;
  fuzz)
    setup
    build fuzz
    log "fuzz targets on their seed corpus"
    ctest --preset fuzz
    if [ -n "${1:-}" ]; then
      for target in build/fuzz/bin/fuzz_*; do
        name=${target##*/fuzz_}
        work=$(mktemp -d)
        log "fuzzing $name for $1 s"
        "$target" -max_total_time="$1" "$work" "fuzz/corpus/$name"
        rm -rf "$work"
      done
    fi
    ;;
  bench)
    setup
    if [ ! -f build/bench/build.ninja ]; then
      cmake --preset default -B build/bench -DCMAKE_BUILD_TYPE=Release -DTESSEL_TESTS=OFF >/dev/null
    fi
    if [ "${1:-}" = channel ]; then
      shift
      cmake --build build/bench --target channel_load tessel-channeld
      exec build/bench/bin/channel_load --server build/bench/bin/tessel-channeld "$@"
    fi
    cmake --build build/bench --target tessel_bench
    build/bench/bin/tessel_bench "$@"
    ;;
  *)
    echo "usage: ./dev.sh run|test|bench|asan|fuzz|setup" >&2
    exit 2
    ;;
esac
