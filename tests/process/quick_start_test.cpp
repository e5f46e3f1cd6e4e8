// The quick start as a new user runs it: scripts/run builds the program and
// what it needs, not the tests and benchmarks, then opens the listing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "process/process_support.h"
#include "support/test_files.h"

namespace {

using namespace tarvello::process;
using tarvello::testing::TempDir;

const std::string SOURCE = TARVELLO_SOURCE_DIR;

std::string tool(const TempDir& dir, const std::string& name, const std::string& body) {
    const std::string path = dir.write(name, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
    return path;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text) {
        if (c != '\n') {
            line += c;
            continue;
        }
        lines.push_back(line);
        line.clear();
    }
    return lines;
}

// A copy of the scripts in a tree of their own, with cmake, the package
// query and the program itself standing in: what each was asked is noted.
TEST(QuickStart, TheRunScriptBuildsTheProgramAloneThenOpensTheListing) {
    TempDir tree;
    for (const char* folder : {"scripts", "samples", "bin", "build"})
        std::filesystem::create_directories(tree.path() + "/" + folder);
    for (const char* script : {"run", "build", "install-deps"}) {
        const std::string to = tree.path() + "/scripts/" + script;
        std::filesystem::copy_file(SOURCE + "/scripts/" + script, to);
        ::chmod(to.c_str(), 0755);
    }
    tree.write("samples/listing.txt", "a listing\n");
    const std::string asked = tree.path() + "/asked";
    tool(tree, "bin/cmake", "echo \"cmake $*\" >>'" + asked + "'\n");
    tool(tree, "bin/dpkg-query", "printf 'install ok installed'\n");
    tool(tree, "build/tarvello", "echo \"tarvello $*\" >>'" + asked + "'\n");
    const auto env = environment_without({"PATH", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                                         {"PATH=" + tree.path() + "/bin:/usr/bin:/bin", "DISPLAY=:99"});

    for (const std::string& file : {std::string(), tree.write("other.txt", "x\n")}) {
        SCOPED_TRACE(file);
        std::filesystem::remove(asked);
        std::vector<std::string> argv = {"/bin/bash", tree.path() + "/scripts/run"};
        if (!file.empty()) argv.push_back(file);
        const Outcome r = run_program(argv, env);
        ASSERT_TRUE(r.ended);
        EXPECT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> calls = lines_of(read_text(asked));
        ASSERT_EQ(calls.size(), 3u) << read_text(asked);
        EXPECT_EQ(calls[0].rfind("cmake -S . -B build ", 0), 0u) << calls[0];
        // The program's target only: no tests, no benchmarks.
        EXPECT_EQ(calls[1].rfind("cmake --build build -j", 0), 0u) << calls[1];
        EXPECT_NE(calls[1].find(" --target tarvello"), std::string::npos) << calls[1];
        EXPECT_EQ(calls[1].find("--target", calls[1].find("--target") + 1), std::string::npos) << calls[1];
        EXPECT_EQ(calls[2], "tarvello " + (file.empty() ? tree.path() + "/samples/listing.txt" : file));
    }

    // scripts/build alone builds everything.
    std::filesystem::remove(asked);
    const Outcome all = run_program({"/bin/bash", tree.path() + "/scripts/build"}, env);
    ASSERT_TRUE(all.ended);
    const std::vector<std::string> calls = lines_of(read_text(asked));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].find("--target"), std::string::npos) << calls[1];
}

}  // namespace
