#include "CaseName.h"
#include "ScriptFileTest.h"
#include "ScriptReading.h"
#include "ScriptSaving.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kelvadrin {
namespace {

TEST_F(ScriptFile, ReadsEveryByteButNul)
{
    put_file(folder_ / "all.con", test::byte_range(1));
    const ScriptRead read = read_script_file(folder_ / "all.con");
    EXPECT_EQ(read.failure, FileFailure::none);
    EXPECT_EQ(read.bytes.view(), test::byte_range(1));
}

struct NotTextCase {
    const char* name;
    // Kept as a std::string because the rows hold NUL bytes; a plain C string would end at the
    // first of them.
    std::string bytes;
    // Counted from 1, as the reader reports it in nul_line.
    std::size_t line;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name on a failure,
    // instead of a dump of the object's raw bytes.
    friend void PrintTo(const NotTextCase& row, std::ostream* out) { *out << row.name; }
};

class NotText : public ScriptFile, public ::testing::WithParamInterface<NotTextCase> { };

// Loaded, such a file would be cut at its first NUL or changed, and saved so.
TEST_P(NotText, IsRefusedWithTheLineOfItsFirstNul)
{
    put_file(folder_ / "not.con", GetParam().bytes);
    const ScriptRead read = read_script_file(folder_ / "not.con");
    EXPECT_EQ(read.failure, FileFailure::not_text);
    EXPECT_EQ(read.nul_line, GetParam().line);
    // A refused file hands over no bytes at all, not even those before the NUL.
    EXPECT_TRUE(read.bytes.empty());
}

// Builds lines of 100 bytes, 99 letters and a newline, and then overwrites one byte with NUL. The
// byte at offset at is therefore on line at / 100 + 1. Keep at below size, and off the newline
// positions 99, 199 and so on, or a line end is lost.
std::string with_nul_at(std::size_t size, std::size_t at)
{
    std::string bytes(size, 'x');
    for (std::size_t i = 99; i < size; i += 100)
        bytes[i] = '\n';
    bytes[at] = '\0';
    return bytes;
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(ScriptFile, NotText,
    ::testing::Values(
        NotTextCase{"nul_in_a_line", "Object.absolutePosition 1/2/3\r\nrem a\0b\r\nrem tail\r\n"s, 2},
        NotTextCase{"utf16", "\xFF\xFEO\0b\0j\0\r\0\n\0"s, 1},
        NotTextCase{"picture", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, 3},
        NotTextCase{"nul_last", "A\nB\rC\r\n\0"s, 4},
        // Read in parts at once: the NUL far into a part other than the first.
        NotTextCase{"large", with_nul_at((9 << 20) + 5, (7 << 20) + 50), ((7 << 20) + 50) / 100 + 1}),
    test::CaseName());

// Large files are read in parts at once; each part must land in its place.
TEST_F(ScriptFile, ReadsALargeFileWhole)
{
    std::string large((9 << 20) + 5, '\0');
    // Values run from 1 to 251, so no NUL gets in and the file is not refused. The pattern repeats
    // every 251 bytes, an odd prime, so two parts whose distance is a power of two differ and a
    // swap would be noticed. Offsets 0, 1 and 36 give 1, 8 and 2.
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(1 + i * 7 % 251);
    put_file(folder_ / "large.con", large);
    const ScriptRead read = read_script_file(folder_ / "large.con");
    EXPECT_EQ(read.failure, FileFailure::none);
    // Compared inside EXPECT_TRUE so that a mismatch does not print nine megabytes of text;
    // EXPECT_EQ would.
    EXPECT_TRUE(read.bytes.view() == large);
}

TEST_F(ScriptFile, CannotOpenWhatIsNoFile)
{
    fs::create_directory(folder_ / "folder");
    // Nothing there, a folder in the file's place, and a parent folder that does not exist all
    // give the same failure.
    for (const char* name : {"missing.con", "folder", "nowhere/x.con"}) {
        const ScriptRead read = read_script_file(folder_ / name);
        EXPECT_EQ(read.failure, FileFailure::cannot_open) << name;
        EXPECT_TRUE(read.bytes.empty()) << name;
    }
}

TEST(ScriptFileMessages, NameTheFile)
{
    EXPECT_EQ(file_failure_message(FileFailure::cannot_open, "a.con"), "Cannot open file a.con");
    // The line number matters for not_text alone; the other calls leave the argument out.
    EXPECT_EQ(file_failure_message(FileFailure::not_text, "a.con", 3),
        "Cannot open file a.con: line 3 holds a NUL byte, which no text script holds");
    EXPECT_EQ(file_failure_message(FileFailure::cannot_create, "a.con"), "Cannot create file a.con");
    EXPECT_EQ(file_failure_message(FileFailure::stream_write, "a.con"), "Stream write error");
    EXPECT_EQ(file_failure_message(FileFailure::changed, "a.con"),
        "a.con was changed by another program since it was read; nothing was written");
    EXPECT_EQ(file_failure_message(FileFailure::busy, "a.con"),
        "a.con is being saved by another program; nothing was written");
    // The folder named is the path without its last part. A bare name has no folder part and gives
    // ".", while a file directly under the root gives "/" and not an empty name.
    const std::string refused = " does not let a new file take its place; nothing was written";
    EXPECT_EQ(file_failure_message(FileFailure::folder_refused, "a.con"),
        "a.con cannot be saved: its folder ." + refused);
    EXPECT_EQ(file_failure_message(FileFailure::folder_refused, "maps/north/a.con"),
        "maps/north/a.con cannot be saved: its folder maps/north" + refused);
    EXPECT_EQ(file_failure_message(FileFailure::folder_refused, "/a.con"), "/a.con cannot be saved: its folder /" + refused);
    EXPECT_EQ(file_failure_message(FileFailure::none, "a.con"), "");
}

TEST(ScriptFileMessages, RefusalsNameTheFile)
{
    EXPECT_EQ(not_text_message("s.con", 2),
        "Cannot open file s.con: line 2 holds a NUL byte, which no text script holds");
    EXPECT_EQ(changed_message("s.con"),
        "s.con was changed by another program since it was read; nothing was written");
}

struct WriteCase {
    const char* name;
    std::string bytes;
    // Whether a file of 10000 bytes is already there. It is longer than "short" and the empty
    // text, so an overwrite that did not cut the old tail would be seen.
    bool existing;
    friend void PrintTo(const WriteCase& row, std::ostream* out) { *out << row.name; }
};

class Writes : public ScriptFile, public ::testing::WithParamInterface<WriteCase> { };

TEST_P(Writes, ByteForByte)
{
    const WriteCase& c = GetParam();
    if (c.existing)
        put_file(folder_ / "out.con", std::string(10000, 'o'));
    EXPECT_EQ(write_script_file(folder_ / "out.con", c.bytes), FileFailure::none);
    EXPECT_TRUE(file_contents(folder_ / "out.con") == c.bytes);
    // The target must be the only entry: a temporary file that outlived the save would be listed
    // beside it.
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"out.con"});
}

INSTANTIATE_TEST_SUITE_P(ScriptFile, Writes,
    ::testing::Values(WriteCase{"new_file", "A\r\nB\r\n", false},
        WriteCase{"replaces_a_longer_file", "short", true}, WriteCase{"empty", "", true},
        WriteCase{"every_byte", test::byte_range(0), false},
        WriteCase{"several_pieces", std::string((3 << 20) + 17, 'x'), true}),
    test::CaseName());

TEST_F(ScriptFile, WritesPiecesJoined)
{
    // An empty piece adds nothing, and a line end may come in a piece of its own. With
    // std::nullopt there is no earlier read to compare the file with.
    const ScriptSave save{folder_ / "out.con", {"A\r\n", "", "B\r\nC", "\r\n"}, std::nullopt};
    EXPECT_EQ(write_script_file(save), FileFailure::none);
    EXPECT_EQ(file_contents(folder_ / "out.con"), "A\r\nB\r\nC\r\n");
}

TEST_F(ScriptFile, CannotCreateInAMissingFolderOrOverAFolder)
{
    fs::create_directory(folder_ / "folder");
    for (const char* name : {"nowhere/x.con", "folder"})
        EXPECT_EQ(write_script_file(folder_ / name, "text"), FileFailure::cannot_create) << name;
    // The failed save must not have removed the folder or put a file in its place.
    EXPECT_TRUE(fs::is_directory(folder_ / "folder"));
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"folder"});
}

// One way for a save to break: the callback refuses this step at this piece, and the save must
// then report this failure. Rows for steps other than write use piece 0.
struct StepCase {
    const char* name;
    SaveStep step;
    std::size_t piece; // the write that fails
    FileFailure failure;
    friend void PrintTo(const StepCase& row, std::ostream* out) { *out << row.name; }
};

class FailingStep : public ScriptFile, public ::testing::WithParamInterface<StepCase> { };

// A save that fails at any step leaves the old file whole and nothing beside it.
TEST_P(FailingStep, KeepsTheOldFile)
{
    const StepCase& c = GetParam();
    // Three megabytes, so that the text goes out in more than one write and the later_write row,
    // which refuses piece 1, has something to refuse.
    const std::string big(3 << 20, 'n');
    // Through an unnamed temporary file, and through a named one.
    for (const bool unnamed : {true, false}) {
        // A save through an unnamed file does not come to the named_file step, so nothing would
        // fail in this round.
        if (unnamed && c.step == SaveStep::named_file)
            continue;
        put_file(folder_ / "keep.con", "old text\r\n");
        // Returns false for the row's own step and piece and, in the second round, for
        // unnamed_file too, which pushes the save on to a named file. For later_write, piece 0
        // passes and piece 1 is refused.
        const auto failing = [&](SaveStep step, std::size_t piece) {
            return (step != c.step || piece != c.piece) && (unnamed || step != SaveStep::unnamed_file);
        };
        EXPECT_EQ(write_script_file(folder_ / "keep.con", big, failing), c.failure) << unnamed;
        EXPECT_EQ(file_contents(folder_ / "keep.con"), "old text\r\n") << unnamed;
        EXPECT_EQ(folder_.entries(), std::vector<std::string>{"keep.con"}) << unnamed;
    }
}

// Failures while the new file is being set up count as cannot_create, and those from the first
// write onwards as stream_write. A refused check is reported as changed, since that step compares
// the target with what was read.
INSTANTIATE_TEST_SUITE_P(ScriptFile, FailingStep,
    ::testing::Values(
        StepCase{"no_room_for_a_named_file", SaveStep::named_file, 0, FileFailure::cannot_create},
        StepCase{"attributes", SaveStep::attributes, 0, FileFailure::cannot_create},
        StepCase{"first_write", SaveStep::write, 0, FileFailure::stream_write},
        StepCase{"later_write", SaveStep::write, 1, FileFailure::stream_write},
        StepCase{"flush", SaveStep::flush, 0, FileFailure::stream_write},
        StepCase{"check", SaveStep::check, 0, FileFailure::changed},
        StepCase{"replace", SaveStep::replace, 0, FileFailure::stream_write}),
    test::CaseName());

// Where the system has no files without a name, a named one does.
TEST_F(ScriptFile, SavesThroughANamedFile)
{
    put_file(folder_ / "out.con", "old");
    const auto no_unnamed = [](SaveStep step, std::size_t) { return step != SaveStep::unnamed_file; };
    EXPECT_EQ(write_script_file(folder_ / "out.con", "new", no_unnamed), FileFailure::none);
    EXPECT_EQ(file_contents(folder_ / "out.con"), "new");
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"out.con"});
}

// The replacing step fails: a folder has taken the target's name meanwhile.
TEST_F(ScriptFile, FailedReplaceLeavesNoTemporaryFile)
{
    const fs::path target = folder_ / "out.con";
    const auto meddling = [&](SaveStep step, std::size_t) {
        // By the flush the text has been written but the target is not yet replaced. The callback
        // returns true, so the failure comes from the system's own replace and not from a refused
        // step.
        if (step == SaveStep::flush) {
            fs::create_directory(target);
            put_file(target / "inside", "x");
        }
        return true;
    };
    EXPECT_EQ(write_script_file(target, "new text", meddling), FileFailure::stream_write);
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"out.con"});
}

// The temporary file of a save of map.con: hidden, ".map.con.kelvadrin-"
// and eight hex digits (not the lock beside it on Windows).
fs::path temporary_of(const TempFolder& folder)
{
    for (const std::string& name : folder.entries()) {
        if (name.starts_with(".map.con.kelvadrin-") && !name.ends_with("-lock"))
            return folder / name;
    }
    return {};
}

// The file a message says the new text is kept in.
fs::path kept_in(const std::string& message)
{
    constexpr std::string_view kept = "; its new text is kept in ";
    const std::size_t at = message.find(kept);
    if (at == std::string::npos)
        return {};
    const std::string name = message.substr(at + kept.size());
    return fs::path(std::u8string(name.begin(), name.end()));
}

struct FailedReplaceCase {
    const char* name;
    // What the system did before it said the replace failed.
    std::function<void(const fs::path& target, const fs::path& temporary)> done;
    bool free_name_taken; // moving the new file into a name left free fails too
    FileFailure failure;
    const char* target; // what the script's name holds then; "" none
    friend void PrintTo(const FailedReplaceCase& row, std::ostream* out) { *out << row.name; }
};

class FailedReplace : public ScriptFile, public ::testing::WithParamInterface<FailedReplaceCase> { };

// Whatever the replace did before it failed, a whole text (the old one or
// the new one) stays under a name the message gives: the script's, or the
// file the new text is kept in.
TEST_P(FailedReplace, LeavesAWholeTextUnderANameTheMessageGives)
{
    const FailedReplaceCase& c = GetParam();
    const fs::path target = folder_ / "map.con";
    put_file(target, "old");
    const auto failing = [&](SaveStep step, std::size_t) {
        if (step == SaveStep::replace)
            c.done(target, temporary_of(folder_));
        return step != SaveStep::replace && !(c.free_name_taken && step == SaveStep::take_free_name);
    };
    const SaveOutcome outcome
        = write_script_files(std::vector<ScriptSave>{{target, {"new"}, file_identity(target)}}, failing);
    EXPECT_EQ(outcome.failure, c.failure);
    EXPECT_EQ(fs::exists(target) ? file_contents(target) : "", c.target);
    const std::string message = save_failure_message(outcome, "map.con");
    std::vector<std::string> expected;
    if (*c.target != '\0')
        expected.push_back("map.con");
    if (c.failure == FileFailure::kept) {
        const fs::path kept = kept_in(message);
        EXPECT_EQ(kept, outcome.kept);
        EXPECT_EQ(file_contents(kept), "new") << message;
        expected.push_back(kept.filename().string());
    } else {
        EXPECT_EQ(message, c.failure == FileFailure::none ? "" : "Stream write error");
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder_.entries(), expected);
}

INSTANTIATE_TEST_SUITE_P(ScriptFile, FailedReplace,
    ::testing::Values(
        // Held open by another program, or no right to remove it (ReplaceFileW's
        // ERROR_UNABLE_TO_REMOVE_REPLACED).
        FailedReplaceCase{"nothing_moved", [](const fs::path&, const fs::path&) {}, false,
            FileFailure::stream_write, "old"},
        // ReplaceFileW without a backup name (ERROR_UNABLE_TO_MOVE_REPLACEMENT),
        // or its steps cut short: the old file gone, the new one beside it.
        FailedReplaceCase{"old_file_gone",
            [](const fs::path& target, const fs::path&) { fs::remove(target); }, false, FileFailure::none,
            "new"},
        FailedReplaceCase{"old_file_gone_and_its_name_refused",
            [](const fs::path& target, const fs::path&) { fs::remove(target); }, true, FileFailure::kept, ""},
        // The name was written through but the flush that follows failed.
        FailedReplaceCase{"moved_but_reported_failed",
            [](const fs::path& target, const fs::path& temporary) { fs::rename(temporary, target); }, false,
            FileFailure::none, "new"},
        // Another program put its own file there meanwhile.
        FailedReplaceCase{"another_file_took_the_name",
            [](const fs::path& target, const fs::path&) {
                fs::remove(target);
                put_file(target, "theirs");
            },
            false, FileFailure::kept, "theirs"}),
    test::CaseName());

// Someone watching the folder always finds the script there, as one rename
// puts the new file in the old one's place.
TEST_F(ScriptFile, FolderNeverLacksTheScript)
{
    const fs::path target = folder_ / "map.con";
    put_file(target, "old");
    std::atomic<bool> saving{true};
    std::atomic<int> missing{0};
    std::thread watcher([&] {
        while (saving) {
            if (!fs::exists(target))
                ++missing;
        }
    });
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(write_script_file(target, "new " + std::to_string(i)), FileFailure::none);
    saving = false;
    watcher.join();
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"map.con"});
}

// Two saves of one script at once: the second waits while the first holds
// the file (here it gives up at once), and once the first is done, finds it
// changed since it read it.
TEST_F(ScriptFile, SecondSaveOfOneScriptWaitsThenFindsItChanged)
{
    const fs::path target = folder_ / "map.con";
    put_file(target, "old");
    const ScriptRead read = read_script_file(target);
    const auto gives_up = [](SaveStep step, std::size_t) { return step != SaveStep::wait; };
    const std::vector<ScriptSave> second{{target, {"second"}, read.identity}};
    FileFailure meanwhile = FileFailure::none;
    const auto second_meanwhile = [&](SaveStep step, std::size_t) {
        if (step == SaveStep::replace)
            meanwhile = write_script_files(second, gives_up).failure;
        return true;
    };
    EXPECT_EQ(
        write_script_files(std::vector<ScriptSave>{{target, {"first"}, read.identity}}, second_meanwhile)
            .failure,
        FileFailure::none);
    EXPECT_EQ(meanwhile, FileFailure::busy);
    EXPECT_EQ(write_script_files(second, gives_up).failure, FileFailure::changed);
    EXPECT_EQ(file_contents(target), "first");
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"map.con"});
}

// A name as long as the system allows leaves no room for a temporary name
// made of it; the save is atomic all the same.
TEST_F(ScriptFile, LongNameIsReplacedAtomically)
{
    // The name has 244 characters. A leading dot, ".kelvadrin-" and eight digits would add 20 and
    // make 264, above the 255 that common file systems allow.
    const fs::path target = folder_ / (std::string(240, 'n') + ".con");
    put_file(target, "old");
    const std::optional<FileIdentity> before = file_identity(target);
    EXPECT_EQ(write_script_file(target, "new"), FileFailure::none);
    EXPECT_EQ(file_contents(target), "new");
    // Stops the test before either optional is dereferenced below.
    ASSERT_TRUE(before && file_identity(target));
    EXPECT_NE(file_identity(target)->file, before->file); // a new file took the name
    EXPECT_EQ(folder_.entries().size(), 1U);
}

// A machine that went down between naming a temporary file and putting it in
// place left it behind; the next save of that script takes it away, and
// only its.
TEST_F(ScriptFile, LeftTemporaryFilesGoWithTheNextSave)
{
    const std::string long_name = std::string(40, 'l') + ".con";
    // The pattern is a dot, the script's name, ".kelvadrin-" and eight hex digits. A long name is
    // cut to its first 32 characters, so the 44 of long_name leave only 32 letters l.
    const std::vector<std::string> left{
        ".map.con.kelvadrin-0123abcd", '.' + long_name.substr(0, 32) + ".kelvadrin-89abcdef"};
    // Near misses that must stay: a last character that is no hex digit, seven digits in place of
    // eight, another script's name, and no leading dot.
    const std::vector<std::string> kept{".map.con.kelvadrin-0123abcX", ".map.con.kelvadrin-0123abc",
        ".other.con.kelvadrin-0123abcd", "map.con.kelvadrin-0123abcd"};
    for (const std::string& name : left)
        put_file(folder_ / name, "left");
    for (const std::string& name : kept)
        put_file(folder_ / name, "kept");
    for (const std::string& name : {std::string("map.con"), long_name}) {
        put_file(folder_ / name, "old");
        EXPECT_EQ(write_script_file(folder_ / name, "new"), FileFailure::none);
    }
    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), {"map.con", long_name});
    // The list is compared in order, and the names just added stand at its end, so it has to be
    // sorted first.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder_.entries(), expected);
}

// Somebody else's change between reading and saving is not lost.
TEST_F(ScriptFile, ChangeSinceTheReadIsKept)
{
    put_file(folder_ / "map.con", "old");
    const ScriptRead read = read_script_file(folder_ / "map.con");
    ASSERT_EQ(read.failure, FileFailure::none);
    // Appending takes the file from 3 to 13 bytes, so the change shows in its size as well as its
    // time.
    std::ofstream(folder_ / "map.con", std::ios::binary | std::ios::app) << "\r\nappended";
    const ScriptSave save{folder_ / "map.con", {"new"}, read.identity};
    EXPECT_EQ(write_script_file(save), FileFailure::changed);
    EXPECT_EQ(file_contents(folder_ / "map.con"), "old\r\nappended");
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"map.con"});
    // Unchanged, it is replaced.
    const ScriptRead again = read_script_file(folder_ / "map.con");
    EXPECT_EQ(write_script_file(ScriptSave{folder_ / "map.con", {"new"}, again.identity}), FileFailure::none);
    EXPECT_EQ(file_contents(folder_ / "map.con"), "new");
}

// Three files saved in one call. SetUp gives each an old text, saves() lists the new ones in the
// same order, and states() tells which of them have been replaced. SaveOutcome's failed is an
// index into that order, and replaced is a count.
class Batch : public ScriptFile {
protected:
    void SetUp() override
    {
        for (const char* name : {"m1.con", "m2.con", "m3.con"})
            put_file(folder_ / name, std::string("old ") + name);
    }
    std::vector<ScriptSave> saves() const
    {
        return {{folder_ / "m1.con", {"new 1"}, std::nullopt}, {folder_ / "m2.con", {"new 2"}, std::nullopt},
            {folder_ / "m3.con", {"new 3"}, std::nullopt}};
    }
    // Each file's text, "old" or "new", in order.
    std::vector<std::string> states() const
    {
        std::vector<std::string> found;
        for (const char* name : {"m1.con", "m2.con", "m3.con"})
            found.push_back(file_contents(folder_ / name).substr(0, 3));
        return found;
    }
    using States = std::vector<std::string>;
};

TEST_F(Batch, ReplacesEveryFile)
{
    const SaveOutcome outcome = write_script_files(saves());
    EXPECT_EQ(outcome.failure, FileFailure::none);
    EXPECT_EQ(outcome.replaced, 3U);
    // The parentheses keep the preprocessor from splitting the braced list at its commas.
    EXPECT_EQ(states(), (States{"new", "new", "new"}));
    EXPECT_EQ(folder_.entries(), (States{"m1.con", "m2.con", "m3.con"}));
}

// Any failure before the files are replaced leaves every one of them old.
TEST_F(Batch, FailureBeforeReplacingReplacesNothing)
{
    for (const SaveStep step : {SaveStep::write, SaveStep::flush, SaveStep::check}) {
        std::size_t seen = 0;
        // The counter moves only when the step matches, because || stops at the first true
        // operand. These texts are short, one write each, so the second match belongs to m2.con
        // and failed is its index, 1.
        const auto second_fails = [&](SaveStep at, std::size_t) { return at != step || ++seen != 2; };
        const SaveOutcome outcome = write_script_files(saves(), second_fails);
        EXPECT_NE(outcome.failure, FileFailure::none);
        EXPECT_EQ(outcome.failed, 1U);
        EXPECT_EQ(outcome.replaced, 0U);
        EXPECT_EQ(states(), (States{"old", "old", "old"}));
        EXPECT_EQ(folder_.entries(), (States{"m1.con", "m2.con", "m3.con"}));
    }
}

// Rare: putting the second in place fails after the first took its place.
TEST_F(Batch, FailedReplaceSaysWhatWasReplaced)
{
    std::size_t seen = 0;
    const auto second_fails
        = [&](SaveStep step, std::size_t) { return step != SaveStep::replace || ++seen != 2; };
    const SaveOutcome outcome = write_script_files(saves(), second_fails);
    EXPECT_EQ(outcome.failure, FileFailure::stream_write);
    EXPECT_EQ(outcome.failed, 1U);
    EXPECT_EQ(outcome.replaced, 1U);
    // The first file keeps its new text, as nothing is rolled back, and the third is not replaced
    // after the failure.
    EXPECT_EQ(states(), (States{"new", "old", "old"}));
    EXPECT_EQ(folder_.entries(), (States{"m1.con", "m2.con", "m3.con"}));
}

// Another batch replaces the second file after this one checked it and put
// the first in place: the second is not replaced, and the message says that
// much, not that nothing was written.
TEST_F(Batch, ChangeFoundAfterOthersWereReplacedSaysSo)
{
    std::vector<ScriptSave> batch = saves();
    for (ScriptSave& save : batch)
        save.read_as = read_script_file(save.name).identity;
    bool changed = false;
    const auto other_batch = [&](SaveStep step, std::size_t) {
        if (step == SaveStep::replace && !changed) {
            put_file(folder_ / "m2.con", "theirs, longer");
            changed = true;
        }
        return true;
    };
    const SaveOutcome outcome = write_script_files(batch, other_batch);
    EXPECT_EQ(outcome.failure, FileFailure::changed);
    EXPECT_EQ(outcome.failed, 1U);
    EXPECT_EQ(outcome.replaced, 1U);
    EXPECT_EQ(save_failure_message(outcome, "m2.con"),
        "m2.con was changed by another program since it was read; it was not replaced");
    EXPECT_EQ(save_failure_message({FileFailure::changed, 0, 0, {}}, "m1.con"),
        "m1.con was changed by another program since it was read; nothing was written");
    EXPECT_EQ(file_contents(folder_ / "m2.con"), "theirs, longer");
}

} // namespace
} // namespace kelvadrin
