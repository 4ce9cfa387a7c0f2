// SPDX-License-Identifier: ISC
// greeter: says hello through the io routines.

#include <err.h>
#include <errno.h>
#include <stdio.h>

#include <conbits/io.h>

char mystr[15] = "hello\n";

static char progname[] = "greeter";
// Standard error buffered whole: an error line, which err(3) writes in pieces, goes out in one
// write when the program exits, so that where two programs share a log neither cuts the other's.
static char error_line[256];

int main()
{
	// Messages begin with the program's own name, whatever name it was started under.
	program_invocation_short_name = progname;
	static_cast<void>(setvbuf(stderr, error_line, _IOFBF, sizeof error_line)); // else in pieces
	print_string(mystr);
	// Output that could not be written is a failure, not a success.
	if (fflush(stdout) != 0 || ferror(stdout) != 0)
		err(1, "write error");
	return 0;
}
