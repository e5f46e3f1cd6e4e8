#pragma once
// All of the program's state, one object, so each test starts from a fresh one.
// Each subsystem keeps its own struct and writes only that; it reads the others.

#include <array>

#include "app/commands.h"
#include "colour_dialog/colour_dialog.h"
#include "master_text/master_text.h"
#include "navigation/navigation.h"
#include "outside/outside.h"
#include "page_view/page_view.h"
#include "platform/platform.h"
#include "search/search.h"
#include "selection/selection.h"
#include "selection_files/selection_files.h"

namespace tarvello {

// The program's dialogs, each numbered in its owner's header; at most one is open.
inline constexpr std::array<int, 4> PROGRAM_DIALOGS = {FIND_DIALOG, NUMBER_DIALOG, COLOUR_DIALOG,
                                                       MEDIUM_DIALOG};
// Numbered apart, and never 0, which App::open_dialog keeps for none.
static_assert(0 < FIND_DIALOG && FIND_DIALOG < NUMBER_DIALOG && NUMBER_DIALOG < COLOUR_DIALOG &&
              COLOUR_DIALOG < MEDIUM_DIALOG);

struct App {
    explicit App(Platform& p) : platform(p) {}
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    Platform& platform;
    ProgramFiles program_files;
    RunProgram run;
    MediumDialog medium;
    Event event;  // the event being dispatched
    MasterText master;
    PageView page;
    Search search;
    NumberDialog number_dialog;
    Wheel wheel;
    Selection selection;
    Totals totals;
    SelectedView view;
    PagePlace master_page;  // the master's page while the selected view is shown
    SelectionFiles files;
    ColourScheme colours;
    ColourDialog colour_dialog;
    Printing printing;

    // The program dialog open, 0 when none: one at a time, so each command
    // that opens one looks here first.
    int open_dialog = 0;
    bool ended = false;       // shut_down ran
    bool in_handler = false;  // a handler is running (no handler runs inside another)
};

}  // namespace tarvello
