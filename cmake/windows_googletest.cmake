# SPDX-License-Identifier: MIT
# Debian's libgtest-dev holds Linux libraries only, so the Windows build
# compiles GoogleTest itself from the sources of Debian's googletest package.
set(TARVINE_GOOGLETEST_SOURCE /usr/src/googletest/googletest
    CACHE PATH "GoogleTest's sources, built for the Windows tests")
if(NOT EXISTS ${TARVINE_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR
    "The Windows tests build GoogleTest from its sources, which were not found "
    "in ${TARVINE_GOOGLETEST_SOURCE}.\n"
    "On Debian or Ubuntu install the package googletest (tools/run-tests does), "
    "or point TARVINE_GOOGLETEST_SOURCE at a copy of GoogleTest's googletest folder.")
endif()

# With MSVC, which has a static and a DLL C runtime, GoogleTest takes the DLL
# one as the project's libraries do; MinGW has only the one.
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# Its old CMake policies would otherwise leave it out of the optimization
# across libraries that the program's own libraries get.
set(CMAKE_POLICY_DEFAULT_CMP0069 NEW)
# SYSTEM: the project's warnings are for its own code, not for the headers
# of GoogleTest that the tests include.
add_subdirectory(${TARVINE_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest
                 EXCLUDE_FROM_ALL SYSTEM)
foreach(library gtest gtest_main)
  # Nor for GoogleTest's own sources, which keep to warnings of their own.
  target_compile_options(${library} PRIVATE -w)
endforeach()
