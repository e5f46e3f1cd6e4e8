#pragma once
// The screen follows the state: what a handler changed is drawn once, at its
// end, or once a display frame inside a long run.

#include "page_view/changes.h"
#include "platform/frame_pacer.h"

namespace tarvello {

struct App;

// Draws what `changes` names, in the order that keeps the pictures: the
// window, the text area, the scroll, the rows or the page, the matches, the
// strip or its parts, the caption.
void show_changes(App& app, const Changes& changes);

}  // namespace tarvello
