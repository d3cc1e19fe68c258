# SPDX-License-Identifier: MIT
# Installation under the prefix and the package built from it: on Linux the
# Debian package (`cpack -G DEB`) of the program, its manual page and bash
# completion, and the copyright and changelog a distribution asks for; on
# Windows a ZIP (`cpack --preset windows`) of tarvine.exe, README.txt and
# LICENSE.txt.

# Stripped as Debian strips: symbols and the compiler's notes go.
set(TARVINE_STRIP ${CMAKE_STRIP} --strip-unneeded --remove-section=.comment --remove-section=.note)
string(JOIN " " strip_command ${TARVINE_STRIP})
function(tarvine_install_program destination)
  install(TARGETS tarvine RUNTIME DESTINATION ${destination})
  install(CODE "execute_process(COMMAND ${strip_command}
                                \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:tarvine>
                                COMMAND_ERROR_IS_FATAL ANY)")
endfunction()

set(CPACK_PACKAGE_NAME tarvine)
if(WIN32)
  # Everything at the top of the archive, with no folder of its own: the
  # Explorer's "Extract All" already puts it in a folder named after it.
  tarvine_install_program(.)
  # Named .txt, so that a double click opens them in Notepad, and with CRLF
  # line ends, which every Notepad shows as lines.
  foreach(document README.md LICENSE)
    get_filename_component(name ${document} NAME_WE)
    set(windows_document ${CMAKE_CURRENT_BINARY_DIR}/${name}.txt)
    add_custom_command(OUTPUT ${windows_document}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/${document}
              -DOUTPUT=${windows_document} -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/crlf_text.cmake
      DEPENDS ${document} cmake/crlf_text.cmake
      VERBATIM)
    list(APPEND windows_documents ${windows_document})
  endforeach()
  add_custom_target(windows_documents ALL DEPENDS ${windows_documents})
  install(FILES ${windows_documents} DESTINATION .)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME tarvine-${PROJECT_VERSION}-windows-x86_64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  include(CPack)
  return()
endif()
include(GNUInstallDirs)

tarvine_install_program(${CMAKE_INSTALL_BINDIR})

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
