#!/usr/bin/env bash
# Installs what the build needs: Debian 12 packages into the system, and a few
# newer libraries from Debian unstable unpacked into a private prefix
# (.deps/prefix) without touching the system's package state.
# Idempotent: a second run only checks and prints versions.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DEPS="${ORVANEUI_DEPS_DIR:-$ROOT/.deps}"
PREFIX="$DEPS/prefix"
STAMP="$PREFIX/.complete-v1"

say()  { printf '[setup] %s\n' "$*"; }
fail() { printf '[setup] ERROR: %s\n' "$*" >&2; exit 1; }

SYSTEM_PKGS=(
  build-essential cmake ninja-build pkg-config ccache binutils
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libstb-dev libgtest-dev libgmock-dev libbenchmark-dev
  python3-dev python3-pytest xvfb
  fonts-roboto-unhinted fonts-dejavu-core fonts-liberation2 fonts-jetbrains-mono fonts-noto-cjk
  clang-14 libclang-rt-14-dev locales
)
SID_PKGS=(liblexbor-dev liblexbor3 libyoga-dev libnanovg-dev pybind11-dev fonts-ibm-plex)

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

if [[ ! -f $STAMP ]]; then
  uri=$(mirror_uri)
  [[ -n $uri ]] || fail "no Debian mirror found in the apt sources"
  APT="$DEPS/apt"
  mkdir -p "$APT/etc" "$APT/lists/partial" "$APT/cache/archives/partial" "$DEPS/debs"
  echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri sid main" > "$APT/etc/sources.list"
  AO=(-o "Dir::Etc::SourceList=$APT/etc/sources.list" -o Dir::Etc::SourceParts=/dev/null
      -o "Dir::State::Lists=$APT/lists" -o Dir::State::Status=/dev/null
      -o "Dir::Cache=$APT/cache" -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
  say "fetching from unstable: ${SID_PKGS[*]}"
  apt-get -q "${AO[@]}" update >/dev/null || fail "apt-get update of the unstable index failed"
  (cd "$DEPS/debs" && rm -f ./*.deb && apt-get -q "${AO[@]}" download "${SID_PKGS[@]}" >/dev/null) \
    || fail "apt-get download failed for: ${SID_PKGS[*]}"
  rm -rf "$PREFIX"; mkdir -p "$PREFIX"
  for d in "$DEPS"/debs/*.deb; do dpkg -x "$d" "$PREFIX" || fail "cannot unpack $d"; done
  for d in "$DEPS"/debs/*.deb; do dpkg-deb -f "$d" Package Version | paste -sd' ' >> "$PREFIX/.versions"; done

  LIB="$PREFIX/usr/lib/x86_64-linux-gnu"
  # NanoVG from unstable was built against glibc 2.38, which renamed strtol.
  [[ -f $LIB/libnanovg.a ]] || fail "libnanovg.a missing from libnanovg-dev"
  objcopy --redefine-sym __isoc23_strtol=strtol "$LIB/libnanovg.a" "$LIB/libnanovg-fixed.a" \
    || fail "objcopy of libnanovg.a failed"
  # Keep lexbor's archive untouched; the build derives its own copy from it.
  [[ -f $LIB/liblexbor_static.a || -f $LIB/liblexbor.a ]] || fail "lexbor static archive missing"
  touch "$STAMP"
fi

# --- report -------------------------------------------------------------------
say "prefix: $PREFIX"
while read -r line; do say "  $line"; done < "$PREFIX/.versions"
say "  $(cmake --version | head -1)"
say "  $(g++ --version | head -1)"
say "  sdl2 $(pkg-config --modversion sdl2)"
say "  python $(/usr/bin/python3 -c 'import sys; print(sys.version.split()[0])')"
