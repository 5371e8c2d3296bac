#!/usr/bin/env bash
# Prepares LinuxCNC's standalone G-code interpreter rs274 in a folder of its
# own, without installing it: the Debian packages are fetched with
# `apt-get download` and unpacked with `dpkg -x`, together with the few
# shared libraries it needs that the machine lacks.
#
#   tools/rs274.sh DIR      prepares DIR/rs274 (a wrapper that runs the
#                           interpreter with its libraries); does nothing
#                           when it is there and runs already
#
# Exit status: 0 ready; 77 the packages cannot be downloaded here (no package
# source reachable): the caller skips its check; 1 anything else.
set -uo pipefail

dir=${1:?usage: tools/rs274.sh DIR}
mkdir -p "$dir" || exit 1
dir=$(cd "$dir" && pwd)
wrapper="$dir/rs274"
root="$dir/root"

# The interpreter runs when it reads a one-line program without complaint.
# (It keeps the tool table it loaded in a file in its home folder: the probe
# keeps its own, away from the tables of interpreters running elsewhere.)
works() {
  [ -x "$wrapper" ] || return 1
  printf 'G0 X1\nM2\n' >"$dir/probe.ngc"
  : >"$dir/probe.tbl"
  HOME="$dir" "$wrapper" -g -t "$dir/probe.tbl" "$dir/probe.ngc" "$dir/probe.out" </dev/null >/dev/null 2>&1 &&
    grep -q STRAIGHT_TRAVERSE "$dir/probe.out"
}
if works; then exit 0; fi

# The shared libraries the interpreter may lack on a machine without
# LinuxCNC, and the Debian (bookworm) package of each.
declare -A pkgOf=(
  [libboost_python311.so.1.74.0]=libboost-python1.74.0
  [libpython3.11.so.1.0]=libpython3.11
  [libedit.so.2]=libedit2
  [libtirpc.so.3]=libtirpc3
  [libexpat.so.1]=libexpat1
  [libbsd.so.0]=libbsd0
  [libmd.so.0]=libmd0
  [libz.so.1]=zlib1g
  [libtinfo.so.6]=libtinfo6
  [libgssapi_krb5.so.2]=libgssapi-krb5-2
  [libkrb5.so.3]=libkrb5-3
  [libk5crypto.so.3]=libk5crypto3
  [libkrb5support.so.0]=libkrb5support0
  [libcom_err.so.2]=libcom-err2
  [libkeyutils.so.1]=libkeyutils1
)

updated=0
# Downloads and unpacks one package into the folder. 77 when it cannot be
# downloaded (after one refresh of the package lists where that is allowed).
fetch() {
  local pkg=$1
  local deb
  mkdir -p "$dir/debs"
  for attempt in 1 2; do
    (cd "$dir/debs" && apt-get download -qq "$pkg" >/dev/null 2>&1)
    deb=$(ls "$dir/debs/${pkg}"_*.deb 2>/dev/null | head -n1)
    [ -n "$deb" ] && break
    if [ "$updated" = 0 ] && [ "$(id -u)" = 0 ]; then
      apt-get update -qq >/dev/null 2>&1
      updated=1
    else
      echo "rs274.sh: cannot download the Debian package $pkg" >&2
      return 77
    fi
  done
  [ -n "$deb" ] || { echo "rs274.sh: cannot download the Debian package $pkg" >&2; return 77; }
  dpkg -x "$deb" "$root" || return 1
}

command -v apt-get >/dev/null && command -v dpkg >/dev/null || {
  echo "rs274.sh: apt-get and dpkg are needed to fetch the interpreter" >&2
  exit 77
}

fetch linuxcnc-uspace || exit $?
bin="$root/usr/bin/rs274"
[ -x "$bin" ] || { echo "rs274.sh: no rs274 in the package" >&2; exit 1; }
libpath="$root/usr/lib:$root/usr/lib/x86_64-linux-gnu:$root/lib/x86_64-linux-gnu"

# Unpack the libraries that the loader does not find, until none is missing.
for round in 1 2 3 4; do
  missing=$(LD_LIBRARY_PATH="$libpath" ldd "$bin" 2>/dev/null | awk '/not found/ {print $1}' | sort -u)
  [ -z "$missing" ] && break
  for lib in $missing; do
    pkg=${pkgOf[$lib]:-}
    [ -n "$pkg" ] || { echo "rs274.sh: no package known for $lib" >&2; exit 1; }
    fetch "$pkg" || exit $?
  done
done

cat >"$wrapper" <<EOF
#!/bin/sh
# rs274 with the libraries unpacked beside it (made by tools/rs274.sh).
LD_LIBRARY_PATH="$libpath\${LD_LIBRARY_PATH:+:\$LD_LIBRARY_PATH}" exec "$bin" "\$@"
EOF
chmod +x "$wrapper"
works || { echo "rs274.sh: the interpreter does not run" >&2; exit 1; }
exit 0
