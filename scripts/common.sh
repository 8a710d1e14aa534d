# Shared by scripts/start and scripts/test: installs what is missing, configures and builds.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

BUILD_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-tools-dev qt6-tools-dev-tools
  qt6-l10n-tools qt6-translations-l10n libgl-dev fonts-dejavu-core
)
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
TEST_PACKAGES=(
  libgtest-dev "${FUZZ_PACKAGES[@]}" tshark wireshark-common g++-mingw-w64-x86-64-posix
)

# ensure_packages pkg...: apt-get installs those not yet installed (as root, or through sudo).
ensure_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Cannot install ${missing[*]}: this needs root or sudo, and neither is here." >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  echo 'wireshark-common wireshark-common/install-setuid boolean false' | "${sudo[@]}" debconf-set-selections
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure DIR [cmake options...]: configures a new folder, or one last configured with other
# options (afresh, so an option left out goes back to its default).
configure() {
  local dir="$1"; shift
  local stamp="$dir/.configure-options"
  local options
  options="$(printf '%s\n' "$@")"
  if [ ! -f "$dir/build.ninja" ] || [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$options" ]; then
    cmake --fresh -G Ninja -S "$ROOT" -B "$dir" "$@"
    printf '%s' "$options" > "$stamp"
  fi
}

# build DIR [cmake options...]: configures as above, then builds everything.
build() {
  configure "$@"
  cmake --build "$1"
}

# The viewer's own build (scripts/start), in build/release, and our S7 test server beside it
# with the same options (scripts/testserver); the test run builds both the same way.
RELEASE_DIR="$ROOT/build/release"
RELEASE_OPTIONS=(-DCMAKE_BUILD_TYPE=Release -DQUENTELISTON_TESTS=OFF)
build_viewer() {
  build "$RELEASE_DIR" "${RELEASE_OPTIONS[@]}"
}
build_testserver() {
  configure "$RELEASE_DIR" "${RELEASE_OPTIONS[@]}"
  cmake --build "$RELEASE_DIR" --target s7testserver
}
