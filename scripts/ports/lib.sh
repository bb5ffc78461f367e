# Shared by the cross-builds (scripts/windows, scripts/web): third-party
# libraries come from Debian's own source packages, fetched once and built
# once per target into a cache outside the clone. Sourced, not run.
#
#   DRAINFALL_PORTS_CACHE   where sources and built libraries live
#                           (default: ~/.cache/drainfall-ports)

ports_cache=${DRAINFALL_PORTS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/drainfall-ports}

ports_log() { printf '[ports] %s\n' "$*" >&2; }

ports_sudo() {
  if [ "$(id -u)" -eq 0 ]; then "$@"
  elif command -v sudo >/dev/null 2>&1; then sudo "$@"
  else
    ports_log "needs root for: $*"
    return 1
  fi
}

# The source side of the archive this machine already installs from: the
# same URIs and suites as its deb entries, so `apt-get source` gives the
# versions the native build links.
ports_enable_sources() {
  local list=/etc/apt/sources.list.d/drainfall-deb-src.sources
  if apt-get source --print-uris zlib >/dev/null 2>&1; then return 0; fi
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      ports_sudo tee "$list" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      ports_sudo tee /etc/apt/sources.list.d/drainfall-deb-src.list >/dev/null
  else
    ports_log "no apt sources found to mirror as deb-src"
    return 1
  fi
  ports_sudo apt-get update -q >/dev/null
}

# The version `apt-get source PKG` would fetch.
ports_source_version() {
  apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2; exit }'
}

# Unpacks source package PKG (at VERSION, or the archive's) once under the
# cache and prints the folder. The unpacked tree is kept pristine: builds
# happen in their own folders and patch a copy when they must.
ports_fetch() {
  local pkg=$1 version=${2:-}
  [ -n "$version" ] || version=$(ports_source_version "$pkg")
  [ -n "$version" ] || { ports_log "no source package $pkg"; return 1; }
  local dir="$ports_cache/src/${pkg}_${version//:/%}"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get source -q --only-source "$pkg=$version" >fetch.log 2>&1) || {
      ports_log "apt-get source $pkg=$version failed (see $dir/fetch.log)"
      return 1
    }
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

# A key for one target's built libraries: the versions of the named source
# packages, the compiler's version line, the build flags and the build
# script itself, so a change to any of them builds afresh.
#   ports_key "COMPILER --version" "FLAGS" SCRIPT PKG...
ports_key() {
  local compiler=$1 flags=$2 script=$3
  shift 3
  {
    $compiler 2>/dev/null | head -n 1
    printf '%s\n' "$flags"
    sha256sum "$script" "${BASH_SOURCE[0]}" | cut -d' ' -f1
    for pkg in "$@"; do printf '%s %s\n' "$pkg" "$(ports_source_version "$pkg")"; done
  } | sha256sum | cut -c1-16
}

# Runs the rest of the command line holding a lock on FILE, so two builds
# of the same cache (two clones, CI and a developer) wait for each other.
ports_locked() {
  local lock=$1
  shift
  mkdir -p "$(dirname "$lock")"
  (
    flock 9
    "$@"
  ) 9>"$lock"
}
