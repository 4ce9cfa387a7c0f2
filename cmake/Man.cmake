# SPDX-License-Identifier: ISC
# Man pages, installed as Debian ships them.

# A file made at build time by gzip -9n, as Debian ships man pages and changelogs.
function(conbits_gzip source gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND gzip -9 -n -c ${source} > ${gz}
    DEPENDS ${source} VERBATIM)
  file(RELATIVE_PATH target ${PROJECT_BINARY_DIR} ${gz})
  string(MAKE_C_IDENTIFIER ${target} target)
  add_custom_target(gz_${target} ALL DEPENDS ${gz})
endfunction()

# conbits_man_page(PAGE SECTION [ALIAS...]): installs the page gzipped, and for each alias a
# page that sources it, so that `man SECTION ALIAS` finds it.
function(conbits_man_page page section)
  get_filename_component(name ${page} NAME)
  set(dir ${CMAKE_INSTALL_MANDIR}/man${section})
  conbits_gzip(${CMAKE_CURRENT_SOURCE_DIR}/${page} ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz DESTINATION ${dir})
  foreach(alias IN LISTS ARGN)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${alias}.${section})
    # Written only when it changes, so that configuring again leaves nothing to rebuild.
    file(CONFIGURE OUTPUT ${source} CONTENT ".so man${section}/${name}\n")
    conbits_gzip(${source} ${source}.gz)
    install(FILES ${source}.gz DESTINATION ${dir})
  endforeach()
endfunction()
