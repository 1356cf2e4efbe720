# Shared by the library builds (scripts/windows-deps/build, scripts/linux-deps/build): Debian's
# source packages, fetched with a private apt state so the machine's package lists stay as they were.
# Usage: define `log`, source this file, run `debian_source_init <cache folder>` (it sets $src, where
# the sources are unpacked), then `fetch <source package> <version> <folder name>` for each library.
# shellcheck shell=bash

debian_source_init() {
  local cache="$1"
  src="$cache/src"
  apt_root="$cache/apt"
  mkdir -p "$src" "$apt_root/etc" "$apt_root/state/lists/partial" "$apt_root/cache/archives/partial"
  cat > "$apt_root/etc/sources.list" <<SOURCES
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian-security bookworm-security main
SOURCES
  apt_opts=(-o "Dir::Etc::sourcelist=$apt_root/etc/sources.list" -o "Dir::Etc::sourceparts=-"
            -o "Dir::State=$apt_root/state" -o "Dir::Cache=$apt_root/cache" -o "Debug::NoLocking=1")
  if [ -z "$(ls -A "$apt_root/state/lists" 2>/dev/null | grep -v partial || true)" ]; then
    apt-get "${apt_opts[@]}" update -qq >&2
  fi
}

# fetch <source package> <version> <folder name>: unpacks the Debian source into $src/<folder>,
# with Debian's patches applied. When the mirror lacks the Debian part of a package, its upstream
# tarball of that version is used as it stands, with a warning: Debian's security fixes are then
# missing until the version is moved on.
fetch() {
  local pkg="$1" version="$2" dir="$3"
  [ -d "$src/$dir" ] && return 0
  log "fetching $pkg $version"
  (cd "$src" && apt-get "${apt_opts[@]}" source -qq --only-source "$pkg=$version" >/dev/null 2>"$src/$pkg.log") && [ -d "$src/$dir" ] && return 0
  (cd "$src" && apt-get "${apt_opts[@]}" source -qq --download-only --only-source "$pkg=$version" >/dev/null 2>>"$src/$pkg.log") || true
  local upstream="${version%-*}"
  upstream="${upstream#*:}"
  local orig
  orig="$(ls "$src/${pkg}_${upstream}.orig.tar."* 2>/dev/null | grep -v '\.asc$' | head -n1 || true)"
  [ -n "$orig" ] || { log "cannot fetch $pkg $version (see $src/$pkg.log)"; exit 1; }
  log "warning: the mirror has no Debian part of $pkg $version; building its upstream tarball without Debian's patches (move the version to the one Debian ships now)"
  mkdir -p "$src/$dir"
  tar -xf "$orig" -C "$src/$dir" --strip-components=1
}
