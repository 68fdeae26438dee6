// The command-line tool, run in-process on string streams and temporary files.
#include "CaseName.h"
#include "Options.h"
#include "Platform.h"
#include "ShiftTool.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include "OrdinaryUser.h"

#include <fcntl.h>
#include <unistd.h>
#endif

#include <sstream>
#include <string>
#include <vector>

namespace kelvadrin::cli {
namespace {

namespace fs = std::filesystem;
using test::file_contents;
using test::put_file;
using Arguments = std::vector<std::string>;

// The second position command differs in case and follows a tab: the tool must know it in any
// case, and leave its spelling and indent as they are.
const std::string script = "Object.create Props/Crate_small\r\n"
                           "Object.absolutePosition 1083.89/23.45/1524.12\r\n"
                           "\tobject.ABSOLUTEPOSITION 0/0/0\r\n";
// The text of script moved by offsets: 1083.89 + 10 = 1093.89, 23.45 + 0.5 = 23.95 and 1524.12 -
// 24.12 = 1500, written without decimals. The three constants must be changed together.
const std::string shifted = "Object.create Props/Crate_small\r\n"
                            "Object.absolutePosition 1093.89/23.95/1500\r\n"
                            "\tobject.ABSOLUTEPOSITION 10/0.5/-24.12\r\n";
const std::string offsets = "10/0.5/-24.12";
const std::string bad_line = "Object.absolutePosition 1083.89/2x/1524.12";

struct Outcome {
    int status;
    std::string out, err;
};

// Runs the tool on string streams and gives both outputs back as whole texts, so a test can also
// check that nothing was written. Without input, standard input is empty.
Outcome run_tool(const Arguments& arguments, const std::string& input = {})
{
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = run(arguments, in, out, err);
    return {status, out.str(), err.str()};
}

// The lines as the tool writes its own texts.
std::string lines(const std::vector<std::string>& texts)
{
    // line_end is the tool's own line ending, which ConsoleLinesEndWithCrLf holds to CR LF on
    // Windows. Expected scripts are not built this way, as their CR LF does not depend on the
    // platform.
    std::string joined;
    for (const std::string& text : texts)
        joined += text + std::string(line_end);
    return joined;
}

// Works in a folder of its own, with three scripts; tests with relative
// names run there.
class ShiftTool : public ::testing::Test {
protected:
    // b.con ends without a break and bad.con fails on its second line; several expected texts rest
    // on both. GoogleTest makes a new fixture object for each test, so a test may change these
    // files.
    void SetUp() override
    {
        put_file(folder_ / "a.con", script);
        put_file(folder_ / "b.con", "Object.absolutePosition 1/2/3");
        put_file(folder_ / "bad.con", "Object.create X\r\n" + bad_line + "\r\n");
        fs::current_path(folder_.path());
    }
    // Windows cannot remove a folder that is still the current one.
    void TearDown() override { fs::current_path(start); }

    // Read when the object is built, before SetUp moves into folder_; TearDown goes back there
    // before folder_ is destroyed.
    const fs::path start = fs::current_path();
    test::TempFolder folder_;
};

// message is what follows the program's name in the first line of the error text; the usage after
// it is the same for all rows. GoogleTest finds PrintTo by argument-dependent lookup and shows the
// name of a failing row instead of its bytes.
struct UsageCase {
    const char* name;
    Arguments arguments;
    std::string message;
    friend void PrintTo(const UsageCase& row, std::ostream* out) { *out << row.name; }
};

// WithParamInterface adds only the parameter: ShiftTool is a ::testing::Test already, and
// TestWithParam would bring in a second one. The rows come in two sets, instantiated as ShiftTool
// and as MapOptions.
class UsageErrors : public ShiftTool, public ::testing::WithParamInterface<UsageCase> { };

// Found before any file is read: "missing.con" is never reported.
TEST_P(UsageErrors, AreReportedWithTheUsage)
{
    const Outcome outcome = run_tool(GetParam().arguments, script);
    EXPECT_EQ(outcome.status, exit_usage);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err,
        lines({"kelvadrin-shift: " + GetParam().message,
            "usage: kelvadrin-shift [--by DX/DY/DZ] [--turn DEGREES [--about X/Z]] "
            "[--within X1/Z1/X2/Z2 | --whole-map] [--keep-line-breaks] [--output FILE | --in-place] "
            "[FILE...]"}));
}

// A value follows its option or is joined to it by '=', and both forms are tried. The comma in 1,5
// is no decimal point, and the empty offset in 1//3 is refused instead of being taken as 0. Short
// flags cannot be grouped, so -iv is an unknown option.
INSTANTIATE_TEST_SUITE_P(ShiftTool, UsageErrors,
    ::testing::Values(UsageCase{"no_by", {"missing.con"}, "missing --by DX/DY/DZ or --turn DEGREES"},
        UsageCase{"by_without_a_value", {"--by"}, "--by needs a value"},
        UsageCase{"two_offsets", {"--by", "1/2", "missing.con"},
            "--by needs three offsets joined by '/', like 10/0.5/-24.12, not '1/2'"},
        UsageCase{"four_offsets", {"--by=1/2/3/4"},
            "--by needs three offsets joined by '/', like 10/0.5/-24.12, not '1/2/3/4'"},
        UsageCase{"not_a_number", {"--by", "1/2/x", "missing.con"},
            "--by: 'x' is not a valid floating point value"},
        UsageCase{
            "comma_as_decimal_point", {"--by", "1,5/2/3"}, "--by: '1,5' is not a valid floating point value"},
        UsageCase{"empty_offset", {"--by", "1//3"}, "--by: '' is not a valid floating point value"},
        UsageCase{"output_with_two_inputs", {"--by", offsets, "-o", "out.con", "missing.con", "b.con"},
            "--output takes a single input"},
        UsageCase{"output_with_in_place", {"--by", offsets, "-o", "out.con", "-i", "missing.con"},
            "--output and --in-place cannot be used together"},
        UsageCase{"two_inputs_to_standard_output", {"--by", offsets, "missing.con", "b.con"},
            "several input files need --in-place"},
        UsageCase{"in_place_on_standard_input", {"--by", offsets, "-i"},
            "--in-place needs files, not standard input"},
        UsageCase{"unknown_option", {"--by", offsets, "--fast", "missing.con"}, "unknown option '--fast'"},
        UsageCase{"grouped_flags", {"--by", offsets, "-iv", "missing.con"}, "unknown option '-iv'"},
        UsageCase{"flag_with_a_value", {"--by", offsets, "--in-place=yes", "missing.con"},
            "--in-place takes no value"},
        UsageCase{"keep_line_breaks_with_a_value", {"--by", offsets, "--keep-line-breaks=lf", "missing.con"},
            "--keep-line-breaks takes no value"}),
    test::CaseName());

TEST_F(ShiftTool, HelpAndVersion)
{
    // --help wins over what is wrong on either side of it: the offsets before it lack a number and
    // --fast after it is unknown, yet the run ends well and the text goes to standard output.
    const Outcome help = run_tool({"--by", "1/2", "--help", "--fast"});
    EXPECT_EQ(help.status, exit_done);
    EXPECT_NE(
        help.out.find("kelvadrin-shift --by 10/0.5/-24.12 -o moved.con outpost.con" + std::string(line_end)),
        std::string::npos);
    EXPECT_EQ(help.err, "");
    const Outcome version = run_tool({"--version"});
    EXPECT_EQ(version.status, exit_done);
    EXPECT_EQ(version.out, lines({"kelvadrin-shift " KELVADRIN_VERSION}));
}

struct OutputCase {
    const char* name;
    Arguments arguments;
    std::string expected;
    friend void PrintTo(const OutputCase& row, std::ostream* out) { *out << row.name; }
};

class ToStandardOutput : public ShiftTool, public ::testing::WithParamInterface<OutputCase> { };

// Every way of naming the offsets, the input and the standard streams.
TEST_P(ToStandardOutput, WritesTheShiftedScript)
{
    // Both files are there for every row. The one named -o can be given only after --, since
    // before that the name is the option itself; mixed.con has LF, a lone CR and CR LF in one
    // text.
    put_file(folder_ / "-o", script);
    put_file(folder_ / "mixed.con", "Object.create X\nObject.absolutePosition 1/2/3\n\rrem\r\n");
    const Outcome outcome = run_tool(GetParam().arguments, script);
    EXPECT_EQ(outcome.status, exit_done);
    EXPECT_EQ(outcome.out, GetParam().expected);
    EXPECT_EQ(outcome.err, "");
}

// The value -1.5/0/0 begins with a dash and is still taken as that of --by: 1 - 1.5 gives -0.5.
// Without --keep-line-breaks each break becomes CR LF, the last line gets one too, and the lone CR
// in mixed.con turns into an empty line. With the flag only the numbers change. Rows that name a
// file must ignore the script on standard input.
INSTANTIATE_TEST_SUITE_P(ShiftTool, ToStandardOutput,
    ::testing::Values(OutputCase{"standard_input", {"--by", offsets}, shifted},
        OutputCase{"dash_is_standard_input", {"--by=" + offsets, "-"}, shifted},
        OutputCase{"a_file", {"--by", offsets, "a.con"}, shifted},
        OutputCase{"a_file_named_like_an_option_after_dashes", {"--by", offsets, "--", "-o"}, shifted},
        OutputCase{"negative_first_offset_last_line_without_crlf", {"b.con", "--by", "-1.5/0/0"},
            "Object.absolutePosition -0.5/2/3\r\n"},
        OutputCase{"line_breaks_kept_last_line_without_one",
            {"b.con", "--keep-line-breaks", "--by", "-1.5/0/0"}, "Object.absolutePosition -0.5/2/3"},
        OutputCase{"line_breaks_kept_lf_and_a_lone_cr", {"--keep-line-breaks", "--by", "1/0/0", "mixed.con"},
            "Object.create X\nObject.absolutePosition 2/2/3\n\rrem\r\n"},
        OutputCase{"line_breaks_made_crlf_without_it", {"--by", "1/0/0", "mixed.con"},
            "Object.create X\r\nObject.absolutePosition 2/2/3\r\n\r\nrem\r\n"},
        OutputCase{"line_breaks_kept_of_standard_input", {"--by", offsets, "--keep-line-breaks"}, shifted}),
    test::CaseName());

struct FileCase {
    const char* name;
    Arguments arguments;
    std::string output;
    friend void PrintTo(const FileCase& row, std::ostream* out) { *out << row.name; }
};

class ToOutputFile : public ShiftTool, public ::testing::WithParamInterface<FileCase> { };

TEST_P(ToOutputFile, WritesTheFileOnly)
{
    const Outcome outcome = run_tool(GetParam().arguments, script);
    EXPECT_EQ(outcome.status, exit_done);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(file_contents(folder_ / GetParam().output), shifted);
    // The input stays as it was unless it is also the output.
    if (GetParam().output != "a.con") {
        EXPECT_EQ(file_contents(folder_ / "a.con"), script);
    }
}

// In the last row the tool reads and writes a.con, so it must have the whole text before it
// replaces the file. In the second, nothing of the old text of b.con may remain.
INSTANTIATE_TEST_SUITE_P(ShiftTool, ToOutputFile,
    ::testing::Values(FileCase{"short_option", {"--by", offsets, "-o", "out.con", "a.con"}, "out.con"},
        FileCase{"long_option_over_another_file", {"--output=b.con", "a.con", "--by", offsets}, "b.con"},
        FileCase{"from_standard_input", {"--by", offsets, "--output", "out.con"}, "out.con"},
        FileCase{"over_its_own_input", {"--by", offsets, "-o", "a.con", "a.con"}, "a.con"}),
    test::CaseName());

TEST_F(ShiftTool, InPlaceReplacesEveryFile)
{
    const Outcome outcome = run_tool({"-i", "--by", offsets, (folder_ / "a.con").string(), "b.con"});
    EXPECT_EQ(outcome.status, exit_done);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(file_contents(folder_ / "a.con"), shifted);
    // The numbers are 1 + 10, 2 + 0.5 and 3 - 24.12; the last line, which had no break, gets CR
    // LF.
    EXPECT_EQ(file_contents(folder_ / "b.con"), "Object.absolutePosition 11/2.5/-21.12\r\n");
    EXPECT_EQ(folder_.entries(), (std::vector<std::string>{"a.con", "b.con", "bad.con"}));
}

// reports is the whole error output, in the order in which the inputs were given: a failing input
// does not keep the later ones from being read.
struct FailureCase {
    const char* name;
    Arguments arguments;
    std::vector<std::string> reports;
    friend void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.name; }
};

class AllOrNothing : public ShiftTool, public ::testing::WithParamInterface<FailureCase> { };

// One failing input stops every write, and each failing input is named.
TEST_P(AllOrNothing, WritesNothingAndNamesEachFailure)
{
    const Outcome outcome = run_tool(GetParam().arguments);
    EXPECT_EQ(outcome.status, exit_failed);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, lines(GetParam().reports));
    EXPECT_EQ(file_contents(folder_ / "a.con"), script);
    EXPECT_EQ(file_contents(folder_ / "b.con"), "Object.absolutePosition 1/2/3");
    EXPECT_EQ(folder_.entries(), (std::vector<std::string>{"a.con", "b.con", "bad.con"}));
}

const std::string bad_report = "kelvadrin-shift: bad.con:2: '2x' is not a valid floating point value";

INSTANTIATE_TEST_SUITE_P(ShiftTool, AllOrNothing,
    ::testing::Values(FailureCase{"in_place_the_middle_file_fails",
                          {"-i", "--by", offsets, "a.con", "bad.con", "b.con"}, {bad_report}},
        FailureCase{"in_place_two_fail", {"-i", "--by", offsets, "bad.con", "a.con", "missing.con"},
            {bad_report, "kelvadrin-shift: Cannot open file missing.con"}},
        FailureCase{"to_a_file", {"--by", offsets, "-o", "a.con", "bad.con"}, {bad_report}},
        FailureCase{"to_standard_output", {"--by", offsets, "bad.con"}, {bad_report}},
        FailureCase{"an_offset_too_large_for_a_double", {"-i", "--by", "1E400/0/0", "b.con", "a.con"},
            {"kelvadrin-shift: b.con:1: Floating point overflow",
                "kelvadrin-shift: a.con:2: Floating point overflow"}},
        FailureCase{"a_folder", {"--by", offsets, "."}, {"kelvadrin-shift: Cannot open file ."}},
        FailureCase{"a_file_in_a_missing_folder", {"--by", offsets, "-o", "nowhere/out.con", "a.con"},
            {"kelvadrin-shift: Cannot create file nowhere/out.con"}}),
    test::CaseName());

TEST_F(ShiftTool, FailingLineOfStandardInput)
{
    const Outcome outcome = run_tool({"--by", offsets}, script + bad_line);
    EXPECT_EQ(outcome.status, exit_failed);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, lines({"kelvadrin-shift: -:4: '2x' is not a valid floating point value"}));
}

TEST_F(ShiftTool, StandardStreamsThatFail)
{
    std::istringstream broken_in(script);
    // badbit makes each read fail; the tool must report that and not take it for the end of the
    // text.
    broken_in.setstate(std::ios::badbit);
    std::ostringstream out, err;
    EXPECT_EQ(run({"--by", offsets}, broken_in, out, err), exit_failed);
    EXPECT_EQ(err.str(), lines({"kelvadrin-shift: -: Cannot read standard input"}));

    std::istringstream in(script);
    std::ostringstream broken_out, err2;
    broken_out.setstate(std::ios::badbit);
    EXPECT_EQ(run({"--by", offsets}, in, broken_out, err2), exit_failed);
    EXPECT_EQ(err2.str(), lines({"kelvadrin-shift: -: Stream write error"}));
}

#if defined(_WIN32)
// _O_BINARY keeps the C runtime from turning CR LF into LF and from taking Ctrl+Z as the end. A
// path holds wide characters on Windows, hence _wopen.
int open_descriptor(const fs::path& name)
{
    return ::_wopen(name.c_str(), _O_RDONLY | _O_BINARY);
}
void close_descriptor(int descriptor)
{
    ::_close(descriptor);
}
#else
// On POSIX systems a folder can be opened for reading, and only the read from it fails. The row "a
// folder" below needs just that.
int open_descriptor(const fs::path& name)
{
    return ::open(name.c_str(), O_RDONLY);
}
void close_descriptor(int descriptor)
{
    ::close(descriptor);
}
#endif

// Standard input as the system gives it: one that cannot be read (closed, as
// some schedulers leave it, or a folder) fails the run, and the output file
// keeps its text; one that can is read whole.
TEST_F(ShiftTool, StandardInputThatCannotBeRead)
{
    // open is a plain function pointer, which a lambda without captures converts to, so the folder
    // has to be passed in. output is what keep.con must hold afterwards.
    struct Row {
        const char* name;
        int (*open)(const fs::path& folder);
        int status;
        std::string err, output;
    };
    const std::string failed = lines({"kelvadrin-shift: -: Cannot read standard input"});
    const std::vector<Row> rows{
        {"a script", [](const fs::path& folder) { return open_descriptor(folder / "a.con"); }, exit_done, "",
            shifted},
        {"closed",
            [](const fs::path& folder) {
                // Gives back the number of a descriptor that is already closed. The system may
                // hand that number out again to the next file opened, which is why keep.con has to
                // be written before row.open is called.
                const int descriptor = open_descriptor(folder / "a.con");
                close_descriptor(descriptor);
                return descriptor;
            },
            exit_failed, failed, "keep"},
#if !defined(_WIN32)
        {"a folder", [](const fs::path& folder) { return open_descriptor(folder); }, exit_failed, failed, "keep"},
#endif
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        put_file(folder_ / "keep.con", "keep");
        const int descriptor = row.open(folder_.path());
        // The stream reads from the descriptor itself, as a string stream could not fail in the
        // way that a closed descriptor or a folder does.
        InputDescriptor input(descriptor);
        std::istream in(&input);
        std::ostringstream out, err;
        EXPECT_EQ(run({"--by", offsets, "-o", "keep.con"}, in, out, err), row.status);
        EXPECT_EQ(err.str(), row.err);
        EXPECT_EQ(file_contents(folder_ / "keep.con"), row.output);
        if (row.status == exit_done)
            close_descriptor(descriptor);
    }
}

TEST_F(ShiftTool, VerboseCountsPositionLines)
{
    // The counts go to standard error, which leaves standard output to the script. One is written
    // with "line", 0 and 2 with "lines".
    const Outcome in_place = run_tool({"-v", "-i", "--by", offsets, "a.con", "b.con"});
    EXPECT_EQ(in_place.status, exit_done);
    EXPECT_EQ(in_place.err,
        lines({"kelvadrin-shift: a.con: 2 position lines shifted",
            "kelvadrin-shift: b.con: 1 position line shifted"}));
    // A text without positions is no error: it is written out, its last break added, and the count
    // is 0.
    const Outcome piped = run_tool({"--verbose", "--by", offsets}, "no positions");
    EXPECT_EQ(piped.out, "no positions\r\n");
    EXPECT_EQ(piped.err, lines({"kelvadrin-shift: -: 0 position lines shifted"}));
}

struct LoadCase {
    const char* name;
    std::string input;
    std::string expected;
    friend void PrintTo(const LoadCase& row, std::ostream* out) { *out << row.name; }
};

class LoadsAsTheWindowDoes : public ShiftTool, public ::testing::WithParamInterface<LoadCase> { };

// The window's line breaks and its cut at the first NUL reach the output,
// from a file and from standard input alike.
TEST_P(LoadsAsTheWindowDoes, FromFileAndStandardInput)
{
    put_file(folder_ / "in.con", GetParam().input);
    for (const std::string name : {"-", "in.con"}) {
        // The input is given in both ways each time, and name decides which of them the tool
        // reads.
        const Outcome outcome = run_tool({"--by", offsets, name}, GetParam().input);
        EXPECT_EQ(outcome.status, exit_done) << name;
        EXPECT_EQ(outcome.out, GetParam().expected) << name;
    }
}

// In "B\r\r\nC" the first CR stands alone and the next two bytes are one break, which gives an
// empty line between B and C. The byte order mark is a literal of its own, because \xBF with an A
// right after it would be read as one longer hex escape.
INSTANTIATE_TEST_SUITE_P(ShiftTool, LoadsAsTheWindowDoes,
    ::testing::Values(LoadCase{"lf", "A\nObject.absolutePosition 1/2/3\n",
                          "A\r\nObject.absolutePosition 11/2.5/-21.12\r\n"},
        LoadCase{"lone_cr_and_cr_cr_lf", "A\rB\r\r\nC", "A\r\nB\r\n\r\nC\r\n"},
        LoadCase{"byte_order_mark_kept",
            "\xEF\xBB\xBF"
            "A\n",
            "\xEF\xBB\xBF"
            "A\r\n"}),
    test::CaseName());

// A NUL byte marks what is no script (UTF-16, a picture): nothing is written.
TEST_F(ShiftTool, InputWithANulIsRefused)
{
    // The length must be given, as the literal holds NUL bytes and the string would end at the
    // first one: 2 bytes of byte order mark and 4 characters of 2 bytes make 10.
    const std::string utf16("\xFF\xFEO\0b\0\r\0\n\0", 10);
    put_file(folder_ / "utf16.con", utf16);
    const Outcome in_place = run_tool({"-i", "--by", offsets, "a.con", "utf16.con"});
    EXPECT_EQ(in_place.status, exit_failed);
    EXPECT_EQ(in_place.err,
        lines({"kelvadrin-shift: Cannot open file utf16.con: line 1 holds a NUL byte, which no text "
               "script holds"}));
    EXPECT_EQ(file_contents(folder_ / "a.con"), script);
    EXPECT_EQ(file_contents(folder_ / "utf16.con"), utf16);
    const Outcome piped = run_tool({"--by", offsets}, std::string("A\nB\0", 4));
    EXPECT_EQ(piped.status, exit_failed);
    EXPECT_EQ(piped.out, "");
    EXPECT_EQ(piped.err,
        lines({"kelvadrin-shift: Cannot open file -: line 2 holds a NUL byte, which no text script holds"}));
}

// Replaced twice from the same old text, it would be shifted once and look done.
TEST_F(ShiftTool, OneFileNamedTwiceIsRefused)
{
    // a.con and ./a.con differ as texts, so the tool has to compare the files behind the names.
    // b.con, named between them, must stay as it is too.
    const Outcome outcome = run_tool({"-i", "--by", offsets, "a.con", "b.con", "./a.con"});
    EXPECT_EQ(outcome.status, exit_failed);
    EXPECT_EQ(outcome.err, lines({"kelvadrin-shift: ./a.con: the same file as a.con"}));
    EXPECT_EQ(file_contents(folder_ / "a.con"), script);
    EXPECT_EQ(file_contents(folder_ / "b.con"), "Object.absolutePosition 1/2/3");
}

#if !defined(_WIN32)
// A file that may not be written stops the batch before any file is replaced,
// so running it again once the file is fixed shifts each file once.
TEST_F(ShiftTool, InPlaceBatchIsAllOrNothing)
{
    // The folder is opened to everyone, so that the user the test switches to can add files there
    // and it is the permission of b.con that stops the batch.
    fs::permissions(folder_.path(), fs::perms::all);
    for (const char* name : {"a.con", "b.con"})
        fs::permissions(folder_ / name, fs::perms::all);
    fs::permissions(
        folder_ / "b.con", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Permission bits do not stop root, so the run is made as an ordinary user; otherwise the
    // result would depend on who starts the tests.
    const int status = test::as_ordinary_user([] {
        std::istringstream in;
        std::ostringstream out, err;
        return run({"-i", "--by", offsets, "a.con", "b.con"}, in, out, err);
    });
    EXPECT_EQ(status, exit_failed);
    EXPECT_EQ(file_contents(folder_ / "a.con"), script);
    EXPECT_EQ(file_contents(folder_ / "b.con"), "Object.absolutePosition 1/2/3");
    EXPECT_EQ(folder_.entries(), (std::vector<std::string>{"a.con", "b.con", "bad.con"}));
}

// What an ordinary user's refused save tells: why and that nothing was
// written, the file named once.
TEST_F(ShiftTool, RefusalsSayWhyAndNameTheFileOnce)
{
    struct Row {
        const char* name;
        fs::perms folder, file;
        std::string report;
    };
    const fs::perms read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // Read and enter, but not write: b.con can be found and read, and only adding a file beside it
    // is refused.
    const fs::perms no_write
        = read_only | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    const Row rows[] = {
        {"a read-only file", fs::perms::all, read_only,
            "kelvadrin-shift: Cannot create file b.con. The file is read-only; nothing was written"},
        {"a folder without write permission", no_write, fs::perms::all,
            "kelvadrin-shift: b.con cannot be saved. Its folder does not let you add files, and the new text "
            "is "
            "written beside the old one before it takes its place; nothing was written"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::permissions(folder_ / "b.con", row.file);
        fs::permissions(folder_.path(), row.folder);
        // The callback hands back only an int, so the error text comes through a pipe. Nothing
        // reads from it until the callback is done, so the text must fit in the pipe's buffer, as
        // a short report does.
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const int status = test::as_ordinary_user([&] {
            std::istringstream in;
            std::ostringstream out, err;
            const int ran = run({"-i", "--by", offsets, "b.con"}, in, out, err);
            const std::string text = err.str();
            return ::write(report[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? ran
                                                                                                     : 99;
        });
        ::close(report[1]);
        // read returns 0 only once no write end is open, so the close above has to come before
        // this loop, or the loop would wait for ever.
        std::string err;
        char buffer[512];
        for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;)
            err.append(buffer, static_cast<std::size_t>(got));
        ::close(report[0]);
        // The folder must be writable again before the next row and before folder_ is removed, as
        // files cannot be deleted from a folder without write permission.
        fs::permissions(folder_.path(), fs::perms::all);
        fs::permissions(folder_ / "b.con", fs::perms::all);
        EXPECT_EQ(status, exit_failed);
        EXPECT_EQ(err, lines({row.report}));
        EXPECT_EQ(file_contents(folder_ / "b.con"), "Object.absolutePosition 1/2/3");
    }
}

TEST_F(ShiftTool, InPlaceKeepsPermissions)
{
    // The new text is written to another file, which then takes the old one's place, so the
    // permissions do not carry over by themselves. The two files get different ones, so that one
    // fixed default could not pass for both.
    fs::permissions(folder_ / "a.con", fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(folder_ / "b.con",
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(run_tool({"--in-place", "--by", offsets, "a.con", "b.con"}).status, exit_done);
    EXPECT_EQ(file_contents(folder_ / "a.con"), shifted);
    EXPECT_EQ(fs::status(folder_ / "a.con").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(folder_ / "b.con").permissions(),
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}
#else
// The console expects CR LF after each line of the tool's own texts.
TEST_F(ShiftTool, ConsoleLinesEndWithCrLf)
{
    const Outcome usage = run_tool({"--fast"});
    const Outcome help = run_tool({"--help"});
    for (const std::string& text : {usage.err, help.out}) {
        ASSERT_TRUE(text.ends_with("\r\n"));
        // Looks at each LF in turn and wants a CR before it. The ASSERT above also rules out an
        // empty text, over which this loop would check nothing.
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
            EXPECT_EQ(text[at - 1], '\r') << text;
    }
}

// Names reach the tool as UTF-8 from the wide command line.
TEST_F(ShiftTool, NamesOutsideTheAnsiCodePage)
{
    // The tool gets UTF-8 bytes, while the test makes and reads the file by its wide name, which
    // does not depend on a code page. The run must arrive at that same name.
    const std::string name = "\xCE\xA9mega-\xC3\xA4.con"; // "Ωmega-ä.con"
    put_file(folder_ / fs::path(L"\u03A9mega-\u00E4.con"), script);
    const Outcome outcome = run_tool({"-i", "--by", offsets, name});
    EXPECT_EQ(outcome.status, exit_done) << outcome.err;
    EXPECT_EQ(file_contents(folder_ / fs::path(L"\u03A9mega-\u00E4.con")), shifted);
}
#endif

// A second set of rows for UsageErrors, so its prefix must differ from that of the first. In 1O0
// and 9O the letter O stands in place of a zero. A turn needs a point, which comes from --about or
// is the centre of --within, and --about without a turn is refused.
INSTANTIATE_TEST_SUITE_P(MapOptions, UsageErrors,
    ::testing::Values(
        UsageCase{"within_three_numbers", {"--by", offsets, "--within", "0/0/100", "missing.con"},
            "--within needs four numbers X1/Z1/X2/Z2 joined by '/', like -100/-50/400/250.5, not "
            "'0/0/100'"},
        UsageCase{"within_five_numbers", {"--by", offsets, "--within=0/0/100/100/5"},
            "--within needs four numbers X1/Z1/X2/Z2 joined by '/', like -100/-50/400/250.5, not "
            "'0/0/100/100/5'"},
        UsageCase{"within_not_a_number", {"--by", offsets, "--within", "0/0/1O0/100", "missing.con"},
            "--within: '1O0' is not a valid floating point value"},
        UsageCase{"within_comma_as_decimal_point", {"--by", offsets, "--within", "0/0/99,5/100"},
            "--within: '99,5' is not a valid floating point value"},
        UsageCase{"within_empty_number", {"--by", offsets, "--within", "0//100/100"},
            "--within: '' is not a valid floating point value"},
        UsageCase{"within_without_a_value", {"--by", offsets, "--within"}, "--within needs a value"},
        UsageCase{"within_twice",
            {"--by", offsets, "--within", "0/0/1/1", "--within", "0/0/2/2", "missing.con"},
            "--within may be given only once"},
        UsageCase{"within_without_by", {"--within", "0/0/1/1"}, "missing --by DX/DY/DZ or --turn DEGREES"},
        UsageCase{"whole_map_with_a_value", {"--by", offsets, "--whole-map=yes", "missing.con"},
            "--whole-map takes no value"},
        UsageCase{"whole_map_within", {"--by", offsets, "--whole-map", "--within=0/0/55/55", "missing.con"},
            "--whole-map moves the whole map, its playable area with it, and --within only what stands in "
            "the area: give one of them"},
        UsageCase{"turn_without_a_pivot", {"--turn", "90", "missing.con"},
            "--turn needs --about X/Z, the point to turn about, or --within, whose centre it then is"},
        UsageCase{"about_without_turn", {"--by", offsets, "--about", "0/0", "missing.con"},
            "--about needs --turn DEGREES"},
        UsageCase{"turn_not_a_number", {"--turn", "9O", "--about", "0/0"},
            "--turn: '9O' is not a valid floating point value"},
        UsageCase{"turn_comma_as_decimal_point", {"--turn=22,5", "--about", "0/0"},
            "--turn: '22,5' is not a valid floating point value"},
        UsageCase{"turn_twice", {"--turn", "90", "--turn", "45", "--about", "0/0"},
            "--turn may be given only once"},
        UsageCase{"about_one_number", {"--turn", "90", "--about", "5"},
            "--about needs two numbers X/Z joined by '/', like 512/-210.5, not '5'"},
        UsageCase{"about_not_a_number", {"--turn", "90", "--about", "5/z"},
            "--about: 'z' is not a valid floating point value"}),
    test::CaseName());

struct MapCase {
    const char* name;
    Arguments options;
    std::string output;
    std::string report;
    friend void PrintTo(const MapCase& row, std::ostream* out) { *out << row.name; }
};

class MapMoves : public ShiftTool, public ::testing::WithParamInterface<MapCase> { };

// One line for each case a move has to tell apart: a position near the origin, one far from it, an
// area point and a sound position. The area point has no height; its two numbers are X and Z.
const std::string map_part = "Object.absolutePosition 10/0/10\r\n"
                             "Object.absolutePosition 200/0/10\r\n"
                             "CombatArea.addAreaPoint 50/50\r\n"
                             "ObjectTemplate.position 60/5/60\r\n";

// Part of a map, or the whole of it, and what -v says of each input.
TEST_P(MapMoves, ShiftsWhatIsAskedAndSaysSo)
{
    put_file(folder_ / "map.con", map_part);
    Arguments arguments{"-v", "--by", "1/2/3"};
    arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
    arguments.push_back("map.con");
    const Outcome outcome = run_tool(arguments);
    EXPECT_EQ(outcome.status, exit_done);
    EXPECT_EQ(outcome.out, GetParam().output);
    EXPECT_EQ(outcome.err, lines({"kelvadrin-shift: map.con: " + GetParam().report}));
}

// 100/100/0/0 gives the corners in reverse and still means the square from 0 to 100: the position
// at 10/10 is inside, the one at 200/10 is not. The sound at 60/60 moves to 61/7/63 there, but
// lies outside 0/0/55/55, where the report leaves sounds out. The area point at 50/50 stays even
// inside the area; the whole map moves it, to 51/53.
INSTANTIATE_TEST_SUITE_P(ShiftTool, MapMoves,
    ::testing::Values(MapCase{"plain", {},
                          "Object.absolutePosition 11/2/13\r\nObject.absolutePosition 201/2/13\r\n"
                          "CombatArea.addAreaPoint 50/50\r\nObjectTemplate.position 60/5/60\r\n",
                          "2 position lines shifted"},
        MapCase{"within", {"--within", "100/100/0/0"},
            "Object.absolutePosition 11/2/13\r\nObject.absolutePosition 200/0/10\r\n"
            "CombatArea.addAreaPoint 50/50\r\nObjectTemplate.position 61/7/63\r\n",
            "1 position line shifted, 1 left outside the area; 1 sound position shifted"},
        MapCase{"within_without_a_sound", {"--within", "0/0/55/55"},
            "Object.absolutePosition 11/2/13\r\nObject.absolutePosition 200/0/10\r\n"
            "CombatArea.addAreaPoint 50/50\r\nObjectTemplate.position 60/5/60\r\n",
            "1 position line shifted, 1 left outside the area"},
        MapCase{"whole_map", {"--whole-map"},
            "Object.absolutePosition 11/2/13\r\nObject.absolutePosition 201/2/13\r\n"
            "CombatArea.addAreaPoint 51/53\r\nObjectTemplate.position 61/7/63\r\n",
            "2 position lines shifted; 1 area point and 1 sound position shifted"}),
    test::CaseName());

// The reports quote line numbers of this text, so a line put in between changes them. v_spawn is
// declared with numbers, v_copy with another variable and v_passed not at all; c_edge and v_tower
// are each used in more than one way.
const std::string spawns = "var v_spawn = 846.3891/153.3537/817.943\r\n"
                           "Object.absolutePosition v_spawn\r\n"
                           "var v_copy = v_spawn\r\n"
                           "Object.absolutePosition v_copy\r\n"
                           "Object.absolutePosition v_passed\r\n"
                           "const c_edge = 50/50\r\n"
                           "CombatArea.addAreaPoint c_edge\r\n"
                           "ObjectTemplate.position c_edge\r\n"
                           "var v_tower = 1/2/3\r\n"
                           "Object.rotation v_tower\r\n"
                           "Object.absolutePosition v_tower\r\n";

// Positions held in variables: what -v counts, and each one left with its line.
TEST_F(ShiftTool, VerboseTellsOfPositionsInVariables)
{
    put_file(folder_ / "spawns.con", spawns);
    struct Case {
        Arguments options;
        std::string report;
    };
    const std::string undeclared = "kelvadrin-shift: spawns.con:5: v_passed is not declared in this script; "
                                   "the position is left as it is";
    const std::string copied
        = "kelvadrin-shift: spawns.con:3: v_copy is not declared with numbers; left as it is";
    const std::string turned = "kelvadrin-shift: spawns.con:9: v_tower is used both as a position and by "
                               "line 10, which does not move; left as it is";
    // Only v_spawn can move. An area point and a sound share c_edge, so it is noted when the sound
    // moves within an area and when both move with the whole map; the plain move touches neither.
    // The notes follow the order of the lines: 3, 5, 6, 9. No position line holds numbers itself,
    // hence the 0.
    const Case cases[] = {
        {{},
            lines({"kelvadrin-shift: spawns.con: 0 position lines shifted; 1 variable declaration shifted",
                copied, undeclared, turned})},
        // A sound within an area moves: its variable, that an area point uses too, is left.
        {{"--within", "0/0/100/100"},
            lines({"kelvadrin-shift: spawns.con: 0 position lines shifted, 0 left outside the area; "
                   "0 variable declarations shifted, 1 left outside the area",
                copied, undeclared,
                "kelvadrin-shift: spawns.con:6: c_edge is used both as a position and by line 7, which does "
                "not move; left as it is",
                turned})},
        {{"--whole-map"},
            lines(
                {"kelvadrin-shift: spawns.con: 0 position lines shifted; 0 area points and 0 sound positions "
                 "shifted; 1 variable declaration shifted",
                    copied, undeclared,
                    "kelvadrin-shift: spawns.con:6: c_edge is used both as a position and as an area point; "
                    "left as it is",
                    turned})},
    };
    for (const Case& c : cases) {
        Arguments arguments{"-v", "--by", "1/2/3"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back("spawns.con");
        const Outcome outcome = run_tool(arguments);
        EXPECT_EQ(outcome.status, exit_done);
        EXPECT_EQ(outcome.err, c.report);
        // The test for empty options must come first, as there is no options[0] then. v_spawn lies
        // at 846/818, outside the area, and keeps its numbers with --within; otherwise 1/2/3 is
        // added to them.
        EXPECT_TRUE(outcome.out.starts_with(c.options.empty() || c.options[0] != "--within"
                ? "var v_spawn = 847.3891/155.3537/820.943\r\n"
                : "var v_spawn = 846.3891/153.3537/817.943\r\n"))
            << outcome.out;
    }
    // Without -v the tool says nothing.
    EXPECT_EQ(run_tool({"--by", "1/2/3", "spawns.con"}).err, "");
}

TEST(MapOptions, AreReadIntoTheOptions)
{
    const ParsedOptions plain = parse_options({"--by", offsets, "a.con"});
    EXPECT_EQ(plain.usage_error, "");
    EXPECT_FALSE(plain.options.corners);
    EXPECT_FALSE(plain.options.whole_map);
    // The numbers are kept as the texts that were typed and in the same order; nothing is rounded
    // or sorted at this stage.
    const ParsedOptions area = parse_options({"--within=-100/-50/400/250.5", "--by", offsets, "a.con"});
    EXPECT_EQ(area.usage_error, "");
    EXPECT_EQ(area.options.corners, (CornerTexts{"-100", "-50", "400", "250.5"}));
    EXPECT_EQ(area.options.offsets, (OffsetTexts{"10", "0.5", "-24.12"}));
    EXPECT_FALSE(area.options.turn);
    // A turn about a given point needs no offsets; they stay empty instead of becoming 0/0/0.
    const ParsedOptions turn = parse_options({"--turn=-12.5", "--about", "512/-210.5", "a.con"});
    EXPECT_EQ(turn.usage_error, "");
    EXPECT_FALSE(turn.options.offsets);
    EXPECT_EQ(turn.options.turn, "-12.5");
    EXPECT_EQ(turn.options.about, (std::array<std::string, 2>{"512", "-210.5"}));
}

const std::string compound = "Object.create Hut\r\n"
                             "Object.absolutePosition 10/5.50/0\r\n"
                             "Object.rotation 0/0/0\r\n"
                             "Object.create Fence\r\n"
                             "Object.rotation r\r\n"
                             "Object.absolutePosition 0/5/10\r\n"
                             "Object.create Crate\r\n"
                             "Object.absolutePosition -10/5/0\r\n"
                             "Object.create Tree\r\n"
                             "Object.absolutePosition 500/0/500\r\n"
                             "Object.rotation 45/0/0\r\n"
                             "ObjectTemplate.position 0/2/-10\r\n";

// A turn with and without offsets and an area, and what -v counts and names.
TEST_F(ShiftTool, Turns)
{
    put_file(folder_ / "compound.con", compound);
    struct Case {
        Arguments options;
        std::string output;
        std::vector<std::string> report;
    };
    const std::string no_rotation = "kelvadrin-shift: compound.con:7: Crate has no Object.rotation line: its "
                                    "position turned, and no heading was added";
    const std::string undeclared
        = "kelvadrin-shift: compound.con:5: r is not declared in this script; the heading is left as it is";
    // A turn by 90 about 0/0 takes x/z to z/-x: Hut goes from 10/0 to 0/-10, and the heading of
    // Tree from 45 to 135. The second case turns by -90 about the centre of the area, also 0/0,
    // and adds the offsets afterwards: 10/0 becomes 0/10, then 1/11. The sound moves only there,
    // as only that case has an area. A height that is not shifted keeps its text, 5.50; with 1
    // added it is written 6.5.
    const Case cases[] = {
        {{"--turn", "90", "--about", "0/0"},
            "Object.create Hut\r\nObject.absolutePosition 0/5.50/-10\r\nObject.rotation 90/0/0\r\n"
            "Object.create Fence\r\nObject.rotation r\r\nObject.absolutePosition 10/5/0\r\n"
            "Object.create Crate\r\nObject.absolutePosition 0/5/10\r\n"
            "Object.create Tree\r\nObject.absolutePosition 500/0/-500\r\nObject.rotation 135/0/0\r\n"
            "ObjectTemplate.position 0/2/-10\r\n",
            {"kelvadrin-shift: compound.con: 4 position lines turned; 4 objects and 2 headings turned",
                undeclared, no_rotation}},
        {{"--turn", "-90", "--by", "1/1/1", "--within", "-20/-20/20/20"},
            "Object.create Hut\r\nObject.absolutePosition 1/6.5/11\r\nObject.rotation -90/0/0\r\n"
            "Object.create Fence\r\nObject.rotation r\r\nObject.absolutePosition -9/6/1\r\n"
            "Object.create Crate\r\nObject.absolutePosition 1/6/-9\r\n"
            "Object.create Tree\r\nObject.absolutePosition 500/0/500\r\nObject.rotation 45/0/0\r\n"
            "ObjectTemplate.position 11/3/1\r\n",
            {"kelvadrin-shift: compound.con: 3 position lines turned and shifted, 1 left outside the area; "
             "3 objects and 1 heading turned; 1 sound position turned and shifted",
                undeclared, no_rotation}},
    };
    for (const Case& c : cases) {
        Arguments arguments{"-v"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back("compound.con");
        const Outcome outcome = run_tool(arguments);
        EXPECT_EQ(outcome.status, exit_done);
        EXPECT_EQ(outcome.out, c.output);
        EXPECT_EQ(outcome.err, lines(c.report));
    }
}

} // namespace
} // namespace kelvadrin::cli
