# SPDX-License-Identifier: ISC
# conbits_man_page(PAGE SECTION [ALIAS...]): installs the page, and for each alias a page that
# sources it, so that `man SECTION ALIAS` finds it. A Debian package compresses them (dh_compress).
function(conbits_man_page page section)
  set(dir ${CMAKE_INSTALL_MANDIR}/man${section})
  install(FILES ${page} DESTINATION ${dir})
  foreach(alias IN LISTS ARGN)
    # Written only when it changes, so that configuring again leaves nothing to rebuild.
    file(CONFIGURE OUTPUT ${alias}.${section} CONTENT ".so man${section}/${page}\n")
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${alias}.${section} DESTINATION ${dir})
  endforeach()
endfunction()
