# SPDX-License-Identifier: ISC
# Cross build for the Debian architecture CONBITS_ARCH with Debian's cross compilers, named in
# scripts/architectures; what is built runs under qemu-user, on the cross libraries beside them.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CONBITS_ARCH)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../scripts/architectures row REGEX "^${CONBITS_ARCH} ")
if(NOT CONBITS_ARCH OR NOT row)
  message(FATAL_ERROR "not an architecture of scripts/architectures: '${CONBITS_ARCH}' (make test-cross ARCH=armhf)")
endif()
string(REGEX MATCHALL "[^ ]+" row "${row}")
list(GET row 1 gnu)
list(GET row 4 qemu)
set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${gnu})
set(CMAKE_C_COMPILER ${gnu}-gcc)
set(CMAKE_CXX_COMPILER ${gnu}-g++)
# The libraries come from the cross folder even where the target's libc6 is installed too:
# the loader would otherwise take the C library that ld.so.cache names, of another build than
# its own, and programs hang.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${qemu} -L /usr/${gnu} -E LD_LIBRARY_PATH=/usr/${gnu}/lib)
# Libraries for the target only; headers and CMake packages that are the same on every
# architecture (libdivide's) may come from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${gnu})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
