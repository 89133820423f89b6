# shellcheck shell=bash
# Sourced by the scripts that build libraries from Debian's source packages (windows-deps.sh,
# web-deps.sh): the one way of fetching them, from the archive this machine already installs
# from (its apt sources, turned into deb-src entries in a private apt state; the system's apt
# configuration is left alone), at the version Debian has, with Debian's patches.
#   SOURCES_TOOL    the name the messages begin with (the sourcing script's)
#   SOURCES_SCRIPT  the sourcing script's file (its text is part of every library's stamp)
#   SOURCES_DIR     where the private apt state (apt/), the unpacked sources (src/) and the
#                   libraries' builds with their logs (work/) go
#   PREFIX          where the libraries are installed, with their stamps and licences

# apt_private COMMAND ARG...: apt-get or apt-cache on the private state.
apt_private() {
  local tool=$1 apt=$SOURCES_DIR/apt
  shift
  "$tool" -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt/sources.list.d" \
    -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o Debug::NoLocking=1 "$@"
}

# The private state's deb-src entries: one for each suite of this release the machine installs from.
write_source_entries() {
  local codename out=$SOURCES_DIR/apt/sources.list.d
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [ -n "$codename" ] || { echo "$SOURCES_TOOL: /etc/os-release names no release" >&2; exit 1; }
  mkdir -p "$out" "$SOURCES_DIR/apt/lists/partial" "$SOURCES_DIR/apt/cache/archives/partial"
  rm -f "$out"/*
  # deb822 files: every stanza of type deb for this release, as deb-src. Only the release's own
  # suites (bookworm, bookworm-updates, bookworm-security) count; other vendors' repositories
  # rarely publish sources.
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v rel="$codename" 'BEGIN { RS = ""; ORS = "\n\n" }
      {
        if ($0 !~ /(^|\n)Types:([^\n]*[ \t])?deb([ \t\n]|$)/ || $0 ~ /(^|\n)Enabled: *[Nn]o/) next
        if (!match($0, /(^|\n)Suites:[^\n]*/)) next
        suites = substr($0, RSTART, RLENGTH); sub(/^\n?Suites:/, "", suites)
        n = split(suites, s, " "); ours = 0
        for (i = 1; i <= n; i++) if (s[i] == rel || index(s[i], rel "-") == 1) ours = 1
        if (!ours) next
        gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print
      }' "$f" >>"$out/debian-src.sources"
  done
  # One-line files: every "deb" line of this release, as deb-src.
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v rel="$codename" '$1 == "deb" {
        for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i ~ /:\/\//) { suite = $(i + 1); break }
        if (suite == rel || index(suite, rel "-") == 1) { $1 = "deb-src"; print }
      }' "$f" >>"$out/debian-src.list"
  done
  [ -s "$out/debian-src.sources" ] || [ -s "$out/debian-src.list" ] || {
    echo "$SOURCES_TOOL: no apt source of $codename to take the source packages from" >&2
    exit 1
  }
}

# fetch_source PACKAGE: unpacks the source package into $SOURCES_DIR/src (Debian's patches
# applied by dpkg-source); sets SRC to its folder and VERSION to its version.
APT_READY=0
fetch_source() {
  local pkg=$1
  if [ "$APT_READY" = 0 ]; then
    write_source_entries
    apt_private apt-get update -qq
    APT_READY=1
  fi
  VERSION=$(apt_private apt-cache showsrc "$pkg" | awk '$1 == "Version:" { print $2 }' | sort -V | sed -n '$p')
  [ -n "$VERSION" ] || { echo "$SOURCES_TOOL: no source package $pkg" >&2; exit 1; }
  # (The folder's name leaves out an epoch: make takes a colon in a path for a rule.)
  local dir=$SOURCES_DIR/src/$pkg-${VERSION#*:}
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$SOURCES_DIR/src/download-$pkg"
    mkdir -p "$SOURCES_DIR/src/download-$pkg"
    (cd "$SOURCES_DIR/src/download-$pkg" && apt_private apt-get source -qq "$pkg=$VERSION" >/dev/null 2>&1) || {
      echo "$SOURCES_TOOL: apt-get source $pkg=$VERSION failed" >&2
      exit 1
    }
    local unpacked
    unpacked=$(find "$SOURCES_DIR/src/download-$pkg" -mindepth 1 -maxdepth 1 -type d)
    mv "$unpacked" "$dir"
    rm -rf "$SOURCES_DIR/src/download-$pkg"
    touch "$dir/.unpacked"
  fi
  SRC=$dir
}

# build_from_sources LIBRARY...: builds each source package named, in that order, with the
# sourcing script's function build_<LIBRARY> (given its build folder; SRC and VERSION are set),
# and its licence (debian/copyright) into $PREFIX/share/licenses. Each is built once: its stamp
# names the source version and the text of the script and of this file, so a library is built
# again when they change (a new option, a new patch), not on every run.
build_from_sources() {
  local sum lib start
  sum=$(cat "$SOURCES_SCRIPT" "${BASH_SOURCE[0]}" | sha256sum | cut -d' ' -f1)
  mkdir -p "$PREFIX/stamps" "$PREFIX/share/licenses" "$SOURCES_DIR/work"
  for lib in "$@"; do
    [ -f "$PREFIX/stamps/$lib" ] && [ "$(cut -d' ' -f3 "$PREFIX/stamps/$lib")" = "$sum" ] && continue
    fetch_source "$lib"
    echo "$SOURCES_TOOL: building $lib $VERSION"
    start=$(date +%s)
    "build_$lib" "$SOURCES_DIR/work/$lib" ||
      { echo "$SOURCES_TOOL: $lib failed (log: $SOURCES_DIR/work/$lib.log)" >&2; exit 1; }
    mkdir -p "$PREFIX/share/licenses/$lib"
    cp "$SRC/debian/copyright" "$PREFIX/share/licenses/$lib/copyright"
    echo "$lib $VERSION $sum" >"$PREFIX/stamps/$lib"
    echo "$SOURCES_TOOL: $lib $VERSION built in $(($(date +%s) - start)) s"
  done
  echo "$SOURCES_TOOL: $PREFIX complete"
}
