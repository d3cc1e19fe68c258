# SPDX-License-Identifier: MIT
# Hardening as Debian builds its packages: position-independent executables,
# full RELRO with immediate binding, fortified libc calls and the strong stack
# protector. The sanitizer and fuzz builds instrument the code themselves.
if(TARVINE_SANITIZE OR TARVINE_FUZZ)
  return()
endif()

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong)
# _FORTIFY_SOURCE needs the optimiser, so a debug build goes without.
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
add_link_options(-Wl,-z,relro -Wl,-z,now)
