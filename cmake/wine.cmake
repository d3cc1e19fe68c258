# SPDX-License-Identifier: MIT
# A Windows build made on Linux runs its tests under wine, through
# tools/wine-run, in a wine prefix of the build's own.
if(NOT CMAKE_CROSSCOMPILING OR CMAKE_CROSSCOMPILING_EMULATOR)
  return()
endif()
find_program(TARVINE_WINE wine)
if(NOT TARVINE_WINE)
  message(FATAL_ERROR
    "The Windows tests run under wine, which was not found.\n"
    "On Debian or Ubuntu install the packages wine and wine64 "
    "(tools/run-tests does), or set CMAKE_CROSSCOMPILING_EMULATOR to "
    "another way of running a Windows program.")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_SOURCE_DIR}/tools/wine-run ${CMAKE_BINARY_DIR}/wine-prefix)
