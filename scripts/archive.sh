# SPDX-License-Identifier: ISC
# Sourced: packages of any Debian release and architecture, fetched from Debian's archive with a
# private apt state, so that nothing on this machine changes and no root is needed. What is
# fetched is kept in CONBITS_DEBS (/var/tmp/conbits-debs): a second run needs no network.
# shellcheck shell=bash
keep=${CONBITS_DEBS:-/var/tmp/conbits-debs}
apt_for() { # RELEASE ARCH APT-COMMAND...: apt with a private state, that release and architecture alone
	local state=$keep/apt/$1-$2
	if [ ! -d "$state/lists" ]; then
		mkdir -p "$state/lists/partial" "$state/archives/partial" && : >"$state/status"
		echo "deb [arch=$2] ${CONBITS_MIRROR:-http://deb.debian.org/debian} $1 main" >"$state/sources.list"
	fi
	"${@:3}" -q -o Dir::State="$state" -o Dir::State::Lists="$state/lists" -o Dir::State::status="$state/status" \
		-o Dir::Cache="$state" -o Dir::Cache::archives="$state/archives" -o Dir::Etc::SourceList="$state/sources.list" \
		-o Dir::Etc::SourceParts=/dev/null -o APT::Architecture="$2" -o APT::Architectures::="$2" -o Debug::NoLocking=1 -o APT::Sandbox::User=root
}
listed() { ls "$keep/apt/$1-$2/lists/"*_Packages >/dev/null 2>&1 || apt_for "$1" "$2" apt-get update >/dev/null; }
fetch() { # RELEASE ARCH PACKAGE...: each downloaded once into the kept folder; their files named
	local dir=$keep/debs/$1-$2 p && mkdir -p "$dir" && listed "$1" "$2"
	for p in "${@:3}"; do
		ls "$dir/${p}"_*.deb >/dev/null 2>&1 || (cd "$dir" && apt_for "$1" "$2" apt-get download "$p" >/dev/null)
		ls "$dir/${p}"_*.deb
	done
}
closure() { # RELEASE ARCH PACKAGE...: with what they need, recursively
	listed "$1" "$2" && apt_for "$1" "$2" apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts \
		--no-breaks --no-replaces --no-enhances "${@:3}" | grep -v '^[ <]' | sort -u
}
unpack() { # FOLDER DEB...: their files, as dpkg would lay them out, under FOLDER
	local deb && for deb in "${@:2}"; do dpkg-deb --fsys-tarfile "$deb" | tar -x --keep-directory-symlink -C "$1"; done
}
# ARCH's line of scripts/architectures, its fields set by name; false for another ARCH.
architecture() { # ARCH
	# shellcheck disable=SC2034 # read by those who source this
	read -r _ release musl karch kernel qemu options console < <(grep "^$1 " scripts/architectures) && [ -n "$release" ]
}
