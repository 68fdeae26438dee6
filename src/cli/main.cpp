#include "ShiftTool.h"

#include <iostream>

int main(int argc, char* argv[])
{
    const QStringList arguments = kelvadrin::cli::prepareCommandLine(argc, argv);
    return kelvadrin::cli::run(arguments, std::cin, std::cout, std::cerr);
}
