// The window-less platform of the command-line runs and the fuzzers: sealed,
// it lets no input reach the machine; checking, it stops at the first thing
// a fuzzer must never see.
#include "headless/headless_platform.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace tarvello::testing {
namespace {

namespace fs = std::filesystem;

// Default options with only the system sealed; tests change further fields on the copy they get.
HeadlessOptions sealed() {
    HeadlessOptions o;
    o.system = HeadlessOptions::System::sealed;
    return o;
}

// Waits for a file that a started program makes in its own time. It looks up to 200 times, 10 ms
// apart, so it gives up after about two seconds, with one last look after the final sleep.
bool appears(const fs::path& path) {
    for (int i = 0; i < 200 && !fs::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fs::exists(path);
}

// The unsealed platform goes first to prove that the directory and the program really work, so the
// refusals that follow can only come from sealing.
TEST(HeadlessPlatform, SealedNothingExistsAndNothingStarts) {
    const fs::path dir = fs::temp_directory_path() / ("headless-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path made = dir / "made";
    HeadlessPlatform machine;
    EXPECT_TRUE(machine.directory_exists(dir.string()));
    ASSERT_TRUE(machine.start_program("/usr/bin/touch", made.string()));
    EXPECT_TRUE(appears(made));
    // Removed so that the last check can only find a file made by the sealed platform.
    fs::remove(made);

    HeadlessPlatform closed(sealed());
    EXPECT_FALSE(closed.directory_exists(dir.string()));
    EXPECT_FALSE(closed.file_exists("/usr/bin/touch"));
    closed.start_program("/usr/bin/touch", made.string());
    // Absence cannot be polled for, so a wrongly started program gets time to show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(made));
    fs::remove_all(dir);
}

TEST(HeadlessPlatform, AnswersAsItIsToldAndNotesWhatWentWrong) {
    HeadlessOptions o = sealed();
    o.yes_no = Answer::no;
    o.ok_cancel = Answer::cancel;
    o.note_boxes = false;
    HeadlessPlatform p(o);
    EXPECT_EQ(p.message_box("Save?", "Exit", Buttons::yes_no, Icon::question), Answer::no);
    EXPECT_EQ(p.message_box("Go on?", "Print", Buttons::ok_cancel, Icon::question), Answer::cancel);
    // The two questions leave the flag down; the exclamation box below raises it.
    EXPECT_FALSE(p.warned);
    p.message_box("\"key\"", "Text Not Found!", Buttons::ok, Icon::exclamation);
    EXPECT_TRUE(p.warned);
}

TEST(HeadlessPlatformDeathTest, CheckingItAbortsOnDrawingOffTheSurfaceAndOnTheErrorTrap) {
    HeadlessOptions o = sealed();
    o.check_drawing = true;
    o.abort_on_error_box = true;
    o.note_boxes = false;
    HeadlessPlatform p(o);
    p.fill_rect(Surface::main, Rect{0, 0, 10, 10}, Paint{});
    // Each death statement runs in a child process, so the platform here survives for the next
    // one. The empty pattern accepts whatever the child prints.
    EXPECT_DEATH(p.fill_rect(Surface::main, Rect{0, 5000, 10, 5010}, Paint{}), "");
    EXPECT_DEATH(p.draw_text(Surface::colour_panel, -1, 0, "x", Paint{}, Paint{}, Font::fixed), "");
    EXPECT_DEATH(p.message_box("Runtime Error  200", "Program Error!", Buttons::ok, Icon::stop), "");
    // Unchecked, the same calls go nowhere.
    HeadlessPlatform quiet(sealed());
    quiet.fill_rect(Surface::main, Rect{0, 5000, 10, 5010}, Paint{});
}

}  // namespace
}  // namespace tarvello::testing
