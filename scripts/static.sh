#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# static.sh [ARCH] [--build|--pack]: static PIEs against Debian's musl-dev of ARCH (this
# machine's if none), unpacked, not installed, in build/static/ARCH; the rows against them
# (--build stops before them, --pack leaves them out), and build/static/conbits-VERSION-TARGET
# .tar.gz with SHA256SUMS beside it, its bytes hanging on the commit alone.
set -euo pipefail
cd "$(dirname "$0")/.."
export ARCH=${1:-$(dpkg --print-architecture)}
if [ "$ARCH" = "$(dpkg --print-architecture)" ]; then bash scripts/deps.sh test; else bash scripts/deps.sh cross; fi

. scripts/archive.sh
architecture "$ARCH" || { echo "static.sh: not an architecture of scripts/architectures: $ARCH" >&2; exit 2; }
build=build/static/$ARCH
# Without the debug sections: trixie's riscv64 musl has relocations bookworm's linker cannot read.
# shellcheck disable=SC2154 # keep, gnu, release, musl: set by archive.sh
export CONBITS_MUSL_ROOT=$keep/musl/$release-$ARCH
if [ ! -e "$CONBITS_MUSL_ROOT/.ready" ]; then
	rm -rf "$CONBITS_MUSL_ROOT" && mkdir -p "$CONBITS_MUSL_ROOT"
	mapfile -t debs < <(fetch "$release" "$ARCH" musl-dev musl)
	unpack "$CONBITS_MUSL_ROOT" "${debs[@]}"
	find "$CONBITS_MUSL_ROOT/usr/lib" -name '*.[oa]' -exec "$gnu-objcopy" --strip-debug {} \;
	touch "$CONBITS_MUSL_ROOT/.ready"
fi
{ [ -f "$build/build.ninja" ] || cmake --preset static >/dev/null; } && cmake --build "$build"
[ "${2:-}" != --build ] || exit 0
[ "${2:-}" = --pack ] || ctest --test-dir "$build" -j"$(nproc)" --output-on-failure --no-tests=error -V

# A prefix under one folder, its files' times the commit's, their owner root, their order by name.
name=conbits-$(sed -n 's/^  VERSION //p' CMakeLists.txt)-$musl && stage=$build/$name
rm -rf "$stage" && mkdir -p "$stage/bin" "$stage/share/man/man1" "$stage/share/doc/conbits"
for p in powlog greeter echoback; do
	"$gnu-strip" -o "$stage/bin/$p" "$build/$p/$p" && cp "$p/$p.1" "$stage/share/man/man1/"
done
cp README.md LICENSE "$stage/share/doc/conbits/"
epoch=$(git log -1 --format=%ct 2>/dev/null || stat -c %Y CMakeLists.txt)
tar -C "$build" --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner --mode=u+w,go-w,a+rX \
	--format=gnu -c "$name" | gzip -9n >"build/static/$name.tar.gz"
(cd build/static && sha256sum conbits-*.tar.gz >SHA256SUMS)
echo "build/static/$name.tar.gz"
