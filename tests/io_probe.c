/* SPDX-License-Identifier: ISC */
/* io_probe WHAT [ARG]: calls an io routine on the real standard streams, then writes " => "
 * and what it returned; io_probe strerror NAME writes the C library's text for the error NAME,
 * as the programs built beside it say it, and io_probe libc glibc's version, if it is glibc. Valid C and C++, for the consumers of either. */
#include <conbits/io.h>
#include <errno.h>
#include <stdint.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* The errors the rows name, by their names: their numbers differ from one architecture to
 * another, and their texts from one C library to another. */
static const struct {
	const char *name;
	int number;
} errors[] = {{"EAGAIN", EAGAIN}, {"EINVAL", EINVAL}, {"ERANGE", ERANGE}, {"EIO", EIO}, {"EISDIR", EISDIR},
	      {"ENOMEM", ENOMEM}, {"ENOTCONN", ENOTCONN}, {"EOVERFLOW", EOVERFLOW}};
static const size_t known = sizeof errors / sizeof errors[0];

static const char *error_name(int number)
{
	for (size_t i = 0; i < known; i++)
		if (errors[i].number == number)
			return errors[i].name;
	return "another error";
}

int main(int argc, char *argv[])
{
	const char *what = argc > 1 ? argv[1] : "", *arg = argc > 2 ? argv[2] : "";
	for (size_t i = 0; strcmp(what, "strerror") == 0 && i < known; i++)
		if (strcmp(errors[i].name, arg) == 0)
			puts(strerror(errors[i].number));
	if (strcmp(what, "libc") == 0) { /* glibc's name and version; nothing for another */
		static char text[64];
		puts(confstr(_CS_GNU_LIBC_VERSION, text, sizeof text) > 0 ? text : "");
	}
	if (strcmp(what, "string") == 0)
		printf(" => %d", print_string(arg));
	if (strcmp(what, "int") == 0)
		printf(" => %d", print_int((int32_t)strtol(arg, NULL, 10)));
	if (strcmp(what, "nl") == 0)
		printf(" => %d", print_nl());
	if (strcmp(what, "errno") == 0) { /* read_int leaves the caller's errno, unless it says more */
		int32_t cell = 0;
		errno = EDOM;
		const int result = read_int(&cell), error = errno;
		printf(" => %d %s", result, error == EDOM ? "EDOM kept" : error_name(error));
	}
	if (strcmp(what, "long") == 0) { /* a text of ARG x's; status 1 if none can be had */
		const size_t length = (size_t)strtoull(arg, NULL, 10);
		char *text = length < SIZE_MAX ? (char *)malloc(length + 1) : NULL;
		if (text == NULL)
			return 1;
		memset(text, 'x', length);
		text[length] = '\0';
		errno = 0;
		const int result = print_string(text), error = errno;
		printf(" => %d %s ferror %d", result, result < 0 ? error_name(error) : "", ferror(stdout));
		free(text);
	}
	if (strcmp(what, "mixed") == 0) /* one buffer, shared with printf */
		print_string("a"), print_nl(), printf("b"), print_int(3), printf("c"), print_nl();
	/* read: result:cell for each call, into a cell holding 99, with ! for a number out of range
	 * or a read's error by name, up to the end or what is not a number; on EAGAIN it waits (a
	 * minute at most) and calls again, without clearerr. Then what is left unread. */
	for (int again = strcmp(what, "read") == 0; again;) {
		int32_t cell = 99;
		errno = 0;
		const int result = read_int(&cell), error = errno;
		printf("%d:%d%s ", result, cell,
		       error == ERANGE ? "!" : result == EOF && error != 0 ? error_name(error) : "");
		struct pollfd more = {0, POLLIN, 0};
		const int waited = error == EAGAIN ? poll(&more, 1, 60000) : -1;
		if (waited == 0)
			printf("(a minute without input) ");
		again = result == 1 || error == ERANGE || waited == 1;
		for (int c = again ? EOF : getchar(); c != EOF; c = getchar())
			putchar(c);
	}
	return 0;
}
