# SPDX-License-Identifier: ISC
# Sourced: Debian's packages of any release and architecture, through apt with a state of its
# own, so that nothing on this machine changes and no root is needed; and the table of
# architectures. What is fetched stays in CONBITS_DEBS (/var/tmp/conbits-debs).
# shellcheck shell=bash
keep=${CONBITS_DEBS:-/var/tmp/conbits-debs}
apt_state() { # FOLDER ARCH...: apt's state, cache and FOLDER/sources.list there, read through APT_CONFIG=FOLDER/apt.conf
	mkdir -p "$1/lists/partial" "$1/archives/partial" && touch "$1/status" && local a && {
		printf '%s "%s";\n' Dir::State "$1" Dir::State::status "$1/status" Dir::Cache "$1" Dir::Etc::SourceList \
			"$1/sources.list" Dir::Etc::SourceParts /dev/null Dir::Etc::Preferences /dev/null Dir::Etc::PreferencesParts \
			/dev/null APT::Architecture "$2" Debug::NoLocking 1 APT::Sandbox::User root
		for a in "${@:2}"; do printf 'APT::Architectures:: "%s";\n' "$a"; done
	} >"$1/apt.conf"
}
apt_for() { # RELEASE ARCH APT-COMMAND...: that release and architecture of Debian's archive alone
	local state=$keep/apt/$1-$2
	[ -e "$state/apt.conf" ] ||
		{ mkdir -p "$state" && echo "deb ${CONBITS_MIRROR:-http://deb.debian.org/debian} $1 main" >"$state/sources.list" && apt_state "$state" "$2"; }
	# One apt at a time in a state, for callers that run side by side.
	APT_CONFIG=$state/apt.conf flock "$state/apt.conf" sh -c \
		'ls "$0"/lists/*_Packages >/dev/null 2>&1 || apt-get -q update >/dev/null; exec "$@" -q' "$state" "${@:3}"
}
fetch() { # RELEASE ARCH PACKAGE...: each downloaded once into the kept folder; their files named
	local dir=$keep/debs/$1-$2 p && mkdir -p "$dir"
	for p in "${@:3}"; do
		ls "$dir/${p}"_*.deb >/dev/null 2>&1 || (cd "$dir" && apt_for "$1" "$2" apt-get download "$p" >/dev/null)
		ls "$dir/${p}"_*.deb
	done
}
closure() { # RELEASE ARCH PACKAGE...: with what they need, recursively
	apt_for "$1" "$2" apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts \
		--no-breaks --no-replaces --no-enhances "${@:3}" | grep -v '^[ <]' | sort -u
}
unpack() { # FOLDER DEB...: their files, as dpkg would lay them out, under FOLDER
	local deb && for deb in "${@:2}"; do dpkg-deb --fsys-tarfile "$deb" | tar -x --keep-directory-symlink -C "$1"; done
}
architecture() { # ARCH: its line of the table, each field set by name; false for another ARCH
	# shellcheck disable=SC2034 # read by those who source this
	read -r _ gnu release musl qemu karch kernel qemu_system options console < <(grep "^$1 " "${BASH_SOURCE[0]%/*}/architectures") &&
		[ -n "$release" ]
}
