# Installation under the prefix and the Debian package built from it by
# `cpack -G DEB`.
include(GNUInstallDirs)

install(TARGETS tarvine RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Debian ships manual pages compressed; -n keeps the archive free of a time
# stamp, so the same page always gives the same package.
set(manual_page ${CMAKE_CURRENT_BINARY_DIR}/tarvine.1.gz)
add_custom_command(OUTPUT ${manual_page}
  COMMAND gzip -9 -n -c ${CMAKE_CURRENT_SOURCE_DIR}/man/tarvine.1 > ${manual_page}
  DEPENDS man/tarvine.1
  VERBATIM)
add_custom_target(manual_page ALL DEPENDS ${manual_page})
install(FILES ${manual_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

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
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
