#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# in-root.sh RELEASE COMMAND...: COMMAND in a fresh clone of HEAD, in a container over a Debian
# RELEASE root that has only the toolchain, as a newcomer's machine would (ARCH=NAME: a root of
# that architecture, run through qemu-user). The root is made once in CONBITS_ROOTS
# (/var/tmp/conbits-roots) and every run gets a throwaway overlay of it. Needs root. With
# CONBITS_USER=NAME, deps.sh's groups CONBITS_DEPS (test) come first, and COMMAND runs as NAME,
# from a clone under "~/a b/l'été/".
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: scripts/in-root.sh RELEASE COMMAND..." >&2; exit 2; }
release=$1 && shift
src=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
roots=${CONBITS_ROOTS:-/var/tmp/conbits-roots}
mirror=${CONBITS_MIRROR:-http://deb.debian.org/debian}
base=$roots/$release${ARCH:+-$ARCH}

# A foreign root's programs (debootstrap's too) run through binfmt_misc and qemu-user-static.
if [ -n "${ARCH:-}" ]; then
	bash "$src/scripts/deps.sh" root foreign
	mountpoint -q /proc/sys/fs/binfmt_misc || mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
	update-binfmts --enable >/dev/null 2>&1 || true
fi
if [ ! -d "$base" ]; then
	bash "$src/scripts/deps.sh" root
	mkdir -p "$roots" && rm -rf "$base.new"
	debootstrap ${ARCH:+--arch="$ARCH"} --variant=minbase --include=g++,cmake,ninja-build,make,git,ca-certificates \
		"$release" "$base.new" "$mirror" >"$base.log" 2>&1 ||
		{ echo "in-root.sh: debootstrap $release failed; see $base.log" >&2; exit 1; }
	# The mirror's unstable Release files may be past their Valid-Until date.
	[[ ! $release =~ ^(sid|unstable)$ ]] || echo 'Acquire::Check-Valid-Until "false";' >"$base.new/etc/apt/apt.conf.d/99conbits-valid-until"
	mv "$base.new" "$base"
fi
[ -z "${ARCH:-}" ] || chroot "$base" /bin/true || { echo "in-root.sh: this kernel runs no $ARCH program, even through qemu-user" >&2; exit 1; }

user=${CONBITS_USER:-} home=/root/conbits
[ -z "$user" ] || home="/home/$user/a b/l'été/conbits"
mkdir -p "$base.archives/partial" # downloaded packages are kept between runs
systemd-nspawn -q --volatile=overlay --keep-unit --register=no -M "conbits-$$" -D "$base" --bind-ro="$src:/mnt/conbits" \
	--bind="$base.archives:/var/cache/apt/archives" --resolv-conf=copy-host --setenv=TERM="${TERM:-dumb}" ${CI:+--setenv=CI="$CI"} \
	--setenv=HOME=/root --setenv=PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
	/bin/bash -c 'set -e
		git clone -q /mnt/conbits "$1" && cd "$1"
		if [ -n "$0" ]; then
			useradd -m "$0" 2>/dev/null || true
			chown -R "$0:" "/home/$0" && bash scripts/deps.sh $2
			shift 2 && exec runuser -u "$0" -- env HOME="/home/$0" "$@"
		fi
		shift 2 && exec "$@"' "$user" "$home" "${CONBITS_DEPS:-test}" "$@"
