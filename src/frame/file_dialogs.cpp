/*
 * Supplies the app's own text filters to the text_file_dialog overload that builds the request.
 */
#include "frame/app.h"

namespace tarvello {

FileDialogSpec text_file_dialog(const App& app, const std::string& title, const std::string& initial_dir,
                                const std::string& file_field) {
    return text_file_dialog(app.frame.text_filters, title, initial_dir, file_field);
}

}  // namespace tarvello
