# SPDX-License-Identifier: MIT
# Every name a run reads or renames passes through small routines of several
# layers, each its own library: its parse, its index, its counters.
# Optimization across the libraries, and inlining beyond -O2's, lets them be
# compiled as one. The sanitizer and fuzz builds are not for measuring.
if(TARVINE_SANITIZE OR TARVINE_FUZZ)
  return()
endif()

include(CheckIPOSupported)
check_ipo_supported(RESULT TARVINE_IPO_SUPPORTED OUTPUT ipo_output LANGUAGES CXX)
if(TARVINE_IPO_SUPPORTED)
  set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
else()
  message(STATUS "Optimization across libraries is not supported: ${ipo_output}")
endif()
add_compile_options($<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CONFIG:Release,RelWithDebInfo>>:-O3>)
