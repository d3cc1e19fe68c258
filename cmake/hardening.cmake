# SPDX-License-Identifier: MIT
# Hardening as Debian builds its packages: position-independent executables,
# full RELRO with immediate binding, fortified libc calls and the strong stack
# protector; on Windows, what of it a PE file knows. The sanitizer and fuzz
# builds instrument the code themselves.
if(TARVINE_SANITIZE OR TARVINE_FUZZ)
  return()
endif()

add_compile_options(-fstack-protector-strong)
# _FORTIFY_SOURCE needs the optimiser, so a debug build goes without.
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)

if(WIN32)
  # A PE file's counterparts: a relocatable image at a random, 64-bit wide
  # address, and no code run from data. MinGW keeps the stack protector and
  # the fortified calls in a library of their own, linked by the same flag.
  add_link_options(-fstack-protector-strong
                   -Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat)
  return()
endif()

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_link_options(-Wl,-z,relro -Wl,-z,now)
