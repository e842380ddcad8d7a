# Sourced by scripts/run and scripts/test: installs the Debian packages the
# build needs, and nothing when all of them are present.

# Every package the builds and tests use, from Debian.
BRASSEL_PACKAGES=(
    cmake ninja-build g++ pkg-config
    libsdl2-dev libstb-dev libfontconfig-dev fonts-liberation2
    googletest libgtest-dev libbenchmark-dev
    clang libclang-rt-14-dev
    xvfb xdotool imagemagick x11-utils libx11-dev
    dpkg-dev file help2man desktop-file-utils appstream lintian shared-mime-info
    libgif-dev libjs-chart.js
)

# What the page needs to build (scripts/web), and the browser test besides.
BRASSEL_WEB_PACKAGES=(
    cmake ninja-build emscripten libstb-dev fonts-liberation2 python3
)
BRASSEL_BROWSER_TEST_PACKAGES=(
    chromium nodejs imagemagick
)

# The cluster test of scripts/bench-cluster: a one-node Slurm cluster.
BRASSEL_CLUSTER_TEST_PACKAGES=(
    slurm-wlm munge
)

ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    echo "Installing missing packages: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}
