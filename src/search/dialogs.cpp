#include "frame/app.h"

namespace tarvello {

void close_dialog(App& app, int number) {
    if (!app.search.dialog_open) return;
    app.search.dialog_open = false;
    app.search.open_dialog = 0;
    app.platform.destroy_dialog(number);
}

}  // namespace tarvello
