#include "Options.h"

#include "messages.h"
#include "number.h"

#include <optional>

namespace kelvadrin::cli {
namespace {

// Reads the options one by one; the first problem ends the reading.
class OptionReader {
public:
    explicit OptionReader(const QStringList& arguments)
        : arguments_(arguments)
    {
    }

    ParsedOptions read()
    {
        for (next_ = 0; next_ < arguments_.size() && error_.isEmpty();) {
            const QString argument = arguments_[next_++];
            if (optionsEnded_ || argument == QLatin1String("-") || !argument.startsWith(QLatin1Char('-')))
                options_.inputs.append(argument);
            else if (!readOption(argument))
                break; // --help or --version: the rest does not matter
        }
        return {std::move(options_), error_};
    }

    [[nodiscard]] const std::optional<QString>& by() const noexcept { return by_; }

private:
    // False once the request is settled.
    bool readOption(const QString& argument)
    {
        if (argument == QLatin1String("--")) {
            optionsEnded_ = true;
            return true;
        }
        const qsizetype equals
            = argument.startsWith(QLatin1String("--")) ? argument.indexOf(QLatin1Char('=')) : -1;
        const QString name = equals < 0 ? argument : argument.left(equals);
        const std::optional<QString> attached
            = equals < 0 ? std::nullopt : std::optional<QString>(argument.mid(equals + 1));
        if (name == QLatin1String("--help") || name == QLatin1String("-h"))
            return settle(Request::Help);
        if (name == QLatin1String("--version"))
            return settle(Request::Version);
        if (name == QLatin1String("--in-place") || name == QLatin1String("-i"))
            options_.inPlace = true;
        else if (name == QLatin1String("--verbose") || name == QLatin1String("-v"))
            options_.verbose = true;
        else if (name == QLatin1String("--by"))
            by_ = value(name, attached);
        else if (name == QLatin1String("--output") || name == QLatin1String("-o"))
            options_.output = value(name, attached);
        else
            error_ = QStringLiteral("unknown option '%1'").arg(argument);
        if (attached && (name == QLatin1String("--in-place") || name == QLatin1String("--verbose")))
            error_ = QStringLiteral("%1 takes no value").arg(name);
        return true;
    }

    bool settle(Request request)
    {
        options_.request = request;
        return false;
    }

    // The option's value: after "=" or the next argument.
    QString value(const QString& name, const std::optional<QString>& attached)
    {
        QString given;
        if (attached)
            given = *attached;
        else if (next_ < arguments_.size())
            given = arguments_[next_++];
        if (given.isEmpty())
            error_ = QStringLiteral("%1 needs a value").arg(name);
        return given;
    }

    const QStringList& arguments_;
    qsizetype next_ = 0;
    bool optionsEnded_ = false;
    std::optional<QString> by_;
    Options options_;
    QString error_;
};

// The combinations that cannot work, found before anything is read.
QString checkCombination(const Options& options)
{
    if (!options.output.isEmpty() && options.inPlace)
        return QStringLiteral("--output and --in-place cannot be used together");
    if (options.inPlace && options.inputs.contains(QStringLiteral("-")))
        return QStringLiteral("--in-place needs files, not standard input");
    if (!options.output.isEmpty() && options.inputs.size() > 1)
        return QStringLiteral("--output takes a single input");
    if (!options.inPlace && options.inputs.size() > 1)
        return QStringLiteral("several input files need --in-place");
    return {};
}

} // namespace

QString parseOffsets(const QString& text, std::array<std::string, 3>& offsets)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return QStringLiteral("--by needs three offsets joined by '/', like 10/0.5/-24.12, not '%1'")
            .arg(text);
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        offsets[i] = parts[static_cast<qsizetype>(i)].toStdString();
        if (!read_number(offsets[i], '.').ok)
            return QStringLiteral("--by: %1").arg(QString::fromStdString(invalid_number_message(offsets[i])));
    }
    return {};
}

ParsedOptions parseOptions(const QStringList& arguments)
{
    OptionReader reader(arguments);
    ParsedOptions parsed = reader.read();
    if (!parsed.usageError.isEmpty() || parsed.options.request != Request::Shift)
        return parsed;
    if (!reader.by())
        parsed.usageError = QStringLiteral("missing --by DX/DY/DZ");
    else
        parsed.usageError = parseOffsets(*reader.by(), parsed.options.offsets);
    if (parsed.options.inputs.isEmpty())
        parsed.options.inputs.append(QStringLiteral("-"));
    if (parsed.usageError.isEmpty())
        parsed.usageError = checkCombination(parsed.options);
    return parsed;
}

} // namespace kelvadrin::cli
