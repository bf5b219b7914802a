# Sourced by run.sh and test.sh: installs the Debian packages a step needs when they are
# missing, through apt-get (as root, or with sudo), or says in one line what to install.
need() {
    missing=""
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
            missing="$missing $pkg"
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" = 0 ]; then
        as_root=""
    elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        as_root="sudo"
    else
        echo "Please install:$missing   (sudo apt-get install$missing)" >&2
        exit 1
    fi
    echo "Installing:$missing" >&2
    # Another install may hold the package lock for a while (parallel builds, a shared machine).
    $as_root apt-get -o DPkg::Lock::Timeout=900 update -qq >/dev/null &&
        DEBIAN_FRONTEND=noninteractive $as_root apt-get -o DPkg::Lock::Timeout=900 install -y -qq $missing >/dev/null ||
        { echo "Could not install:$missing" >&2; exit 1; }
}

# The same for packages some tests can do without: those tests skip with a message when
# the packages cannot be had.
want() {
    ( need "$@" ) 2>/dev/null || echo "Not installed (some tests will skip):$*" >&2
}
