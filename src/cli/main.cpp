#include "Platform.h"
#include "ShiftTool.h"

#include <iostream>

int main(int argc, char* argv[])
{
    return kelvadrin::cli::run(kelvadrin::cli::command_line(argc, argv), std::cin, std::cout, std::cerr);
}
