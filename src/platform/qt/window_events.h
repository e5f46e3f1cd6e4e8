#pragma once
// What the windows report to the platform. The platform decides whether an
// input becomes an Event for the program or is dropped; the live mouse state
// is kept either way.

#include <Qt>

#include "platform/platform.h"
#include "platform/qt/key_translation.h"

namespace tarvello {

class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    virtual void input(const Event& event) = 0;
    virtual void key_press(const KeyStroke& key) = 0;
    // The buttons held and the cursor in `window`'s client coordinates.
    virtual void mouse_state(WindowHandle window, Qt::MouseButtons buttons, Point pos) = 0;
    virtual void paint_requested() = 0;
};

int button_bits(Qt::MouseButtons buttons);

}  // namespace tarvello
