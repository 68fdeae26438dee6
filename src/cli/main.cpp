/*
 * Connects the process's arguments and streams to run, whose result becomes the exit status.
 */
#include "Platform.h"
#include "ShiftTool.h"

#include <iostream>

int main(int argc, char* argv[])
{
    const std::vector<std::string> arguments = kelvadrin::cli::command_line(argc, argv);
    // Declared before the stream, which keeps a pointer to it and so has to go first.
    kelvadrin::cli::InputDescriptor input;
    std::istream in(&input);
    return kelvadrin::cli::run(arguments, in, std::cout, std::cerr);
}
