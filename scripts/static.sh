#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# static.sh ARCH [--build]: the three programs linked as static PIEs against musl, for the
# Debian architecture ARCH, by Debian's compiler for it and Debian's musl-dev of ARCH, unpacked
# beside the packages that scripts/archive.sh keeps (no root needed, nothing installed for it);
# in build/static/ARCH. Then the rows against them, under qemu-user for another architecture
# than this machine's, and the tarball build/static/conbits-VERSION-TARGET.tar.gz, TARGET being
# musl's name for the architecture: a prefix (bin/, share/man/man1/, share/doc/conbits/) under
# one folder, and build/static/SHA256SUMS for every tarball there. The tarball's bytes hang on
# the commit alone: its files' times are the commit's, their owner root, their order by name.
# With --build, the build alone.
#   bash scripts/static.sh armhf
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: scripts/static.sh ARCH [--build]" >&2; exit 2; }
export ARCH=$1
native=$(dpkg --print-architecture)
if [ "$ARCH" = "$native" ]; then bash scripts/deps.sh test; else bash scripts/deps.sh cross; fi

. scripts/archive.sh
architecture "$ARCH" || { echo "static.sh: not an architecture of scripts/architectures: $ARCH" >&2; exit 2; }
build=build/static/$ARCH
# musl-dev and musl of ARCH, as dpkg would lay them out, without their debug sections, which the
# programs would not carry anyway: trixie's riscv64 musl has debug relocations that bookworm's
# linker cannot read.
gnu=$(dpkg-architecture -f -a"$ARCH" -qDEB_HOST_GNU_TYPE 2>/dev/null)
# shellcheck disable=SC2154 # keep, release, musl: set by archive.sh
export CONBITS_MUSL_ROOT=$keep/musl/$release-$ARCH
if [ ! -e "$CONBITS_MUSL_ROOT/.ready" ]; then
	rm -rf "$CONBITS_MUSL_ROOT" && mkdir -p "$CONBITS_MUSL_ROOT"
	mapfile -t debs < <(fetch "$release" "$ARCH" musl-dev musl)
	unpack "$CONBITS_MUSL_ROOT" "${debs[@]}"
	find "$CONBITS_MUSL_ROOT/usr/lib" -name '*.[oa]' -exec "$gnu-objcopy" --strip-debug {} \;
	touch "$CONBITS_MUSL_ROOT/.ready"
fi
cmake --preset static >/dev/null
cmake --build --preset static
[ "${2:-}" != --build ] || exit 0
ctest --preset static

version=$(sed -n 's/^  VERSION //p' CMakeLists.txt) && name=conbits-$version-$musl
stage=$build/$name && rm -rf "$stage" && mkdir -p "$stage/bin" "$stage/share/man/man1" "$stage/share/doc/conbits"
for p in powlog greeter echoback; do
	"$gnu-strip" -o "$stage/bin/$p" "$build/$p/$p" && cp "$p/$p.1" "$stage/share/man/man1/"
done
cp README.md LICENSE "$stage/share/doc/conbits/"
epoch=$(git log -1 --format=%ct 2>/dev/null || stat -c %Y CMakeLists.txt)
tar -C "$build" --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner --mode=u+w,go-w,a+rX \
	--format=gnu -c "$name" | gzip -9n >"build/static/$name.tar.gz"
(cd build/static && sha256sum conbits-*.tar.gz >SHA256SUMS)
echo "build/static/$name.tar.gz"
