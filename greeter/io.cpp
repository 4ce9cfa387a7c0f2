// SPDX-License-Identifier: ISC
#include "io.h"

#include <ctype.h>
#include <errno.h>
#include <inttypes.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>

static constexpr char int_format[] = "%i";
static constexpr char str_format[] = "%s";
// The digits alone, read wider than the cell so that a number outside int32_t is seen and
// refused: scanf's result is undefined for a number its conversion cannot hold.
static constexpr char wide_int_format[] = "%" SCNi64;

int print_string(const char *text)
{
	// printf counts in int: past INT_MAX one C library pads the text, another drops it.
	const size_t length = strlen(text);
	if (length <= INT_MAX)
		return printf(str_format, text);
	if (fwrite(text, 1, length, stdout) == length)
		errno = EOVERFLOW;
	return -1;
}

int print_nl(void)
{
	return putchar('\n');
}

int print_int(int32_t value)
{
	return printf(int_format, value);
}

// The blanks, the sign and the first digit are taken here, and scanf is given a number that
// begins with a digit: where it finds none a C library's scanf may say EINVAL, over the error of
// the read that failed there or where nothing was to be said.
int read_int(int32_t *cell)
{
	int c = getchar();
	while (c != EOF && isspace(c) != 0)
		c = getchar();
	const int sign = c == '-' || c == '+' ? c : 0;
	if (sign != 0)
		c = getchar();
	if (c == EOF) // a sign at the end of input is no number; a failed read is a failure
		return sign != 0 && feof(stdin) != 0 ? 0 : EOF;
	if (ungetc(c, stdin) == EOF || isdigit(c) == 0) // c is left for the next read, or for scanf
		return 0;
	int64_t wide = 0;
	// scanf converts the digits it has even when a read then fails: a number cut short by a
	// failed read is no number. An error the caller left set cannot be told apart, and stays.
	const bool failed_before = ferror(stdin) != 0;
	const int caller_errno = errno;
	errno = 0;
	const int result = scanf(wide_int_format, &wide);
	// Past int64_t glibc's scanf gives the nearest limit and musl's wraps, up to 2^64; both say
	// ERANGE beyond. A magnitude read as negative has wrapped.
	const bool too_wide = errno == ERANGE || wide < 0;
	if (errno == 0)
		errno = caller_errno;
	if (!failed_before && ferror(stdin) != 0)
		return EOF;
	if (result != 1)
		return result;
	const bool negative = sign == '-';
	if (too_wide || wide > int64_t{INT32_MAX} + (negative ? 1 : 0)) {
		errno = ERANGE;
		return 0;
	}
	if (negative)
		wide = -wide;
	*cell = static_cast<int32_t>(wide);
	return 1;
}
