// The program as a shell starts it: its options, and what it says when it
// cannot open a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "process/process_support.h"

namespace {

using namespace tarvello::process;

const std::string PROGRAM = TARVELLO_PROGRAM;
const std::string NO_SESSION =
    "tarvello: a graphical session is needed (no X11 or Wayland display could be reached)\n";

TEST(ProgramProcess, HelpAndVersionAnswerWithoutADisplay) {
    const auto env = environment_without(DISPLAY_NAMES);
    for (const auto& [option, start] :
         {std::pair{"--help", "Usage: tarvello [--layout=NAME] [--whole] [FILE]\n"},
          std::pair{"-h", "Usage: tarvello [--layout=NAME] [--whole] [FILE]\n"},
          std::pair{"--version", "Tarvello 3.0\n"}}) {
        const Outcome r = run_program({PROGRAM, option}, env);
        ASSERT_TRUE(r.ended) << option;
        EXPECT_EQ(r.status, 0) << option;
        EXPECT_EQ(r.out.rfind(start, 0), 0u) << option << ": " << r.out;
        EXPECT_EQ(r.err, "") << option;
    }
}

// Any other option is refused before a window could open: with a display
// at hand (offscreen) the program would otherwise stay running.
TEST(ProgramProcess, AnyOtherOptionGivesAUsageLineAndStatusTwo) {
    const auto env = environment_without(DISPLAY_NAMES, {"QT_QPA_PLATFORM=offscreen"});
    const std::vector<std::pair<std::vector<std::string>, std::string>> arguments = {
        {{"-x"}, "unknown option -x"},
        {{"--files"}, "unknown option --files"},
        {{"-platform", "offscreen"}, "unknown option -platform"},
        {{"-"}, "unknown option -"},
        {{"list.txt", "--bogus"}, "unknown option --bogus"},
        {{"a.txt", "b.txt"}, "one file at a time, not 2"},
        {{"--", "a.txt", "--b.txt"}, "one file at a time, not 2"},
        {{"--whole=yes"}, "unknown option --whole=yes"},
    };
    for (const auto& [args, why] : arguments) {
        std::vector<std::string> argv = {PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        const Outcome r = run_program(argv, env);
        ASSERT_TRUE(r.ended) << args[0] << ": a window was opened";
        EXPECT_FALSE(r.signalled) << args[0];
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(r.out, "") << args[0];
        EXPECT_EQ(r.err, "tarvello: " + why +
                             "; usage: tarvello [--layout=NAME] [--whole] [FILE | --help | --version]\n");
    }
}

// Without a desktop session Qt would end the program with a page of advice
// and a core dump; the user gets one line instead.
TEST(ProgramProcess, WithoutADisplayOneLineSaysAGraphicalSessionIsNeeded) {
    const std::vector<std::vector<std::string>> environments = {
        environment_without(DISPLAY_NAMES),
        // A display named, but nothing there.
        environment_without(DISPLAY_NAMES, {"DISPLAY=:64999"}),
        environment_without(DISPLAY_NAMES, {"DISPLAY=:64999", "QT_QPA_PLATFORM=xcb"}),
    };
    for (std::size_t i = 0; i < environments.size(); ++i) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{PROGRAM}, std::vector<std::string>{PROGRAM, "list.txt"}}) {
            const Outcome r = run_program(args, environments[i]);
            ASSERT_TRUE(r.ended) << i;
            EXPECT_FALSE(r.signalled) << i;
            EXPECT_EQ(r.status, 1) << i;
            EXPECT_EQ(r.err, NO_SESSION) << i;
            EXPECT_EQ(r.out, "") << i;
        }
    }
}

TEST(ProgramProcess, TheRunScriptSaysSoBeforeItBuildsAnything) {
    const Outcome r = run_program({"/bin/bash", std::string(TARVELLO_SOURCE_DIR) + "/scripts/run"},
                                  environment_without(DISPLAY_NAMES));
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, NO_SESSION);
    EXPECT_EQ(r.out, "");
}

}  // namespace
