/*
 * Runs the program's file functions against real files in temporary folders and against the
 * kernel's own under /proc and /dev. Failures are reported by throwing FileError, so error_of()
 * runs a call and hands back the error for its errno value and text to be compared. file_info() is
 * the exception: for a path that names nothing it gives an empty result.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "support/test_files.h"

namespace tarvello {
namespace {

using testing::read_whole_file;
using testing::TempDir;

// Runs `f` and gives the FileError it threw; fails the test when it threw none.
template <typename F>
FileError error_of(F f) {
    try {
        f();
    } catch (const FileError& e) {
        return e;
    }
    ADD_FAILURE() << "no FileError";
    // Error 0 equals none of the codes the tests look for, so the comparison that follows fails
    // too.
    return FileError(0, "");
}

TEST(Files, TellsWhatAPathNames) {
    TempDir dir;
    const std::string file = dir.write("a.txt", "12345");
    EXPECT_FALSE(file_info(dir.path() + "/missing"));
    // A path that goes on below a plain file gives the kernel another error than a missing name,
    // but it counts as nothing there all the same.
    EXPECT_FALSE(file_info(file + "/below-a-file"));
    const auto f = file_info(file);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->regular);
    EXPECT_FALSE(f->directory);
    EXPECT_EQ(f->size, 5);
    const auto d = file_info(dir.path());
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->directory);
    EXPECT_FALSE(d->regular);
}

TEST(Files, ReadsAWholeFileByteForByte) {
    TempDir dir;
    std::string bytes(200000, 'x');
    // Every seventh byte is varied. As 7 and 256 share no factor, all byte values occur, zero and
    // line ends among them.
    for (std::size_t i = 0; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i % 256);
    EXPECT_EQ(read_whole_file(dir.write("big", bytes)), bytes);
    EXPECT_EQ(read_whole_file(dir.write("empty", "")), "");
}

TEST(Files, ReadingRefusesWhatIsNoRegularFile) {
    TempDir dir;
    const FileError missing = error_of([&] { read_whole_file(dir.path() + "/missing"); });
    EXPECT_EQ(missing.error(), ENOENT);
    EXPECT_EQ(missing.doing(), "opening");
    // A folder has its own error; a device such as /dev/null gets EINVAL.
    EXPECT_EQ(error_of([&] { read_whole_file(dir.path()); }).error(), EISDIR);
    EXPECT_EQ(error_of([&] { open_for_reading("/dev/null"); }).error(), EINVAL);
}

// Only the kernel's files that reading would change are refused; files of
// the same name elsewhere and kernel files that can be read again are read.
TEST(Files, OnlyKernelFilesThatReadingWouldChangeAreRefused) {
    TempDir dir;
    for (const std::string& path :
         {dir.write("kmsg", "a line\n"), std::string("/proc/cpuinfo"), std::string("/proc/self/status"),
          std::string("/proc/sys/kernel/ostype")}) {
        SCOPED_TRACE(path);
        const InputFile file = open_for_reading(path);
        EXPECT_FALSE(changed_by_reading(file.fd()));
    }
    // Opened directly, since open_for_reading() would refuse it. Without the right to open it, the
    // rest cannot be tried and is skipped.
    const int kmsg = ::open("/proc/kmsg", O_RDONLY | O_NONBLOCK);
    if (kmsg < 0) GTEST_SKIP() << "/proc/kmsg cannot be opened here: " << std::strerror(errno);
    EXPECT_TRUE(changed_by_reading(kmsg));
    ::close(kmsg);
    const FileError refused = error_of([] { open_for_reading("/proc/kmsg"); });
    EXPECT_EQ(refused.error(), ERROR_CHANGED_BY_READING);
    EXPECT_STREQ(refused.what(), CHANGED_BY_READING);
}

TEST(Files, WritingOntoAFolderFailsAndLeavesItAlone) {
    TempDir dir;
    const FileError e = error_of([&] { write_whole_file(dir.path(), "text"); });
    EXPECT_EQ(e.error(), EISDIR);
    EXPECT_STRNE(e.what(), "");
    EXPECT_TRUE(file_info(dir.path())->directory);
}

TEST(Files, MakesPrivateFoldersAndTheMissingOnesAbove) {
    TempDir dir;
    const std::string deep = dir.path() + "/one/two/three";
    make_private_folder(deep);
    for (const std::string& folder : {dir.path() + "/one", deep}) {
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0) << folder;
        // The folder made on the way is as private as the one asked for.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
    make_private_folder(deep);  // already there
    const std::string file = dir.write("plain", "x");
    EXPECT_EQ(error_of([&] { make_private_folder(file + "/below"); }).error(), ENOTDIR);
    // Something of that name exists but is no folder, so it must not pass for one already there.
    EXPECT_EQ(error_of([&] { make_private_folder(file); }).error(), ENOTDIR);
}

}  // namespace
}  // namespace tarvello
