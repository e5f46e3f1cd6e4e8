/*
 * Gives input platforms a default clock and prepares file dialog requests, turning a flat table of
 * strings into the filters a text dialog carries.
 */
#include "platform/platform.h"

#include <chrono>

#include "platform/files.h"

namespace tarvello {

// Setting the system time does not move this clock; its zero is arbitrary, so only differences
// between readings mean anything.
std::int64_t InputState::now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::vector<FileFilter> dialog_filters(const std::vector<std::string>& table) {
    std::vector<FileFilter> filters;
    // Needs a whole pair: five strings give at most two filters, the fifth being left out.
    for (std::size_t i = 0; i + 1 < table.size() && !table[i].empty(); i += 2)
        filters.push_back({table[i], table[i + 1]});
    return filters;
}

FileDialogSpec text_file_dialog(const std::vector<std::string>& text_filters, const std::string& title,
                                const std::string& initial_dir, const std::string& file_field) {
    FileDialogSpec request;
    request.title = title;
    request.initial_dir = initial_dir;
    request.default_ext = "TXT";
    request.file_field = file_field;
    request.filters = dialog_filters(text_filters);
    return request;
}

std::string reduced_file_field(const std::string& field, const std::string& if_empty) {
    // "/tmp/a.txt" becomes "a.txt", while a bare "*.txt" passes unchanged.
    if (field.find('/') != std::string::npos) return path_after_last_slash(field);
    return field.empty() ? if_empty : field;
}

}  // namespace tarvello
