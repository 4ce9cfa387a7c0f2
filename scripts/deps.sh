#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# deps.sh [-n] GROUP...: makes sure this machine has what GROUP needs (the groups are below:
# build, test, and one a capability). With apt, apt reads debian/control's Build-Depends and
# installs what is missing, as root or through sudo; -n only names it. Without apt, it looks
# for the commands that build and test need, and stops in one line if one is missing.
set -euo pipefail
cd "${0%/*}/.."
dry=
[ "${1-}" != -n ] || { dry=1 && shift; }

# Without apt: the commands and the header that build and test need, each named by what it is.
without_apt() {
	local missing=() absent=() tool group
	for group; do case $group in build | test) ;; package | cross | musl | lint | packaging | clang | kernel | root | foreign)
		echo "deps.sh: $group needs Debian's apt and dpkg" >&2 && exit 1 ;; *) echo "deps.sh: unknown group: $group" >&2 && exit 1 ;; esac; done
	for tool in "a C compiler:cc" "a C++20 compiler:c++" CMake:cmake Ninja:ninja make:make; do
		command -v "${tool#*:}" >/dev/null || missing+=("${tool%:*} (${tool#*:})")
	done
	echo '#include <libdivide.h>' | c++ -E -x c++ - >/dev/null 2>&1 || missing+=("libdivide's header")
	[ ${#missing[@]} -eq 0 ] || { printf -v tool ', %s' "${missing[@]}" && echo "deps.sh: missing, and needed here: ${tool#, }" >&2 && exit 1; }
	for tool in bc valgrind strace man groff pkg-config; do command -v $tool >/dev/null || absent+=("$tool"); done
	case " $* " in *" test "*) [ ${#absent[@]} -eq 0 ] || echo "deps.sh: not here, so the rows that use them will skip: ${absent[*]}" >&2 ;; esac
	exit 0
}
command -v apt-get >/dev/null && command -v dpkg >/dev/null || without_apt "$@"

# Build-Depends as it stands, less debhelper, which only a package build needs.
build_depends() {
	sed -n '/^Build-Depends:/,/^[^ ]/{ /^ /p; }' debian/control | grep -v '^ *debhelper-compat' | tr -d '\n' | sed 's/, *$//'
}
# The build alone leaves out what only the tests need (the nocheck profile); ;;& reads on.
profiles='' wanted=() && [ "$*" != build ] || profiles=nocheck
for group; do
	case $group in
	build | test | package | packaging | cross | musl | lint | clang) wanted+=("$(build_depends)" g++ gcc make) ;;&
	build | test) ;;
	package | packaging) wanted+=("debhelper-compat (= 13)" dpkg-dev build-essential) ;;&
	packaging) wanted+=(lintian autopkgtest reprotest faketime disorderfs locales-all git) ;;
	package) ;;
	cross) # the compilers for ARCH, but for this machine's own
		. scripts/archive.sh && architecture "${ARCH:-arm64}" || { echo "deps.sh: not a Debian architecture: ${ARCH:-}" >&2; exit 1; }
		[ "${ARCH:-arm64}" = "$(dpkg --print-architecture)" ] || wanted+=("g++-${gnu//_/-}" "gcc-${gnu//_/-}")
		wanted+=(qemu-user) ;;
	musl) wanted+=(musl-dev linux-libc-dev) ;;
	lint) wanted+=(clang-tidy cppcheck shellcheck) ;;
	clang) wanted+=(clang) ;;
	kernel) wanted+=(qemu-system-x86 qemu-system-arm qemu-system-ppc qemu-system-mips qemu-system-misc opensbi cpio) ;;
	root) wanted+=(debootstrap git systemd-container) ;;
	foreign) wanted+=(qemu-user-static binfmt-support) ;;
	*) echo "deps.sh: unknown group: $group" >&2 && exit 1 ;;
	esac
done
[ ${#wanted[@]} -gt 0 ] || exit 0
deps=$(printf '%s, ' "${wanted[@]}") && deps=${deps%, }
satisfy=(satisfy --no-install-recommends ${profiles:+-P "$profiles"} "$deps")

# What apt would install: nothing, and nothing more is done; or, where it cannot tell (its
# lists are missing or old), all that the groups ask for, once its lists are new.
names="what $* need" && sim=$(apt-get -s -q -o Debug::NoLocking=1 "${satisfy[@]}" 2>/dev/null) &&
	names=$(sed -n 's/^Inst \([^ ]*\).*/\1/p' <<<"$sim" | tr '\n' ' ') && [ -z "$names" ] && exit 0
[ -z "$dry" ] || { echo "${names% }" && exit 0; }

cannot() { echo "deps.sh: $1; as root, run: apt-get update && apt-get ${satisfy[*]@Q}" >&2 && exit 1; }
# sudo only for one who may use it (its group, or no password needed), and asked once.
sudo=() && [ "$(id -u)" -eq 0 ] || sudo=(sudo)
[ -z "${sudo[*]}" ] || { command -v sudo >/dev/null && { id -nG | grep -qwE 'sudo|admin|wheel' || sudo -n true 2>/dev/null; }; } ||
	cannot "missing Debian packages"
echo "deps.sh: installing ${names% }" >&2
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive sh -c 'apt-get update -q && apt-get -y -q "$@"' \
	apt "${satisfy[@]}" || cannot "could not install"
