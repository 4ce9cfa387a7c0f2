/* SPDX-License-Identifier: ISC */
/* seccomp_probe: whether the kernel takes a seccomp filter from a program built as the
 * programs are. It loads one that allows every call; exits 0 if it loaded, else says why and
 * exits 1: qemu-user refuses filters, and a kernel may be built without them. */
#include <errno.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <stdio.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

int main(void)
{
	struct sock_filter allow = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
	const struct sock_fprog all = {1, &allow};
	if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
	    syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &all) == 0)
		return 0;
	printf("a seccomp filter does not load here: %s\n", strerror(errno));
	return 1;
}
