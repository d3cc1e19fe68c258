// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include "command_main.h"

// Passes the arguments after the program's name to CommandMain and returns its result.
int main(int argc, char** argv) {
  return tarvine::CommandMain(std::vector<std::string>(argv + 1, argv + argc));
}
