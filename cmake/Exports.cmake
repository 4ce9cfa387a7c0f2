# SPDX-License-Identifier: ISC
# What other projects find once the library is installed: a CMake package and a pkg-config file.
include(CMakePackageConfigHelpers)
set(conbits_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/conbits)
install(EXPORT conbitsTargets FILE conbitsConfig.cmake NAMESPACE conbits:: DESTINATION ${conbits_cmake_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/conbitsConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/conbitsConfigVersion.cmake DESTINATION ${conbits_cmake_dir})

# The pkg-config file names the prefix installed into, known only at install time (cmake
# --install --prefix, or /usr in a package), so the install writes it. pkg-config reads a
# value as a shell would: blanks, quotes, backslashes and dollars are escaped, as in "a\ b".
set(pc ${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/conbits-io.pc)
install(CODE "set(conbits_pc [==[${pc}]==])
  set(conbits_pc_text [==[libdir=\${prefix}/${CMAKE_INSTALL_LIBDIR}
includedir=\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}

Name: conbits-io
Description: console routines over the C standard streams
Version: ${PROJECT_VERSION}
Libs: -L\${libdir} -lconbits-io
Cflags: -I\${includedir}
]==])")
install(CODE [=[
  cmake_policy(SET CMP0053 NEW) # the install script is read under no policy
  string(REGEX REPLACE "([ '\"\\$])" "\\\\\\1" prefix "${CMAKE_INSTALL_PREFIX}")
  file(WRITE "${conbits_pc}" "prefix=${prefix}\n${conbits_pc_text}")]=])
install(FILES ${pc} DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
