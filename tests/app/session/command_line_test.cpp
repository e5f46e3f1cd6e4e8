// The program's arguments as the shell hands them over.
#include <gtest/gtest.h>

#include "app/commands.h"

namespace tarvello {
namespace {

using Action = CommandLine::Action;

// Help and version win over any mistake elsewhere in the arguments. A refused command line gives
// no file, even when a good name came first, as in "list.txt --bogus". A lone "-" is refused as an
// option, not taken as a name.
TEST(ReadCommandLine, AtMostOneFileTheOptionsAndTheirEnd) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        std::string file;
        std::string complaint;  // after "tarvello: ", before the usage
    };
    // "-platform offscreen" is reported as an unknown option, and "--layout" without "=" is one as
    // well. After "--" names still count, so two of them are refused even if one starts with a
    // dash.
    const std::vector<Case> cases = {
        {{}, Action::run, "", ""},
        {{"list.txt"}, Action::run, "list.txt", ""},
        {{"/home/u/list.txt"}, Action::run, "/home/u/list.txt", ""},
        {{"--help"}, Action::help, "", ""},
        {{"-h"}, Action::help, "", ""},
        {{"--version"}, Action::version, "", ""},
        // Answered whatever else is there.
        {{"list.txt", "--bogus", "-h"}, Action::help, "", ""},
        {{"a", "b", "--version"}, Action::version, "", ""},
        // After "--" every argument is a file's name.
        {{"--", "-name.txt"}, Action::run, "-name.txt", ""},
        {{"--", "--help"}, Action::run, "--help", ""},
        {{"--"}, Action::run, "", ""},
        {{"list.txt", "--"}, Action::run, "list.txt", ""},
        {{"-x"}, Action::refuse, "", "unknown option -x"},
        {{"-"}, Action::refuse, "", "unknown option -"},
        {{"--help=now"}, Action::refuse, "", "unknown option --help=now"},
        {{"-platform", "offscreen"}, Action::refuse, "", "unknown option -platform"},
        {{"list.txt", "--bogus"}, Action::refuse, "", "unknown option --bogus"},
        {{"a.txt", "b.txt"}, Action::refuse, "", "one file at a time, not 2"},
        {{"--", "a.txt", "-b.txt"}, Action::refuse, "", "one file at a time, not 2"},
        {{"--layout"}, Action::refuse, "", "unknown option --layout"},
        {{"--layout=ls", "list.txt"}, Action::run, "list.txt", ""},
        {{"--layout=auto"}, Action::run, "", ""},
    };
    for (const Case& c : cases) {
        std::string shown;
        // The quotes keep arguments apart in a failure message.
        for (const std::string& a : c.args) shown += "'" + a + "' ";
        SCOPED_TRACE(shown);
        const CommandLine line = read_command_line(c.args);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.file, c.file);
        // The table holds only the middle of the message; an empty entry means no complaint at
        // all, not a bare prefix.
        EXPECT_EQ(line.complaint, c.complaint.empty() ? "" : "tarvello: " + c.complaint + "; " + USAGE_LINE);
    }
}

// layout_given is kept apart from layout because "auto" is a choice without a fixed layout: the
// flag is true and the layout is nullopt.
TEST(ReadCommandLine, LayoutChoosesOneForTheRunAndRefusesAnUnknownOne) {
    const CommandLine ls = read_command_line({"--layout=ls", "a.txt"});
    EXPECT_TRUE(ls.layout_given);
    EXPECT_EQ(ls.layout, layout_of_name("ls"));
    const CommandLine field = read_command_line({"--layout=field:5"});
    // The number after the colon is stored with the kind, so "field:5" gives 5.
    EXPECT_EQ(field.layout, (ListingLayout{LayoutKind::field, 5}));
    const CommandLine automatic = read_command_line({"--layout=auto"});
    EXPECT_TRUE(automatic.layout_given);
    EXPECT_EQ(automatic.layout, std::nullopt);
    const CommandLine unknown = read_command_line({"--layout=bogus", "a.txt"});
    EXPECT_EQ(unknown.action, Action::refuse);
    // This refusal lists the accepted layouts where the others show the usage line.
    EXPECT_EQ(
        unknown.complaint,
        "tarvello: unknown layout bogus; the layouts are auto, dos, ls, size-first, find-ls, tar, cloud, "
        "windows and field:N (N from 1 to 99)");
    // After "--" it is a file's name.
    EXPECT_EQ(read_command_line({"--", "--layout=ls"}).file, "--layout=ls");
}

}  // namespace
}  // namespace tarvello
