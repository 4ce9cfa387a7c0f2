#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# kernel.sh ARCH: the rows under Debian's own kernel for ARCH, booted by qemu-system, where the
# seccomp filter that qemu-user refuses is real: the cross build (with STATIC=1, the static one)
# packed into an initramfs with the kernel and the guest's tools from Debian's archive. Fails if
# a row fails or the guest does not finish within CONBITS_KERNEL_MINUTES (60).
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 1 ] || { echo "usage: scripts/kernel.sh ARCH" >&2; exit 2; }
arch=$1 && export ARCH=$1

. scripts/archive.sh
architecture "$arch" || { echo "kernel.sh: no kernel for the architecture: $arch" >&2; exit 2; }
# The guest's tools, of ARCH: a shell, the tools the rows run, and busybox for the rest.
tools=(bash-static busybox-static coreutils sed grep mawk diffutils findutils util-linux bsdutils strace bc libc-bin libc6)

bash scripts/deps.sh kernel cross
if [ -n "${STATIC:-}" ]; then
	bash scripts/static.sh "$arch" --build && build=build/static/$arch
else
	build=build/$arch && { [ -f "$build/build.ninja" ] || cmake --preset cross >/dev/null; } && cmake --build "$build"
fi

# The kernel: the package that the flavour's metapackage depends on, the image inside it.
image=$(apt_for "$release" "$karch" apt-cache depends "$kernel" | sed -n 's/^  Depends: \(linux-image-[0-9].*\)/\1/p' | head -n 1)
root=$build/kernel/root && rm -rf "$build/kernel" && mkdir -p "$root"/usr/{bin,sbin,lib,lib64} "$root/boot"
for d in bin sbin lib lib64; do ln -s "usr/$d" "$root/$d"; done
unpack "$root" "$(fetch "$release" "$karch" "$image")"
vmlinuz=$(ls "$root"/boot/vmlinu[xz]-* | head -n 1) && mv "$vmlinuz" "$build/kernel/vmlinuz" && rm -rf "${root:?}"/boot "$root"/lib/modules "$root"/usr/lib/modules
mapfile -t closed < <(closure "$release" "$arch" "${tools[@]}")
mapfile -t debs < <(fetch "$release" "$arch" "${closed[@]}")
unpack "$root" "${debs[@]}"
[ -e "$root/usr/bin/bash" ] || ln -s bash-static "$root/usr/bin/bash"
ln -sf busybox "$root/usr/bin/sh"

# The programs, the helpers, the rows and the README their sessions come from.
mkdir -p "$root/conbits/bin" "$root/conbits/tests" && cp README.md "$root/conbits/"
cp "$build"/{powlog/powlog,greeter/greeter,echoback/echoback,tests/{io_probe,on_fd,seccomp_probe,libthread_preload.so}} "$root/conbits/bin/"
[ ! -e "$build/tests/echoback_threaded" ] || cp "$build/tests/echoback_threaded" "$root/conbits/bin/"
cp tests/rows.sh tests/{powlog,greeter,echoback,readme}.rows "$root/conbits/tests/" && cp tests/guest-init "$root/init"
(cd "$root" && find . | cpio -o -H newc --quiet | gzip -1) >"$build/kernel/initrd"

# Booted, its console read until it says it is done; a guard against a guest that hangs.
log=$build/kernel/console.log
qemu-system-"$qemu_system" ${options//:/ } -m 1024 -nographic -no-reboot -nic none -kernel "$build/kernel/vmlinuz" \
	-initrd "$build/kernel/initrd" -append "console=$console quiet panic=-1" </dev/null >"$log" 2>&1 &
pid=$!
end=$((SECONDS + 60 * ${CONBITS_KERNEL_MINUTES:-60}))
until grep -aq '^conbits-kernel: done' "$log" || ! kill -0 $pid 2>/dev/null; do
	[ $SECONDS -lt $end ] || { echo "kernel.sh: the $arch guest did not finish in ${CONBITS_KERNEL_MINUTES:-60} minutes" >&2; break; }
	sleep 1
done
kill $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
# From the guest's first line on; the firmware's terminal codes may lead it on the same line.
tr -d '\r' <"$log" | sed -n '/conbits-kernel: /,$p' | sed '1s/.*conbits-kernel: /conbits-kernel: /'
grep -aq '^conbits-kernel: done 0' "$log" || { echo "kernel.sh: $arch failed; its console: $log" >&2; exit 1; }
