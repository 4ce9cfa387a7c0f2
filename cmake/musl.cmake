# SPDX-License-Identifier: ISC
# Against musl: Debian's musl-dev, through musl-gcc's option file, which g++ takes too (the
# programs use no C++ library); for CONBITS_ARCH through cross.cmake. CONBITS_MUSL_ROOT names
# where musl-dev is unpacked, not installed. Debian's kernel headers and libdivide's come from
# a folder that holds nothing else, so that no glibc header is seen.
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE native OUTPUT_STRIP_TRAILING_WHITESPACE
  ERROR_QUIET)
if(CONBITS_ARCH AND NOT CONBITS_ARCH STREQUAL native)
  include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
  set(kernel_headers /usr/${gnu}/include)
  set(asm ${kernel_headers}/asm)
else()
  file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../scripts/architectures row REGEX "^${native} ")
  string(REGEX MATCHALL "[^ ]+" row "${row}")
  set(CMAKE_C_COMPILER gcc)
  set(CMAKE_CXX_COMPILER g++)
  execute_process(COMMAND gcc -print-multiarch OUTPUT_VARIABLE multiarch OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(kernel_headers /usr/include)
  set(asm ${kernel_headers}/${multiarch}/asm)
  # Another C library than this machine's: what is built here runs, but nothing links with it.
  set(CMAKE_SYSTEM_NAME Linux)
endif()
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CONBITS_ARCH CONBITS_MUSL_ROOT CONBITS_STATIC)
set(CONBITS_MUSL ON)
list(GET row 3 musl) # musl's name for the target: i386-linux-musl, arm-linux-musleabihf, ...
set(gcc_options ${CONBITS_MUSL_ROOT}/usr/lib/${musl}/musl-gcc.specs)
if(NOT EXISTS ${gcc_options})
  message(FATAL_ERROR "no ${gcc_options}: musl-dev for this architecture is not there")
endif()
if(CONBITS_MUSL_ROOT)
  file(READ ${gcc_options} text)
  foreach(dir lib include)
    string(REPLACE "/usr/${dir}/${musl}" "${CONBITS_MUSL_ROOT}/usr/${dir}/${musl}" text "${text}")
  endforeach()
  # A static PIE, which the kernel places anew on every run: musl ships its start file, rcrt1.o,
  # and gcc knows -static-pie, but musl-gcc's option file names no rule for it.
  string(REGEX REPLACE "%{!shared: ([^ ]*)/Scrt1.o}" "%{static-pie: \\1/rcrt1.o; !shared: \\1/Scrt1.o}"
    text "${text}")
  string(REGEX REPLACE "-dynamic-linker ([^ ]*)" "%{!static-pie:-dynamic-linker \\1}" text "${text}")
  string(REPLACE "%{static:-static}" "%{static|static-pie:-static} %{static-pie:-pie --no-dynamic-linker -z text}"
    text "${text}")
  # Not in the build folder, whose name may hold a blank, which a flag cannot.
  set(gcc_options ${CONBITS_MUSL_ROOT}/gcc-options)
  file(WRITE ${gcc_options} "${text}")
elseif(CONBITS_STATIC)
  message(FATAL_ERROR "a static build takes musl-dev from CONBITS_MUSL_ROOT: make static")
endif()
set(headers ${CMAKE_BINARY_DIR}/musl-headers)
file(MAKE_DIRECTORY ${headers})
foreach(link ${kernel_headers}/linux ${kernel_headers}/asm-generic ${asm} /usr/include/libdivide.h)
  get_filename_component(name ${link} NAME)
  file(CREATE_LINK ${link} ${headers}/${name} SYMBOLIC)
endforeach()
set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES ${headers})
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${headers})
set(CMAKE_C_FLAGS_INIT "-specs ${gcc_options}")
set(CMAKE_CXX_FLAGS_INIT "-specs ${gcc_options}")
# g++ names libstdc++ on every link, glibc's build of it: kept only where something uses it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -Wl,--as-needed)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -Wl,--as-needed)
set(CMAKE_DISABLE_FIND_PACKAGE_libdivide ON)
set(LIBDIVIDE_INCLUDE_DIR ${headers} CACHE PATH "libdivide's header, alone in its folder")
