/*
 * Connects SaveTool to the process's arguments, standard streams and exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/wobbet-save/SaveTool.h"

int main(int argc, char** argv) {
    // Skips argv[0], the program name.
    std::vector<std::string> args(argv + 1, argv + argc);
    return Tamsel::SaveTool::Run(args, std::cin, std::cout, std::cerr);
}
