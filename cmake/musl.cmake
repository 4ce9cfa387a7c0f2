# SPDX-License-Identifier: ISC
# Built against musl rather than glibc: Debian's musl-dev, through the gcc specs file it ships,
# which the C++ compiler takes as well (the programs use no C++ library). For this machine, or
# with CONBITS_ARCH for that Debian architecture through cross.cmake. musl has no kernel
# headers of its own: the seccomp filter's come from Debian's, and so does libdivide's header,
# from a folder that holds nothing else, so that glibc's headers never come before musl's.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CONBITS_ARCH)
if(CONBITS_ARCH)
  include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
  set(kernel_headers /usr/${GNU_TYPE}/include)
  set(asm ${kernel_headers}/asm)
else()
  set(CMAKE_C_COMPILER gcc)
  set(CMAKE_CXX_COMPILER g++)
  execute_process(COMMAND gcc -dumpmachine OUTPUT_VARIABLE GNU_TYPE OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND gcc -print-multiarch OUTPUT_VARIABLE multiarch OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(kernel_headers /usr/include)
  set(asm ${kernel_headers}/${multiarch}/asm)
  set(CMAKE_SYSTEM_NAME Linux) # another C library than this machine's: its programs run, others do not link
endif()
string(REPLACE "-gnu" "-musl" musl ${GNU_TYPE})
set(specs /usr/lib/${musl}/musl-gcc.specs)
if(NOT EXISTS ${specs})
  message(FATAL_ERROR "no ${specs}: musl-dev for this architecture is not installed")
endif()
set(headers ${CMAKE_BINARY_DIR}/musl-headers)
file(MAKE_DIRECTORY ${headers})
foreach(link linux asm-generic libdivide.h)
  file(CREATE_LINK ${kernel_headers}/${link} ${headers}/${link} SYMBOLIC)
endforeach()
file(CREATE_LINK ${asm} ${headers}/asm SYMBOLIC)
set(CMAKE_C_FLAGS_INIT "-specs ${specs} -idirafter ${headers}")
set(CMAKE_CXX_FLAGS_INIT "-specs ${specs} -idirafter ${headers}")
# g++ names libstdc++ on every link, glibc's build of it: kept only where something uses it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -Wl,--as-needed)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -Wl,--as-needed)
set(CMAKE_DISABLE_FIND_PACKAGE_libdivide ON)
set(LIBDIVIDE_INCLUDE_DIR ${headers} CACHE PATH "libdivide's header, alone in its folder")
