# SPDX-License-Identifier: ISC
# Compiler settings shared by every target. Warnings are errors in the project's own presets
# alone (CMAKE_COMPILE_WARNING_AS_ERROR): a distribution's compiler and flags get warnings.
set(CONBITS_WARNINGS -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow -Wformat=2
  -Wcast-qual -Wnull-dereference -Wundef)

if(CONBITS_SANITIZE) # everything, tests included, so that objects built here always link together
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# Position-independent executables, placed anew on every run; static PIEs in a static build.
if(NOT DEFINED CMAKE_POSITION_INDEPENDENT_CODE)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
include(CheckPIESupported)
check_pie_supported()
if(CONBITS_STATIC)
  set(CMAKE_C_LINK_OPTIONS_PIE -static-pie)
  set(CMAKE_CXX_LINK_OPTIONS_PIE -static-pie)
endif()

# Hardening as Debian's build flags give it. Fortification needs the optimiser, and a level
# the builder chose (Debian's 2, Ubuntu's and Fedora's 3) stands: a second one would clash.
string(REGEX MATCH "^(x86_64|AMD64)$" CONBITS_X86_64 "${CMAKE_SYSTEM_PROCESSOR}")
set(CONBITS_HARDENING -fstack-protector-strong -fstack-clash-protection
  $<$<BOOL:${CONBITS_X86_64}>:-fcf-protection>) # Intel's control-flow enforcement
if(NOT "${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS}" MATCHES "_FORTIFY_SOURCE")
  list(APPEND CONBITS_HARDENING $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
endif()

# The programs and the io library: C++ without its runtime (no exceptions, no RTTI, only libc
# at run time), the same bytes whatever folder the tree was built in.
function(conbits_harden target)
  target_compile_options(${target} PRIVATE ${CONBITS_WARNINGS} ${CONBITS_HARDENING}
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}/= $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>)
endfunction()

function(conbits_program target)
  conbits_harden(${target})
  # Of libstdc++ and libm, which g++ links, only what is used; the compiler's runtime built in
  # (libc alone needed); no executable stack, which mips64el glibc's start files ask for kernels
  # before 4.8, whose FPU emulation ran on the stack (the programs do no floating point).
  target_link_options(${target} PRIVATE -Wl,--as-needed -Wl,-z,relro,-z,now,-z,noexecstack -static-libgcc)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
