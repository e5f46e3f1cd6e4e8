/*
 * Turns the program's arguments into one CommandLine value; nothing is printed or opened here.
 * Each argument is taken as a file name or looked up in OPTIONS, whose apply function writes
 * straight into the result. Complaints are gathered during the walk and weighed only after it, so
 * help or version wins first, then an unknown option, then a refused value, then too many files.
 */
#include <string>
#include <string_view>
#include <utility>

#include "app/app.h"

namespace tarvello {

namespace {

using Action = CommandLine::Action;

// An option by its names; one that takes a value is written --name=VALUE
// and given what follows the "=". It says why it refuses its value, if it does.
struct Option {
    std::string_view name;
    std::string_view short_name;
    std::string (*apply)(CommandLine& line, std::string_view value);
    bool takes_value = false;
};

// An empty layout has two meanings here, automatic or a name that isn't known, so the name is
// compared again to tell them apart. With "auto" the layout stays empty but layout_given is true,
// and the empty string returned means no complaint.
std::string choose_layout(CommandLine& line, std::string_view name) {
    line.layout = name == "auto" ? std::nullopt : layout_of_name(name);
    line.layout_given = true;
    if (line.layout || name == "auto") return {};
    return "tarvello: unknown layout " + std::string(name) +
           "; the layouts are auto, dos, ls, size-first, find-ls, tar, cloud, windows and field:N (N from 1 "
           "to " +
           std::to_string(MAX_SIZE_FIELD) + ")";
}

// Each action option overwrites line.action, so of --help and --version the later one is answered.
constexpr Option OPTIONS[] = {
    {"--help", "-h",
     [](CommandLine& line, std::string_view) {
         line.action = Action::help;
         return std::string();
     }},
    {"--version", "",
     [](CommandLine& line, std::string_view) {
         line.action = Action::version;
         return std::string();
     }},
    {"--layout", "", choose_layout, true},
    {"--whole", "",
     [](CommandLine& line, std::string_view) {
         line.whole = true;
         return std::string();
     }},
};

// For "--layout=field:3" the name is "--layout" and the value "field:3"; without "=" the whole
// argument is the name. The value is a view into arg, so arg must outlive its use.
const Option* option_named(std::string_view arg, std::string_view& value) {
    const auto equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    for (const Option& o : OPTIONS) {
        if (name != o.name && (o.short_name.empty() || name != o.short_name)) continue;
        // A value where none is taken, or none where one is, is no such option.
        if (o.takes_value != (equals != std::string_view::npos)) return nullptr;
        value = equals == std::string_view::npos ? std::string_view() : arg.substr(equals + 1);
        return &o;
    }
    return nullptr;
}

// Starts from a fresh CommandLine, so options already applied don't travel with the refusal.
CommandLine refused(const std::string& why) {
    CommandLine line;
    line.action = Action::refuse;
    line.complaint = "tarvello: " + why + "; " + USAGE_LINE;
    return line;
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string>& args) {
    CommandLine line;
    std::vector<std::string> files;
    std::string unknown;
    std::string bad_value;
    bool options_ended = false;
    for (const std::string& arg : args) {
        // The emptiness test must come before arg[0]. An empty argument counts as a file, while a
        // lone "-" goes on to be an unknown option.
        if (options_ended || arg.empty() || arg[0] != '-') {
            files.push_back(arg);
        } else if (arg == "--") {
            options_ended = true;
        } else if (std::string_view value; const Option* o = option_named(arg, value)) {
            // Later options are still applied after a bad value, but the first complaint is kept:
            // "--layout=x --layout=dos" is refused for x.
            if (std::string why = o->apply(line, value); !why.empty() && bad_value.empty())
                bad_value = std::move(why);
        } else if (unknown.empty()) {
            unknown = arg;
        }
    }
    // Asked for help or the version, the program answers that and nothing else.
    if (line.action == Action::help || line.action == Action::version) return line;
    if (!unknown.empty()) return refused("unknown option " + unknown);
    if (!bad_value.empty()) {
        CommandLine refusal;
        refusal.action = Action::refuse;
        refusal.complaint = bad_value;
        return refusal;
    }
    if (files.size() > 1) return refused("one file at a time, not " + std::to_string(files.size()));
    if (!files.empty()) line.file = files.front();
    return line;
}

}  // namespace tarvello
