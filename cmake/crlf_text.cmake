# SPDX-License-Identifier: MIT
# Writes the text file INPUT to OUTPUT with Windows line ends, for the
# documents of the Windows package:
#
#   cmake -DINPUT=README.md -DOUTPUT=README.txt -P cmake/crlf_text.cmake
file(READ ${INPUT} text)
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
