/*
 * Turns the command line into ParsedOptions, or into the first usage error found. One pass over
 * the arguments sets flags, inputs and output directly, but keeps the values of --by, --within,
 * --turn and --about as raw text in the reader. A second step splits and checks those numbers, and
 * a third refuses combinations that cannot work. Each step runs only while there is no error, and
 * a request for help or the version ends the work after the pass.
 */
#include "Options.h"

#include "ToolTexts.h"
#include "number_read.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace kelvadrin::cli {
namespace {

// Reads the options one by one; the first problem ends the reading.
class OptionReader {
public:
    explicit OptionReader(const std::vector<std::string>& arguments)
        : arguments_(arguments)
    {
    }

    ParsedOptions read()
    {
        while (next_ < arguments_.size() && error_.empty()) {
            const std::string& argument = arguments_[next_++];
            // A lone "-" counts as an input, and after "--" so does every argument, even one such
            // as "--verbose".
            if (options_ended_ || argument == "-" || !argument.starts_with('-'))
                options_.inputs.push_back(argument);
            else if (!read_option(argument))
                break; // --help or --version: the rest does not matter
        }
        // Moves the options out, so a reader can be read once; the raw number texts stay behind
        // for split_values.
        return {std::move(options_), error_};
    }

    [[nodiscard]] const std::optional<std::string>& by() const noexcept { return by_; }
    [[nodiscard]] const std::optional<std::string>& within() const noexcept { return within_; }
    [[nodiscard]] const std::optional<std::string>& turn() const noexcept { return turn_; }
    [[nodiscard]] const std::optional<std::string>& about() const noexcept { return about_; }

private:
    // False once the request is settled.
    bool read_option(const std::string& argument)
    {
        if (argument == "--") {
            options_ended_ = true;
            return true;
        }
        // Only long options are split at "=": "--turn=90" gives the name "--turn" and the value
        // "90", while "-o=x" stays whole and is reported as unknown.
        const std::size_t equals = argument.starts_with("--") ? argument.find('=') : std::string::npos;
        const std::string name = argument.substr(0, equals);
        const std::optional<std::string> attached
            = equals == std::string::npos ? std::nullopt : std::optional(argument.substr(equals + 1));
        if (name == "--help" || name == "-h")
            return settle(Request::help);
        if (name == "--version")
            return settle(Request::version);
        if (name == "--in-place" || name == "-i")
            options_.in_place = true;
        else if (name == "--verbose" || name == "-v")
            options_.verbose = true;
        else if (name == "--whole-map")
            options_.whole_map = true;
        else if (name == "--keep-line-breaks")
            options_.keep_line_breaks = true;
        else if (name == "--by")
            by_ = value(name, attached);
        else if (name == "--within")
            once(name, within_, attached);
        else if (name == "--turn")
            once(name, turn_, attached);
        else if (name == "--about")
            once(name, about_, attached);
        else if (name == "--output" || name == "-o")
            options_.output = value(name, attached);
        else
            error_ = unknown_option(argument);
        // Needed because the branches above set these flags without looking at an attached value,
        // so "--verbose=1" would otherwise pass.
        if (attached
            && (name == "--in-place" || name == "--verbose" || name == "--whole-map"
                || name == "--keep-line-breaks"))
            error_ = takes_no_value(name);
        return true;
    }

    // The value of an option that may be given only once.
    void once(const std::string& name, std::optional<std::string>& given,
        const std::optional<std::string>& attached)
    {
        // Options read without this check, --by and --output, let a later value replace an earlier
        // one.
        if (given)
            error_ = given_twice(name);
        else
            given = value(name, attached);
    }

    bool settle(Request request)
    {
        options_.request = request;
        return false;
    }

    // The option's value: after "=" or the next argument.
    std::string value(const std::string& name, const std::optional<std::string>& attached)
    {
        std::string given;
        // The next argument is taken even if it starts with "-", so that "--turn -90" works;
        // moving next_ on keeps read() from seeing it again as an option.
        if (attached)
            given = *attached;
        else if (next_ < arguments_.size())
            given = arguments_[next_++];
        // Covers a missing argument, an empty one and "--by=" alike.
        if (given.empty())
            error_ = needs_value(name);
        return given;
    }

    // Held by reference: the vector must outlive the reader.
    const std::vector<std::string>& arguments_;
    // The first argument not yet used, moved on by both read() and value().
    std::size_t next_ = 0;
    bool options_ended_ = false;
    std::optional<std::string> by_;
    std::optional<std::string> within_;
    std::optional<std::string> turn_;
    std::optional<std::string> about_;
    Options options_;
    std::string error_;
};

// Splits the value of `option`, numbers joined by "/", into `numbers`;
// returns why it cannot, or an empty text. `wanted` says what the value holds.
template <std::size_t Count>
std::string split_numbers(std::string_view option, std::string_view wanted, std::string_view text,
    std::array<std::string, Count>& numbers)
{
    // Three numbers need exactly two slashes; with the count settled here, the loop below uses up
    // the whole text.
    if (std::count(text.begin(), text.end(), '/') != Count - 1)
        return needs_numbers(option, wanted, text);
    for (std::string& number : numbers) {
        const std::size_t slash = text.find('/');
        number = text.substr(0, slash);
        // With "10/-5/0" the first round takes "10" and leaves "-5/0"; the last finds no slash,
        // takes "0" and leaves nothing.
        text.remove_prefix(slash == std::string_view::npos ? text.size() : slash + 1);
        // Only a check: the number is kept as the text given.
        if (!read_number(number, '.').ok)
            return not_a_number(option, number);
    }
    return {};
}

// The values of --by, --within, --turn and --about, read into `options`.
std::string split_values(const OptionReader& reader, Options& options)
{
    if (!reader.by() && !reader.turn())
        return std::string(missing_offsets);
    std::string error;
    // emplace() fills the optional before its numbers are checked, so after an error its contents
    // must not be used.
    if (reader.by())
        error = split_numbers("--by", offsets_wanted, *reader.by(), options.offsets.emplace());
    if (error.empty() && reader.within())
        error = split_numbers("--within", corners_wanted, *reader.within(), options.corners.emplace());
    if (error.empty() && reader.turn()) {
        options.turn = *reader.turn();
        if (!read_number(*options.turn, '.').ok)
            error = not_a_number("--turn", *options.turn);
    }
    if (error.empty() && reader.about())
        error = split_numbers("--about", pivot_wanted, *reader.about(), options.about.emplace());
    return error;
}

// The combinations that cannot work, found before anything is read.
std::string check_combination(const Options& options)
{
    const bool standard_input
        = std::find(options.inputs.begin(), options.inputs.end(), "-") != options.inputs.end();
    if (!options.output.empty() && options.in_place)
        return std::string(output_and_in_place);
    if (options.in_place && standard_input)
        return std::string(in_place_needs_files);
    // Comes before the next check, so that several inputs with --output get the message about the
    // output.
    if (!options.output.empty() && options.inputs.size() > 1)
        return std::string(output_takes_one);
    if (!options.in_place && options.inputs.size() > 1)
        return std::string(several_need_in_place);
    if (options.whole_map && options.corners)
        return std::string(whole_map_and_within);
    if (options.about && !options.turn)
        return std::string(about_needs_turn);
    // A turn takes its pivot from --about or else needs the corners of --within: "--turn 90" alone
    // is refused.
    if (options.turn && !options.about && !options.corners)
        return std::string(turn_needs_pivot);
    return {};
}

} // namespace

ParsedOptions parse_options(const std::vector<std::string>& arguments)
{
    OptionReader reader(arguments);
    ParsedOptions parsed = reader.read();
    // Must come before split_values, which would answer a plain "--help" with missing_offsets.
    if (!parsed.usage_error.empty() || parsed.options.request != Request::shift)
        return parsed;
    parsed.usage_error = split_values(reader, parsed.options);
    // Standard input is the default, filled in before check_combination so that --in-place without
    // files is refused too.
    if (parsed.options.inputs.empty())
        parsed.options.inputs.emplace_back("-");
    if (parsed.usage_error.empty())
        parsed.usage_error = check_combination(parsed.options);
    return parsed;
}

} // namespace kelvadrin::cli
