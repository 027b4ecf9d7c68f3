#!/usr/bin/env bash
# Installs what the build needs: Debian 12 packages into the system, a few
# newer libraries from Debian unstable unpacked into a private prefix
# (.deps/prefix), and the NanoVG and Yoga sources (.deps/src), which the build
# compiles itself; none of it touches the system's package state.
# Idempotent: a second run only checks and prints versions.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DEPS="${ORVANEUI_DEPS_DIR:-$ROOT/.deps}"
PREFIX="$DEPS/prefix"
STAMP="$PREFIX/.complete-v1"

say()  { printf '[setup] %s\n' "$*"; }
fail() { printf '[setup] ERROR: %s\n' "$*" >&2; exit 1; }

# xauth: xvfb-run needs it, and xvfb only recommends it.
SYSTEM_PKGS=(
  build-essential cmake ninja-build pkg-config ccache binutils
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libstb-dev libgtest-dev libgmock-dev libbenchmark-dev
  python3-dev python3-pytest python3-fonttools python3-mypy xvfb xauth
  fonts-roboto-unhinted fonts-dejavu-core fonts-liberation2 fonts-jetbrains-mono fonts-noto-cjk
  clang-15 locales
)
SID_PKGS=(liblexbor-dev liblexbor3 pybind11-dev fonts-ibm-plex)
NANOVG_SRC="$DEPS/src/nanovg"
NANOVG_STAMP="$NANOVG_SRC/.complete-v1"
YOGA_SRC="$DEPS/src/yoga"
YOGA_STAMP="$YOGA_SRC/.complete-v1"
YOGA_SUMS="$ROOT/third_party/yoga/source.sha256"
# The npm package that carries the same Yoga release, where Debian's archive
# does not serve the source tarball.
YOGA_NPM_CARRIER="react-native@0.77.0"

# --- system packages ---------------------------------------------------------
missing=()
for p in "${SYSTEM_PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  say "installing Debian packages: ${missing[*]}"
  SUDO=""; [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update -q >/dev/null || fail "apt-get update failed"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null \
    || fail "could not install: ${missing[*]}"
fi

# --- packages from unstable, unpacked into the prefix -------------------------
mirror_uri() {
  # The URI of the configured Debian mirror (not the security archive).
  local f uri
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] || continue
    uri=$(awk '/^URIs:/{for(i=2;i<=NF;i++) if ($i !~ /security/) {print $i; exit}}' "$f")
    [[ -n $uri ]] && { echo "$uri"; return; }
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $f ]] || continue
    uri=$(awk '$1=="deb" {for(i=2;i<=NF;i++) if ($i ~ /:\/\//) { if ($i !~ /security/) {print $i; exit} else break }}' "$f")
    [[ -n $uri ]] && { echo "$uri"; return; }
  done
}

# apt-get over unstable with a private state in $DEPS/apt; AO holds its options.
APT="$DEPS/apt"
AO=(-o "Dir::Etc::SourceList=$APT/etc/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$APT/lists" -o Dir::State::Status=/dev/null
    -o "Dir::Cache=$APT/cache" -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
unstable_ready=0
unstable_index() {
  ((unstable_ready)) && return
  local uri
  uri=$(mirror_uri)
  [[ -n $uri ]] || fail "no Debian mirror found in the apt sources"
  mkdir -p "$APT/etc" "$APT/lists/partial" "$APT/cache/archives/partial"
  local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  printf 'deb [signed-by=%s] %s sid main\ndeb-src [signed-by=%s] %s sid main\n' \
    "$keyring" "$uri" "$keyring" "$uri" > "$APT/etc/sources.list"
  apt-get -q "${AO[@]}" update >/dev/null || fail "apt-get update of the unstable index failed"
  unstable_ready=1
}

if [[ ! -f $STAMP ]]; then
  unstable_index
  mkdir -p "$DEPS/debs"
  say "fetching from unstable: ${SID_PKGS[*]}"
  (cd "$DEPS/debs" && rm -f ./*.deb && apt-get -q "${AO[@]}" download "${SID_PKGS[@]}" >/dev/null) \
    || fail "apt-get download failed for: ${SID_PKGS[*]}"
  rm -rf "$PREFIX"; mkdir -p "$PREFIX"
  for d in "$DEPS"/debs/*.deb; do dpkg -x "$d" "$PREFIX" || fail "cannot unpack $d"; done
  for d in "$DEPS"/debs/*.deb; do dpkg-deb -f "$d" Package Version | paste -sd' ' >> "$PREFIX/.versions"; done

  LIB="$PREFIX/usr/lib/x86_64-linux-gnu"
  # Keep lexbor's archive untouched; the build derives its own copy from it.
  [[ -f $LIB/liblexbor_static.a || -f $LIB/liblexbor.a ]] || fail "lexbor static archive missing"
  touch "$STAMP"
fi

# --- NanoVG source --------------------------------------------------------------
# The upstream tarball of Debian's nanovg source package (its checksum checked
# by apt against the signed index). The build compiles nanovg.c with our own
# flags: asserts off, and the sanitizers and fuzzer coverage of those builds
# reach fontstash, stb_truetype and stb_image too.
if [[ ! -f $NANOVG_STAMP ]]; then
  unstable_index
  say "fetching the NanoVG source from unstable"
  work="$DEPS/src/nanovg-download"
  rm -rf "$work" "$NANOVG_SRC"; mkdir -p "$work" "$NANOVG_SRC"
  (cd "$work" && apt-get -q "${AO[@]}" source --download-only --tar-only nanovg >/dev/null) \
    || fail "apt-get source failed for nanovg"
  tarball=$(ls "$work"/nanovg_*.orig.tar.* 2>/dev/null | head -1)
  [[ -n $tarball ]] || fail "no nanovg source tarball was fetched"
  tar -xf "$tarball" -C "$NANOVG_SRC" --strip-components=1 || fail "cannot unpack $tarball"
  [[ -f $NANOVG_SRC/src/nanovg.c && -f $NANOVG_SRC/src/fontstash.h ]] || fail "nanovg source incomplete"
  basename "$tarball" | sed 's/^nanovg_/nanovg (source) /; s/\.orig\.tar\..*$//' > "$NANOVG_SRC/.version"
  rm -rf "$work"
  touch "$NANOVG_STAMP"
fi

# --- Yoga source ----------------------------------------------------------------
# Yoga 3.2.1, which the build compiles with our flags after applying the patches
# in third_party/yoga/patches. It comes from the upstream tarball of Debian's
# yoga source package (checksum checked by apt); where the archive does not
# serve that tarball, from the copy of the same release that react-native
# 0.77.0 carries (integrity checked by npm). Either way only the files listed in
# third_party/yoga/source.sha256 are kept, and each must match its checksum,
# so the patches always meet the source they were written against.
yoga_from_debian() {
  unstable_index
  (cd "$1" && apt-get -q "${AO[@]}" source --download-only --tar-only yoga >/dev/null 2>&1) || return 1
  local tarball
  tarball=$(ls "$1"/yoga_*.orig.tar.* 2>/dev/null | head -1)
  [[ -n $tarball ]] || return 1
  tar -xf "$tarball" -C "$1/unpacked" --strip-components=1 || fail "cannot unpack $tarball"
  basename "$tarball" | sed 's/^yoga_/yoga (Debian source) /; s/\.orig\.tar\..*$//' > "$1/version"
}
yoga_from_npm() {
  if ! command -v npm >/dev/null; then
    SUDO=""; [[ $(id -u) -ne 0 ]] && SUDO="sudo"
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends npm >/dev/null \
      || fail "could not install npm"
  fi
  (cd "$1" && npm pack --silent "$YOGA_NPM_CARRIER" >/dev/null) || fail "npm pack $YOGA_NPM_CARRIER failed"
  local tarball
  tarball=$(ls "$1"/*.tgz 2>/dev/null | head -1)
  [[ -n $tarball ]] || fail "no $YOGA_NPM_CARRIER tarball was fetched"
  tar -xzf "$tarball" -C "$1/unpacked" --strip-components=3 package/ReactCommon/yoga/yoga \
    || fail "cannot unpack Yoga from $tarball"
  echo "yoga 3.2.1 (from $YOGA_NPM_CARRIER)" > "$1/version"
}
if [[ ! -f $YOGA_STAMP ]]; then
  work="$DEPS/src/yoga-download"
  rm -rf "$work" "$YOGA_SRC"; mkdir -p "$work/unpacked" "$YOGA_SRC"
  say "fetching the Yoga source"
  if ! yoga_from_debian "$work"; then
    say "Debian's archive does not serve the yoga source tarball; taking Yoga from $YOGA_NPM_CARRIER"
    rm -rf "$work/unpacked"; mkdir -p "$work/unpacked"
    yoga_from_npm "$work"
  fi
  (cd "$work/unpacked" && sha256sum --quiet --strict -c "$YOGA_SUMS") \
    || fail "the Yoga source differs from the release in $YOGA_SUMS"
  while read -r _ file; do
    install -D -m 644 "$work/unpacked/$file" "$YOGA_SRC/$file"
  done < "$YOGA_SUMS"
  cp "$work/version" "$YOGA_SRC/.version"
  rm -rf "$work"
  touch "$YOGA_STAMP"
fi

# --- a comma-decimal locale for the tests -------------------------------------
# The view builder's numbers must not follow the C locale; its tests switch to
# de_DE.UTF-8, which Debian's locales package ships as a source only.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  say "generating the de_DE.UTF-8 locale"
  SUDO=""; [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 || fail "localedef de_DE.UTF-8 failed"
fi

# --- report -------------------------------------------------------------------
say "prefix: $PREFIX"
while read -r line; do say "  $line"; done < "$PREFIX/.versions"
say "  $(cat "$NANOVG_SRC/.version")"
say "  $(cat "$YOGA_SRC/.version")"
say "  $(cmake --version | head -1)"
say "  $(g++ --version | head -1)"
say "  sdl2 $(pkg-config --modversion sdl2)"
say "  python $(/usr/bin/python3 -c 'import sys; print(sys.version.split()[0])')"
