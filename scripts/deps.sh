#!/usr/bin/env bash
# Installs what building, running and testing need on a Debian 12 machine.
# Sourced by scripts/run and scripts/test; does nothing when all is present.
set -euo pipefail

ZL_PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-multimedia-dev libglib2.0-dev
  # The JACK headers must stand on the same line as FluidSynth's, or apt
  # replaces the JACK library that FluidSynth needs.
  libfluidsynth-dev libjack-jackd2-dev fluid-soundfont-gm
  libasound2-dev libsndfile1-dev libmp3lame-dev libsamplerate0-dev
  # The built-in synthesizer's stream to the sound server (PulseAudio or
  # PipeWire's pulse server).
  libpulse-dev
  # Real-time scheduling asked of the desktop's service on the system bus;
  # the tests start a bus of their own.
  libdbus-1-dev dbus-daemon
  # Xlib for the keyboard's auto-repeat setting; XTest for the key benchmark;
  # the input extension for the user's presses as the server first sees them.
  libx11-dev libxtst-dev libxi-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # The faces the windows draw with: DejaVu Sans everywhere, DejaVu Sans
  # Condensed for the pitch ruler's small labels.
  fontconfig fonts-dejavu-core fonts-dejavu-extra
  pulseaudio xvfb xdotool imagemagick python3 python3-mido sox mpg123 lame
  clang libclang-rt-14-dev
)

zl_missing_packages() {
  local missing=()
  for p in "${ZL_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  echo "${missing[@]:-}"
}

zl_install_deps() {
  local missing
  missing=$(zl_missing_packages)
  [ -z "$missing" ] && return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installing: $missing"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get -o DPkg::Lock::Timeout=300 update
  # shellcheck disable=SC2086
  $sudo apt-get -o DPkg::Lock::Timeout=300 install -y --no-install-recommends $missing
}
