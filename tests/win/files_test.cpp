/*
 * Drives the form through opening, converting and saving scripts, and checks the files, the boxes,
 * the error texts and the questions that result. In most tests Button1 opens a script into Memo1,
 * Button2 makes the result in Memo2 and Button3 saves it. The file dialogs take their paths from
 * answers_ in the order they open, so the list has to match the order of the clicks; an empty list
 * or a nullopt cancels. Errors and questions pile up in errors_ and questions_ over a whole test,
 * so an exact comparison also shows that nothing else was reported.
 */
#include "FormTest.h"

#include <shlobj.h>

#include <cstring>
#include <fstream>

namespace kelvadrin::win::test {
namespace {

using kelvadrin::test::file_contents;
using kelvadrin::test::put_file;

class Files : public FolderFormTest {
protected:
    void SetUp() override
    {
        // The base makes the form, so it has to run before the offsets can be written into its
        // fields. Offsets of zero leave positions as they are.
        FolderFormTest::SetUp();
        set_offsets(L"0", L"0", L"0");
    }
};

std::string every_byte_but_line_breaks()
{
    std::string bytes;
    for (int b = 1; b < 256; ++b) {
        // Line breaks are left out because saving rewrites them; the other 253 bytes from 1 to 255
        // have to come back unchanged.
        if (b != '\r' && b != '\n')
            bytes += static_cast<char>(b);
    }
    return bytes;
}

TEST_F(Files, OpenStartSave)
{
    struct Row {
        const char* name;
        std::string file, saved;
    };
    // Each CR, LF or CR LF ends one line and is saved as CR LF. In "mixed" the closing LF CR
    // counts as two breaks, which leaves an empty line after D. A last line without a break gains
    // one, but an empty file stays empty.
    const Row rows[] = {
        {"LF", "A\nB\n", "A\r\nB\r\n"},
        {"lone CR", "A\rB", "A\r\nB\r\n"},
        {"mixed", "A\nB\r\nC\rD\n\r", "A\r\nB\r\nC\r\nD\r\n\r\n"},
        {"no final break", "A", "A\r\n"},
        {"empty last line", "A\r\n\r\n", "A\r\n\r\n"},
        {"empty file", "", ""},
        {"every byte", every_byte_but_line_breaks(), every_byte_but_line_breaks() + "\r\n"},
        {"byte-order mark kept", "\xEF\xBB\xBFObject.absolutePosition 1/2/3\n",
            "\xEF\xBB\xBFObject.absolutePosition 1/2/3\r\n"},
        {"position shifted", "rem x\nObject.absolutePosition 1.5/2/-3\n",
            "rem x\r\nObject.absolutePosition 2.5/3/-2\r\n"},
    };
    // With 1 added to each axis, 1.5/2/-3 becomes 2.5/3/-2. The row with the byte-order mark keeps
    // 1/2/3 under the same offsets: with the mark in front, its line is not shifted.
    set_offsets(L"1", L"1", L"1");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        put_file(folder_ / "in.con", row.file);
        // Button1 takes the first path and Button3 the second; Button2 opens no dialog.
        answers_ = {path(L"in.con"), path(L"out.con")};
        click(form_->Button1);
        click(form_->Button2);
        click(form_->Button3);
        EXPECT_TRUE(errors_.empty());
        EXPECT_EQ(file_contents(folder_ / "out.con"), row.saved);
        // Saving under another name must leave the opened file as it was, line breaks included.
        EXPECT_EQ(file_contents(folder_ / "in.con"), row.file);
    }
}

// Saved over the script last opened, a file another program changed since is
// not replaced; one it removed is written anew. Opened again, it saves.
TEST_F(Files, SavingOverAScriptChangedOutside)
{
    struct Row {
        const char* name;
        bool removed; // else a line is appended
        std::wstring saved_as;
        bool refused;
    };
    // A.CON names the same file as a.con on Windows, so another spelling must not get round the
    // check.
    const Row rows[] = {
        {"removed", true, L"a.con", false},
        {"changed, saved under another spelling", false, L"A.CON", true},
        {"changed", false, L"a.con", true},
    };
    const std::string script = "Object.absolutePosition 1/2/3\n";
    const std::string saved = "Object.absolutePosition 1/2/3\r\n";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        put_file(folder_ / "a.con", script);
        // The third path serves the second save of a row that is not refused; after a refusal it
        // is left over and replaced by the next row's list.
        answers_ = {path(L"a.con"), path(row.saved_as), path(row.saved_as)};
        click(form_->Button1);
        // The change has to fall between opening and saving, as the check is against the file as
        // it was read.
        if (row.removed)
            std::filesystem::remove(folder_ / "a.con");
        else
            std::ofstream(folder_ / "a.con", std::ios::binary | std::ios::app) << "rem added outside\n";
        click(form_->Button2);
        errors_.clear();
        click(form_->Button3);
        if (row.refused) {
            // The message names the path as picked for saving, not as opened.
            EXPECT_EQ(errors_,
                std::vector{path(row.saved_as)
                    + L" was changed by another program since it was read; nothing was written."});
            EXPECT_EQ(file_contents(folder_ / "a.con"), script + "rem added outside\n");
        } else {
            // The first save changed the file too; the second must take that as this window's own
            // work and not refuse it.
            click(form_->Button3); // over what it wrote
            EXPECT_TRUE(errors_.empty());
            EXPECT_EQ(file_contents(folder_ / "a.con"), saved);
        }
    }
    // Opened again, it saves, and again over what this window wrote.
    answers_ = {path(L"a.con"), path(L"a.con"), path(L"a.con")};
    errors_.clear();
    click(form_->Button1);
    click(form_->Button2);
    click(form_->Button3);
    click(form_->Button3);
    EXPECT_TRUE(errors_.empty());
    // The last row left the outside line in the file. Read anew, it becomes part of the script and
    // is saved with CR LF like the rest.
    EXPECT_EQ(file_contents(folder_ / "a.con"), saved + "rem added outside\r\n");
}

TEST_F(Files, NamesBeyondTheCodePage)
{
    // Neither 1252 nor 932 has all of these letters: 1252 lacks the omega and the Chinese
    // character, 932 the Ö. The name only survives if it stays UTF-16 all the way.
    const std::wstring name = L"\u00D6l \u03A9 \u6728.con";
    put_file(folder_ / name, "Object.absolutePosition 1/2/3\n");
    answers_ = {path(name), path(L"\u2603.con")};
    click(form_->Button1);
    click(form_->Button2);
    click(form_->Button3);
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(file_contents(folder_ / L"\u2603.con"), "Object.absolutePosition 1/2/3\r\n");
}

TEST_F(Files, Failures)
{
    struct Row {
        bool open;
        std::wstring name, message;
    };
    // The % stands for the full path, put in below. A directory cannot be opened or replaced as a
    // file, and a missing folder is not created for a save.
    const Row rows[] = {
        {true, L"missing \u03A9.con", L"Cannot open file %."},
        {true, L"folder_", L"Cannot open file %."},
        {false, L"nowhere\\out.con", L"Cannot create file %."},
        {false, L"folder_", L"Cannot create file %."},
    };
    std::filesystem::create_directory(folder_ / "folder_");
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.name));
        errors_.clear();
        answers_ = {path(row.name)};
        click(row.open ? form_->Button1 : form_->Button3);
        std::wstring message = row.message;
        message.replace(message.find(L'%'), 1, path(row.name));
        EXPECT_EQ(errors_, std::vector{message});
        EXPECT_EQ(bytes_of(form_->Memo1), "Memo1\r\n");
        // The folder made above is still the only entry, so a failed save leaves no file behind.
        EXPECT_EQ(folder_.entries(), std::vector<std::string>{"folder_"});
    }
}

TEST_F(Files, DialogsRememberNamesAndSavingStartsBesideTheScript)
{
    put_file(folder_ / "a.con", "A");
    answers_ = {path(L"a.con"), std::nullopt, path(L"b.con"), path(L"c.con")};
    click(form_->Button1); // opens a.con
    click(form_->Button1); // cancelled
    click(form_->Button3); // saves b.con
    click(form_->Button3); // saves c.con
    // The cancelled dialog opened with a.con and leaves that name in place. The first save has no
    // name yet and starts in the script's folder; the second offers b.con, whose path already says
    // where, so no folder is given.
    EXPECT_EQ(asked_,
        (std::vector<Asked>{{L"*.con", L""}, {path(L"a.con"), L""}, {L"*.con", folder_.path().wstring()},
            {path(L"b.con"), L""}}));
    EXPECT_EQ(form_->OpenDialog1.file_name(), path(L"a.con"));
    EXPECT_EQ(form_->SaveDialog1.file_name(), path(L"c.con"));
}

// After "Öffnen" of a script in another folder than the name last saved
// under, the save dialog starts beside the script, without that name.
TEST_F(Files, SavingStartsBesideAScriptOfAnotherFolder)
{
    std::filesystem::create_directories(folder_ / "north");
    put_file(folder_ / "a.con", "A");
    put_file(folder_ / "north/b.con", "B");
    std::vector<std::wstring> started_with; // the save dialog's name and folder
    // Replaces the fixture's answer function to note what Windows would be handed, not just the
    // dialog's own fields. lpstrFile is read while `name`, passed in to hold the text, is still
    // alive.
    ScriptDialog::set_answer([&](const ScriptDialog& dialog) -> std::optional<std::wstring> {
        std::vector<wchar_t> name;
        const OPENFILENAMEW shown = dialog.settings(form_->handle(), name);
        started_with.push_back(std::wstring(shown.lpstrFile) + L" in "
            + (shown.lpstrInitialDir != nullptr ? shown.lpstrInitialDir : L"(none)"));
        if (answers_.empty())
            return std::nullopt;
        auto answer = answers_.front();
        answers_.pop_front();
        return answer;
    });
    answers_ = {path(L"a.con"), path(L"out.con"), std::nullopt, path(L"north/b.con"), std::nullopt};
    click(form_->Button1);
    click(form_->Button3);
    click(form_->Button3);
    // The fixture's "no" would stop a save that asks first, so from here on the answer is yes.
    set_question_sink([](const std::wstring&, const std::wstring&) { return true; });
    click(form_->Button1);
    click(form_->Button3);
    EXPECT_TRUE(errors_.empty());
    // After the save to out.con the next dialog offers that name. Once north/b.con is open the
    // name is dropped and the dialog starts in north.
    EXPECT_EQ(started_with,
        (std::vector<std::wstring>{L"*.con in (none)", L"*.con in " + folder_.path().wstring(),
            path(L"out.con") + L" in (none)", path(L"a.con") + L" in (none)",
            L"*.con in " + (folder_ / "north").wstring()}));
}

// "Speichern" asks first when the lower box's result was made from another
// script or other fields than the form shows: named as the window names them.
TEST_F(Files, SavingAResultOfAnotherScriptAsksFirst)
{
    put_file(folder_ / "a.con", "Object.absolutePosition 1/2/3\n");
    put_file(folder_ / "b.con", "Object.absolutePosition 4/5/6\n");
    // Only the two opens use up a path. The third would serve a save, but both saves are answered
    // with no before a dialog opens.
    answers_ = {path(L"a.con"), path(L"b.con"), path(L"b.con")};
    click(form_->Button1);
    click(form_->Button2);
    click(form_->Button1);
    press(form_->Memo1, 'S', true);
    click(form_->CheckBox2);
    // Makes the result anew from b.con with the box ticked, so that unticking it is the only
    // difference left for the second question.
    click(form_->Button2);
    click(form_->CheckBox2);
    click(form_->Button3);
    EXPECT_EQ(questions_,
        (std::vector<std::wstring>{
            L"Das Ergebnis unten stammt aus \u201Ea.con\u201C; ge\u00F6ffnet ist jetzt \u201Eb.con\u201C. "
            L"Trotzdem speichern?",
            L"\u201EGanze Karte (Kampfgebiet und Kl\u00E4nge)\u201C wurde nach \u201EStart\u201C "
            L"ge\u00E4ndert; das Ergebnis unten stammt aus der alten Angabe. Trotzdem speichern?"}));
    // A save would have turned the LF into CR LF; the bare LF shows that nothing was written.
    EXPECT_EQ(file_contents(folder_ / "b.con"), "Object.absolutePosition 4/5/6\n");
    EXPECT_TRUE(errors_.empty());
}

// Closing asks while the lower box holds a result not yet saved; "Nein"
// keeps the window open, "Ja" closes it.
TEST_F(Files, ClosingAsksWhereWorkWouldBeLost)
{
    bool answer = false;
    // `answer` is captured by reference, so the one function says no first and yes later.
    set_question_sink([&](const std::wstring&, const std::wstring& question) {
        questions_.push_back(question);
        return answer;
    });
    // Start makes the unsaved result that the question is about.
    click(form_->Button2);
    SendMessageW(form_->handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindowVisible(form_->handle()));
    answer = true;
    SendMessageW(form_->handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(form_->handle()));
    EXPECT_EQ(questions_,
        std::vector<std::wstring>(2, L"Das Ergebnis unten ist nicht gespeichert. Trotzdem schlie\u00DFen?"));
}

// Logging off or shutting down asks as closing does: "Nein" keeps the
// session from ending, "Ja" lets it end; an end that cannot be stopped asks
// nothing.
TEST_F(Files, SessionEndAsksWhereWorkWouldBeLost)
{
    bool answer = false;
    set_question_sink([&](const std::wstring&, const std::wstring& question) {
        questions_.push_back(question);
        return answer;
    });
    const auto ending
        = [this](LPARAM reason) { return SendMessageW(form_->handle(), WM_QUERYENDSESSION, 0, reason); };
    // Before Start there is no result to lose, so the session may end without a question.
    EXPECT_EQ(ending(0), TRUE);
    EXPECT_TRUE(questions_.empty());
    click(form_->Button2);
    EXPECT_EQ(ending(ENDSESSION_LOGOFF), FALSE);
    answer = true;
    EXPECT_EQ(ending(0), TRUE);
    // Set back to no, so that the TRUE for a critical end cannot come from the answer.
    answer = false;
    EXPECT_EQ(ending(ENDSESSION_CRITICAL), TRUE);
    // Two questions for four messages: neither the first nor the critical one asked.
    EXPECT_EQ(questions_,
        std::vector<std::wstring>(2, L"Das Ergebnis unten ist nicht gespeichert. Trotzdem schlie\u00DFen?"));
    // WM_QUERYENDSESSION only asks for leave; the window stays open even after a yes.
    EXPECT_TRUE(IsWindowVisible(form_->handle()));
}

// A box that cannot have the memory for a text keeps its own; the limit
// stands in for the memory here.
TEST_F(Files, BoxesWithoutMemoryKeepTheirText)
{
    std::string script;
    // Each line has 30 bytes, so the script comes to 60,000, well over the limit of 10,000 set
    // below.
    for (int i = 0; i < 2'000; ++i)
        script += "Object.absolutePosition 1/2/3\n";
    put_file(folder_ / "in.con", script);
    answers_ = {path(L"in.con"), path(L"in.con")};
    SendMessageW(form_->Memo1, EM_SETLIMITTEXT, 10'000, 0);
    click(form_->Button1);
    EXPECT_EQ(errors_, std::vector<std::wstring>{L"Text exceeds memo capacity."});
    EXPECT_EQ(bytes_of(form_->Memo1), "Memo1\r\n");
    // Zero lifts the limit, so the same script now loads; Memo2 is then limited in its place to
    // make Start fail.
    SendMessageW(form_->Memo1, EM_SETLIMITTEXT, 0, 0);
    click(form_->Button1);
    SendMessageW(form_->Memo2, EM_SETLIMITTEXT, 10'000, 0);
    click(form_->Button2);
    // One error from the first open and one from Start; the second open added none.
    EXPECT_EQ(errors_, std::vector<std::wstring>(2, L"Text exceeds memo capacity."));
    EXPECT_EQ(bytes_of(form_->Memo2), "Memo2\r\n");
}

TEST_F(Files, DialogSettings)
{
    const DWORD flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER;
    // Saving asks before it replaces a file.
    for (const auto& [dialog, expected] : {std::pair{&form_->OpenDialog1, flags},
             std::pair{&form_->SaveDialog1, flags | static_cast<DWORD>(OFN_OVERWRITEPROMPT)}}) {
        std::vector<wchar_t> name;
        const OPENFILENAMEW shown = dialog->settings(form_->handle(), name);
        EXPECT_EQ(shown.hwndOwner, form_->handle());
        EXPECT_EQ(shown.Flags, expected);
        // The filter holds nulls within it, so its full length has to be given: 19 characters and
        // a null, 5 and a null, and the null that ends the list make 27. A plain string comparison
        // would stop at the first.
        EXPECT_EQ(std::wstring_view(shown.lpstrFilter, 27),
            std::wstring_view(L"CON-Dateien (*.con)\0*.con\0\0", 27));
        EXPECT_EQ(shown.nFilterIndex, 1u);
        EXPECT_EQ(shown.lpstrDefExt, nullptr);
        EXPECT_STREQ(shown.lpstrFile, L"*.con");
        EXPECT_EQ(shown.lpstrTitle, nullptr);
    }
}

// A failed "Start" makes "Speichern" ask first; the user's typing in the
// lower box ends that.
TEST_F(Files, SaveAfterAFailedStartAsksFirst)
{
    set_bytes(form_->Memo1, "Object.absolutePosition 1/2/3\r\nObject.absolutePosition x/2/3\r\n");
    click(form_->Button2);
    answers_ = {path(L"out.con")};
    click(form_->Button3);
    EXPECT_EQ(questions_,
        std::vector<std::wstring>{L"\u201EStart\u201C ist in Zeile 2 gescheitert; das Ergebnis unten ist "
                                  L"unvollst\u00E4ndig. Trotzdem speichern?"});
    // The answer was no, so no dialog opened and out.con is still waiting in answers_ for the save
    // below.
    EXPECT_TRUE(folder_.entries().empty());
    SetFocus(form_->Memo2);
    // A character message goes the way of real typing, which is what has to end the asking.
    SendMessageW(form_->Memo2, WM_CHAR, L'x', 1);
    pump();
    click(form_->Button3);
    EXPECT_EQ(questions_.size(), 1U);
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"out.con"});
}

// What the shell hands a window when files are dropped onto it.
HDROP dropped(const std::vector<std::wstring>& names)
{
    // Each name ends in a null and one more null ends the list, as in a.con, null, b.con, null,
    // null.
    std::wstring list;
    for (const std::wstring& name : names)
        list += name + L'\0';
    list += L'\0';
    const std::size_t size = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    // GHND gives zeroed memory, so the fields of DROPFILES not set below are zero.
    const HGLOBAL memory = GlobalAlloc(GHND, size);
    auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
    // pFiles is the distance in bytes from the start of the structure to the names, which follow
    // it directly; fWide marks them as UTF-16.
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    std::memcpy(
        reinterpret_cast<char*>(files) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    // The memory is not freed here; the handle goes to the window along with WM_DROPFILES.
    return static_cast<HDROP>(memory);
}

TEST_F(Files, DroppingFilesOpensTheFirst)
{
    put_file(folder_ / "a.con", "dropped\n");
    put_file(folder_ / "b.con", "other\n");
    for (const auto& names : {std::vector{path(L"a.con")}, std::vector{path(L"a.con"), path(L"b.con")}}) {
        SCOPED_TRACE(names.size());
        // Puts other text into the box before each drop, so that the second pass cannot succeed on
        // what the first one loaded.
        set_bytes(form_->Memo1, "held\r\n");
        SendMessageW(form_->handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(dropped(names)), 0);
        EXPECT_EQ(bytes_of(form_->Memo1), "dropped\r\n");
    }
    // When the first file is missing, the drop fails with its error; a.con, which exists, is not
    // tried in its place.
    SendMessageW(form_->handle(), WM_DROPFILES,
        reinterpret_cast<WPARAM>(dropped({path(L"gone.con"), path(L"a.con")})), 0);
    EXPECT_EQ(errors_, std::vector<std::wstring>{L"Cannot open file " + path(L"gone.con") + L"."});
    // The path comes with the drop, so no file dialog may open.
    EXPECT_TRUE(asked_.empty());
}

} // namespace
} // namespace kelvadrin::win::test
