// Writes a generated object script to standard output, for benchmarks of
// programs run from the command line: make_script LINES [SEED] [lf]
#include "script_generator.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char* argv[])
{
    if (argc < 2 || argc > 4) {
        std::fputs("usage: make_script LINES [SEED] [lf]\n", stderr);
        return 2;
    }
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY); // the script's CR LF as they are
#endif
    const auto lines = static_cast<std::size_t>(std::strtoull(argv[1], nullptr, 10));
    const auto seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1U;
    const bool lf = argc > 3 && std::string_view(argv[3]) == "lf";
    const std::string script = kelvadrin::bench::make_script(lines, seed, lf ? "\n" : "\r\n");
    return std::fwrite(script.data(), 1, script.size(), stdout) == script.size() ? 0 : 1;
}
