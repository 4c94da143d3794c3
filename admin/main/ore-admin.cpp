/*
 * Gives runCommand the standard streams, the terminal prompt and the arguments without the program
 * name.
 */
#include <iostream>
#include <string>
#include <vector>

#include "admin/Commands.h"

int main(int argc, char** argv) {
  oreadmin::Io io{std::cin, std::cout, std::cerr, oreadmin::askSecretOnTerminal};
  return oreadmin::runCommand(std::vector<std::string>(argv + 1, argv + argc), io);
}
