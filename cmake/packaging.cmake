# SPDX-License-Identifier: MIT
# Installation under the prefix and the Debian package built from it by
# `cpack -G DEB`: the program, its manual page and bash completion, and the
# copyright and changelog a distribution asks for.
if(WIN32)
  # The Windows package, a ZIP (`cpack -G ZIP`) of tarvine.exe, README.md
  # and LICENSE, is still to be made here.
  return()
endif()
include(GNUInstallDirs)

install(TARGETS tarvine RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Stripped as Debian strips: symbols and the compiler's notes go.
set(TARVINE_STRIP ${CMAKE_STRIP} --strip-unneeded --remove-section=.comment --remove-section=.note)
string(JOIN " " strip_command ${TARVINE_STRIP})
install(CODE "execute_process(COMMAND ${strip_command}
                              \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tarvine
                              COMMAND_ERROR_IS_FATAL ANY)")

# Debian ships manual pages and changelogs compressed; -n keeps the archive
# free of a time stamp, so the same source always gives the same package.
function(tarvine_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9 -n -c ${CMAKE_CURRENT_SOURCE_DIR}/${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()
set(manual_page ${CMAKE_CURRENT_BINARY_DIR}/tarvine.1.gz)
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
tarvine_gzip(man/tarvine.1 ${manual_page})
tarvine_gzip(packaging/changelog ${changelog})
add_custom_target(compressed_documents ALL DEPENDS ${manual_page} ${changelog})

install(FILES ${manual_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES completion/tarvine DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES packaging/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME tarvine)
set(CPACK_PACKAGE_VENDOR "Tarvine developers")
set(CPACK_PACKAGE_CONTACT "Tarvine developers <maintainers@tarvine.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "rename every file of a directory that matches a DOS 8.3 mask")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarvine renames, in one run, every entry of the current directory whose name\n\
matches a DOS-style 8.3 mask: it puts a text in front of each base name, at a\n\
position in it or at its end, or gives each a zero-padded running number.\n\
Every new name is checked before any file is touched, and no file is ever\n\
replaced.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
