/*
 * Reads a script after checking its size against the memory at hand, and turns a failure into a
 * message in the result; when the check fails, nothing is read.
 */
#include "ScriptLoading.h"

#include "MemoryCheck.h"
#include "messages.h"

#include <QFile>

#include <filesystem>
#include <utility>

namespace kelvadrin {
namespace {

ReadHook& read_hook()
{
    static ReadHook hook;
    return hook;
}

} // namespace

QString file_message(FileFailure failure, const QString& file_name, std::size_t line)
{
    return QString::fromStdString(file_failure_message(failure, file_name.toStdString(), line));
}

LoadedScript load_script(const QString& file_name)
{
    LoadedScript script;
    const std::filesystem::path name = QFile::encodeName(file_name).toStdString();
    // Without a size (a pipe, a missing file) the reading decides.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(name, error);
    // The lines are not counted yet, so 0 gives the lowest estimate: 1000 bytes ask for 5500. Only
    // a script that fails even this is refused here.
    if (!error && !memory_available(memory_to_show(size, 0))) {
        script.error = QString::fromStdString(too_large_message(file_name.toStdString(), size));
        return script;
    }
    ScriptText read = read_script_text(name, read_hook());
    if (read.failure != FileFailure::none)
        script.error = file_message(read.failure, file_name, read.nul_line);
    // Text and identity are taken over after a failure too, so error is what tells success.
    script.text = std::move(read.text);
    script.identity = read.identity;
    return script;
}

ReadHook set_read_hook(ReadHook hook)
{
    return std::exchange(read_hook(), std::move(hook));
}

} // namespace kelvadrin
