#include "ErrorDisplay.h"

#include "AnsiText.h"
#include "WindowText.h"
#include "messages.h"

#include <utility>

namespace kelvadrin::win {
namespace {

ErrorSink& current_sink()
{
    static ErrorSink sink;
    return sink;
}

QuestionSink& current_question_sink()
{
    static QuestionSink sink;
    return sink;
}

std::wstring program_path()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A full buffer means the path was cut off, since a path that fits returns a length
        // without its terminating null; the buffer doubles until one fits.
        if (size < path.size()) {
            path.resize(size);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace

const std::wstring& application_title()
{
    // Worked out on the first call only; later calls return the same string.
    static const std::wstring title = from_utf8(application_title_for(to_utf8(program_path())));
    return title;
}

namespace {

void show_message(HWND owner, std::wstring message, UINT icon)
{
    const std::wstring text = with_full_stop(std::move(message));
    if (const ErrorSink& sink = current_sink()) {
        sink(application_title(), text);
        return;
    }
    // Without an owner, MB_TASKMODAL disables every window of the program.
    MessageBoxW(owner, text.c_str(), application_title().c_str(), MB_OK | icon | MB_TASKMODAL);
}

} // namespace

void show_error(HWND owner, std::wstring message)
{
    show_message(owner, std::move(message), MB_ICONSTOP);
}

void show_warning(HWND owner, std::wstring message)
{
    show_message(owner, std::move(message), MB_ICONWARNING);
}

bool ask_yes_no(HWND owner, const std::wstring& question)
{
    if (const QuestionSink& sink = current_question_sink())
        return sink(application_title(), question);
    // A box that cannot be shown returns 0, which counts as "No".
    return MessageBoxW(owner, question.c_str(), application_title().c_str(),
               MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_TASKMODAL)
        == IDYES;
}

QuestionSink set_question_sink(QuestionSink sink)
{
    return std::exchange(current_question_sink(), std::move(sink));
}

ErrorSink set_error_sink(ErrorSink sink)
{
    return std::exchange(current_sink(), std::move(sink));
}

} // namespace kelvadrin::win
