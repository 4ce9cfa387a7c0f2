#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# install.sh [--uninstall] BUILD PREFIX: cmake --install, whose BUILD/install_manifest.txt lists
# the files; the folders that the install made are added to it, each ending in /. --uninstall
# removes the files, then those folders where they are left empty: what was there before stays.
set -euo pipefail
undo= && [ "$1" != --uninstall ] || { undo=1 && shift; }
build=$1 prefix=$(realpath -m "$2") manifest=$1/install_manifest.txt
if [ -z "$undo" ]; then
	# An earlier install's folders stay its own, read before a stage's install rewrites the manifest.
	made=$({ grep '/$' "$manifest" 2>/dev/null || :; } | while read -r d; do case $d in "$prefix"/*) [ ! -d "$d" ] || echo "$d" ;; esac; done)
	stage=$(mktemp -d) && trap 'rm -rf "$stage"' EXIT
	DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null # which folders are new
	made=$({ printf '%s' "${made:+$made$'\n'}"; (cd "$stage$prefix" && find . -mindepth 1 -type d) | while read -r d; do d=$prefix/${d#./}; [ -e "$d" ] || [ -L "$d" ] || echo "$d/"; done
		[ -e "$prefix" ] || echo "$prefix/"; } | sort -u)
	cmake --install "$build" --prefix "$prefix"
	printf '%s' "${made:+$'\n'$made}" >>"$manifest"
	exit
fi
[ -f "$manifest" ] || { echo "install.sh: no $manifest: nothing was installed from $build" >&2 && exit 1; }
last=$(sed -n 's|/[^/]*/powlog$||p' "$manifest")
[ "$last" = "$prefix" ] || { echo "install.sh: the last install from $build was into $last, not $prefix" >&2 && exit 1; }
removed=0
while read -r f || [ -n "$f" ]; do # CMake ends the last line with no newline
	case $f in */) ;; *) if [ -e "$f" ] || [ -L "$f" ]; then rm -f "$f" && removed=1; fi ;; esac
done <"$manifest"
[ $removed = 1 ] || echo "install.sh: nothing to undo: no file of the last install from $build is in $prefix" >&2
# Deepest first, so that a folder is empty by the time its parent's turn comes; a link stays.
{ grep '/$' "$manifest" || :; } | sort -r | while read -r d; do [ -L "${d%/}" ] || rmdir "$d" 2>/dev/null || true; done
