// Writes a generated object script to standard output, for benchmarks of
// programs run from the command line: make_script LINES [SEED] [lf|crlf] [map]
// ("map": with combat area points and sound positions, see make_script).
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
    if (argc < 2 || argc > 5) {
        std::fputs("usage: make_script LINES [SEED] [lf|crlf] [map]\n", stderr);
        return 2;
    }
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY); // the script's CR LF as they are
#endif
    const auto lines = static_cast<std::size_t>(std::strtoull(argv[1], nullptr, 10));
    const auto seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1U;
    const bool lf = argc > 3 && std::string_view(argv[3]) == "lf";
    const bool map = argc > 4 && std::string_view(argv[4]) == "map";
    const std::string script = kelvadrin::bench::make_script(
        lines, seed, lf ? "\n" : "\r\n", map ? kelvadrin::bench::MapLines::with : kelvadrin::bench::MapLines::without);
    return std::fwrite(script.data(), 1, script.size(), stdout) == script.size() ? 0 : 1;
}
