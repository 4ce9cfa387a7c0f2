// SPDX-License-Identifier: ISC
// powlog's division step against the hardware's, for divisors of each of the three forms, at
// the numerators where a reciprocal is most likely to be off by one. C headers alone, as the
// programs have, so that it builds against any C library.
#include <inttypes.h>
#include <stdio.h>

#include "divide.h"

static int failures = 0, seen[3] = {}, divisors = 0;

static uint64_t divide(uint64_t n, const divisor &d)
{
	using enum division_form;
	return d.form == shift ? divide<shift>(n, d.r)
	       : d.form == multiply ? divide<multiply>(n, d.r) : divide<multiply_add>(n, d.r);
}

static void check(uint64_t n, uint64_t b, const divisor &d)
{
	if (divide(n, d) != n / b && failures++ < 10)
		printf("%" PRIu64 " / %" PRIu64 ": got %" PRIu64 "\n", n, b, divide(n, d));
	// The 32-bit targets' high multiply, here against the 128-bit type where there is one.
	if (mulhi_parts(n, b) != mulhi(n, b) && failures++ < 10)
		printf("mulhi %" PRIu64 " %" PRIu64 ": got %" PRIu64 "\n", n, b, mulhi_parts(n, b));
}

static void check_divisor(uint64_t b)
{
	const divisor d = divisor_for(b);
	seen[static_cast<int>(d.form)]++;
	divisors++;
	const uint64_t edges[] = {0, b - 1, b, UINT64_MAX};
	for (uint64_t n : edges)
		check(n, b, d);
	for (uint64_t p = b; p <= UINT64_MAX / b; p *= b) {
		check(p * b - 1, b, d);
		check(p * b, b, d);
	}
}

int main()
{
	const uint64_t large[] = {0xffffffff, 0x100000001, 0x7fffffffffffffff, 0x8000000000000000,
				  0x8000000000000001, UINT64_MAX};
	for (uint64_t b : large)
		check_divisor(b);
	for (uint64_t b = 3; b <= 65536; b++)
		check_divisor(b);
	for (int k = 17; k < 63; k++)
		check_divisor(uint64_t{1} << k);
	printf("%d divisors: %d shifts, %d multiplies, %d with an add; %d failures\n", divisors,
	       seen[0], seen[1], seen[2], failures);
	return failures == 0 && seen[0] > 0 && seen[1] > 0 && seen[2] > 0 ? 0 : 1;
}
