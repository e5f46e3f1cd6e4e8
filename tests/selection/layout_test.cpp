// The listing layouts on real listings made on this machine by ls, find, du
// and tar over a tree the test makes, and on small fixtures of the others:
// the layout a load picks, the lines it reads as files and their byte total.
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include <gtest/gtest.h>

#include "selection/selection.h"
#include "support/test_files.h"

namespace tarvello::testing {
namespace {

namespace fs = std::filesystem;

// Everything a command printed on its standard output, in the C locale so
// that its columns and dates are the same on every machine.
std::string output_of(const std::string& command) {
    std::string out;
    // The settings go in front of the command, so the shell applies them to its first program
    // only; a command with a pipe would need them again after it. The exit status is dropped and a
    // failure to start gives an empty string, so callers have to notice missing output themselves.
    FILE* pipe = ::popen(("LC_ALL=C.UTF-8 TZ=UTC " + command).c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

// A last line without a newline still counts, and a carriage return stays part of its line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A tree of files of known sizes: names with blanks and in UTF-8, an empty
// file, one past 4 GiB (sparse), folders and a symbolic link.
class ListedTree {
public:
    // Folders come first because an ofstream does not create them. Each regular file is noted in
    // sizes_ under its full path, and those notes are what the tests later compare the listings
    // with.
    explicit ListedTree(std::string root) : root_(std::move(root)) {
        fs::create_directories(root_ + "/docs/old");
        fs::create_directories(root_ + "/media");
        file("readme.txt", 1234);
        file("empty.dat", 0);
        file("caf\xC3\xA9 au lait.txt", 77);
        file("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt", 4096);
        file("docs/guide.pdf", 1048576 + 7);
        file("docs/notes with blanks.txt", 3000);
        file("docs/old/archive.tgz", 3LL * 1048576);
        // The sizes climb from 1000 to 309841 and no two are alike, so a track left out or read
        // twice shows in the byte total as well as in the count.
        for (int i = 0; i < 40; ++i) file("media/track" + std::to_string(i) + ".ogg", 1000 + i * 7919);
        // The link is not noted in sizes_: the totals of regular() leave it out, as a layout must
        // that tells links from files.
        fs::create_symlink("readme.txt", root_ + "/readme.lnk");
    }
    // A file of more than 32 bits, made sparse so that it costs no disk.
    void add_huge(const std::string& name, std::int64_t size) {
        const std::string path = root_ + "/" + name;
        std::ofstream(path).close();
        // Growing the empty file sets its length without writing any data, whereas file() builds
        // the whole content in memory.
        fs::resize_file(path, static_cast<std::uintmax_t>(size));
        sizes_[path] = size;
    }
    const std::string& root() const { return root_; }
    // The regular files, all or only those right in `dir`, and their bytes.
    std::pair<int, std::int64_t> regular(const std::string& dir, bool recursive) const {
        // Paths are compared as text, so `dir` must be spelled as the root was, without a slash at
        // the end. The slash added for the recursive case keeps a folder such as "docs2" from
        // counting as part of "docs".
        int files = 0;
        std::int64_t bytes = 0;
        for (const auto& [path, size] : sizes_) {
            const bool inside =
                recursive ? path.rfind(dir + "/", 0) == 0 : fs::path(path).parent_path() == dir;
            if (!inside) continue;
            ++files;
            bytes += size;
        }
        return {files, bytes};
    }

private:
    void file(const std::string& name, std::int64_t size) {
        const std::string path = root_ + "/" + name;
        std::ofstream(path) << std::string(static_cast<std::size_t>(size), 'x');
        sizes_[path] = size;
    }
    std::string root_;
    std::map<std::string, std::int64_t> sizes_;
};

// What a text reads as: its layout, and with every line marked, the files
// and the bytes.
struct Read {
    ListingLayout layout;
    int files = 0;
    std::int64_t bytes = 0;
};

// Detection sees the whole text unless a layout is given by hand. The test on `size` asks whether
// the line reads as a file at all, not whether its size is above zero, so an empty file adds one
// to the count and nothing to the bytes.
Read read_all(const std::string& text, std::optional<ListingLayout> by_hand = std::nullopt) {
    const TextBlock block = split_block(text, MAX_MASTER_LINES);
    Read r;
    r.layout = by_hand.value_or(detect_layout(block, block.size()));
    for (int n = 0; n < block.size(); ++n) {
        if (const auto size = file_size(block.line(n), r.layout)) {
            ++r.files;
            r.bytes += *size;
        }
    }
    return r;
}

// A size with a unit as ls -h and du -h print it, for the figures the test
// expects of those listings.
std::int64_t human(const std::string& field) {
    // The position of the letter gives the power: K is at 0 and means 1024 once, M is at 1 and
    // means 1024 twice. "1.5K" gives 1536, and "3.4M" gives 3565158 as the fraction of a byte is
    // cut off. A field without a unit is read as a plain whole number. The field must not be
    // empty.
    const std::string units = "KMGTPE";
    const auto u = units.find(field.back());
    if (u == std::string::npos) return std::stoll(field);
    return static_cast<std::int64_t>(std::strtod(field.c_str(), nullptr) * std::pow(1024.0, u + 1));
}

// The sum of one field over the lines that `keep` accepts.
std::int64_t sum_of_field(const std::string& text, int field,
                          const std::function<bool(const std::string&)>& keep, int& count) {
    // `field` counts from 0, so reading field + 1 words leaves the wanted one in `word`: with 4,
    // an ls -l line passes its mode, links, owner and group and stops at the size. `count` is set
    // afresh here, whatever the caller had in it.
    std::int64_t sum = 0;
    count = 0;
    for (const std::string& line : lines_of(text)) {
        if (!keep(line)) continue;
        std::istringstream words(line);
        std::string word;
        for (int i = 0; i <= field; ++i) words >> word;
        sum += human(word);
        ++count;
    }
    return sum;
}

// A regular file's mode looks like "-rw-r--r--", ten characters with a dash in front. Folders
// begin with d and links with l, and the "total" line of ls fails on its length.
bool starts_with_dash_mode(const std::string& line, int field) {
    std::istringstream words(line);
    std::string word;
    for (int i = 0; i <= field; ++i) words >> word;
    return word.size() == 10 && word[0] == '-';
}

// The tree sits in a folder of its own below the temporary one, so that files a test makes beside
// it, such as the archive, do not turn up in the listings.
class RealListings : public ::testing::Test {
protected:
    void SetUp() override {
        tree = std::make_unique<ListedTree>(temp.path() + "/tree");
        // Above 4294967296, so a size held in 32 bits would come out wrong; the blank in the name
        // tries the splitting of the line as well.
        tree->add_huge("disc image.iso", 5'000'000'123);
    }
    TempDir temp;
    std::unique_ptr<ListedTree> tree;
};

// The expected figures come from two places. Where a layout tells files from folders and sizes are
// exact, they are the tree's own notes. For du, find -printf and ls -lh they are summed from the
// printed text by the simple helpers above, because those listings hold folder sizes or rounded
// figures that the tree does not know.
TEST_F(RealListings, EachGetsItsLayoutItsFileLinesAndTheirBytes) {
    const std::string root = tree->root();
    const std::string q = "'" + root + "'";
    const auto [top_files, top_bytes] = tree->regular(root, false);
    const auto [all_files, all_bytes] = tree->regular(root, true);
    // tar reads every byte of what it archives: the huge file stays out of it.
    const std::string tar = temp.path() + "/docs.tar";
    // The archive has to exist before the table below lists it. With -C the names inside begin at
    // docs and media, and as the two folders do not overlap their totals can be added.
    output_of("tar -cf '" + tar + "' -C " + q + " docs media");
    const auto [tar_files, tar_bytes] =
        std::pair{tree->regular(root + "/docs", true).first + tree->regular(root + "/media", true).first,
                  tree->regular(root + "/docs", true).second + tree->regular(root + "/media", true).second};
    // A du line for a folder includes what lies below it, so bytes are counted more than once in
    // this sum. That is intended: the layout reads each du line as one file, and the expected
    // total has to do the same.
    int du_lines = 0;
    const std::string du_ab = output_of("du -ab " + q);
    const std::int64_t du_bytes = sum_of_field(
        du_ab, 0, [](const std::string&) { return true; }, du_lines);
    // ls -h rounds up: 1234 bytes print as 1.3K, which reads back as 1331. The total must
    // therefore come from the printed figures, not from the tree's exact sizes.
    int lh_files = 0, duah_lines = 0, duh_lines = 0;
    const std::string ls_lh = output_of("ls -lh " + q);
    const std::int64_t lh_bytes = sum_of_field(
        ls_lh, 4, [](const std::string& l) { return starts_with_dash_mode(l, 0); }, lh_files);
    const std::string du_ah = output_of("du -ah " + q);
    const std::int64_t duah_bytes = sum_of_field(
        du_ah, 0, [](const std::string&) { return true; }, duah_lines);
    const std::string du_h = output_of("du -h " + q);
    const std::int64_t duh_bytes = sum_of_field(
        du_h, 0, [](const std::string&) { return true; }, duh_lines);
    // find prints every entry with its size: files, folders and the link.
    int find_lines = 0;
    const std::string find_printf = output_of("find " + q + " -printf '%s %p\\n'");
    const std::int64_t find_bytes = sum_of_field(
        find_printf, 0, [](const std::string&) { return true; }, find_lines);

    struct Case {
        std::string name;
        std::string text;
        LayoutKind layout;
        int files;
        std::int64_t bytes;
    };
    // ls -lis puts the inode and the blocks in front, as find -ls does, and so shares its layout,
    // while ls -ls with the blocks alone still reads as ls. Listings that do not descend expect
    // the top folder's files, the recursive ones expect all.
    const std::vector<Case> cases = {
        {"ls -l", output_of("ls -l " + q), LayoutKind::ls, top_files, top_bytes},
        {"ls -l --time-style=full-iso", output_of("ls -l --time-style=full-iso " + q), LayoutKind::ls,
         top_files, top_bytes},
        {"ls -lis", output_of("ls -lis --time-style=long-iso " + q), LayoutKind::find_ls, top_files,
         top_bytes},
        {"ls -ls", output_of("ls -ls " + q), LayoutKind::ls, top_files, top_bytes},
        {"ls -lR", output_of("ls -lR " + q), LayoutKind::ls, all_files, all_bytes},
        {"ls -lh", ls_lh, LayoutKind::ls, lh_files, lh_bytes},
        {"find -printf", find_printf, LayoutKind::size_first, find_lines, find_bytes},
        {"find -ls", output_of("find " + q + " -ls"), LayoutKind::find_ls, all_files, all_bytes},
        {"du -ab", du_ab, LayoutKind::size_first, du_lines, du_bytes},
        {"du -ah", du_ah, LayoutKind::size_first, duah_lines, duah_bytes},
        {"du -h", du_h, LayoutKind::size_first, duh_lines, duh_bytes},
        {"tar -tvf", output_of("tar -tvf '" + tar + "'"), LayoutKind::tar, tar_files, tar_bytes},
    };
    for (const Case& c : cases) {
        // An empty text means that the tool is missing or failed, which would otherwise show up as
        // a puzzling wrong layout.
        ASSERT_FALSE(c.text.empty()) << c.name << " printed nothing";
        const Read r = read_all(c.text);
        // Names are compared rather than the layouts themselves, so that a failure prints
        // something readable.
        EXPECT_EQ(layout_name(r.layout), layout_name({c.layout})) << c.name << ":\n" << c.text;
        EXPECT_EQ(r.files, c.files) << c.name << ":\n" << c.text;
        EXPECT_EQ(r.bytes, c.bytes) << c.name << ":\n" << c.text;
    }
    // The sizes were really read past 32 bits.
    EXPECT_GT(all_bytes, std::int64_t{5'000'000'000});
}

// The machine's own folders, as a user would list them: the regular files
// and their bytes as the file system has them.
std::pair<int, std::int64_t> regular_files(const std::string& dir, bool recursive) {
    int files = 0;
    std::int64_t bytes = 0;
    // is_regular_file follows a link to its target, so links are turned away separately: ls and
    // find show them as links, not as files. A file with several hard links counts once for each
    // name, as it does in the listings.
    const auto count = [&](const fs::directory_entry& e) {
        if (!e.is_regular_file() || e.is_symlink()) return;
        ++files;
        bytes += static_cast<std::int64_t>(e.file_size());
    };
    // A folder that cannot be opened sets `error` and leaves nothing to walk, so the result is
    // zero files instead of an exception; the test below refuses that.
    std::error_code error;
    if (recursive) {
        for (const auto& e :
             fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, error))
            count(e);
    } else {
        for (const auto& e : fs::directory_iterator(dir, error)) count(e);
    }
    return {files, bytes};
}

// The expected figures are taken while the table is built and the commands run afterwards, so
// these folders must not change in between. The find over /usr/bin goes into subfolders but its
// figures do not, so that case relies on regular files lying only at the top.
TEST(SystemListings, LsOfUsrBinAndUsrShareDocAndFindOfUsrBin) {
    struct Case {
        std::string command;
        LayoutKind layout;
        std::pair<int, std::int64_t> expected;
    };
    const std::vector<Case> cases = {
        {"ls -l /usr/bin", LayoutKind::ls, regular_files("/usr/bin", false)},
        {"ls -lR /usr/share/doc", LayoutKind::ls, regular_files("/usr/share/doc", true)},
        {"find /usr/bin -type f -printf '%s %p\\n'", LayoutKind::size_first,
         regular_files("/usr/bin", false)},
        {"find /usr/share/doc -type f -ls", LayoutKind::find_ls, regular_files("/usr/share/doc", true)},
    };
    for (const Case& c : cases) {
        const std::string text = output_of(c.command + " 2>/dev/null");
        // Zero expected files would let an empty listing pass as correct.
        ASSERT_GT(c.expected.first, 0) << c.command;
        const Read r = read_all(text);
        EXPECT_EQ(layout_name(r.layout), layout_name({c.layout})) << c.command;
        EXPECT_EQ(r.files, c.expected.first) << c.command;
        EXPECT_EQ(r.bytes, c.expected.second) << c.command;
    }
}

// The described layout stays for what it was made for, and for any text
// that is no listing of today's tools.
TEST(DescribedLayout, StaysForDosListingsTheSampleAndPlainText) {
    // Three steps up from this source: tests/selection, then tests, then the root that holds
    // samples.
    const auto root = fs::path(__FILE__).parent_path().parent_path().parent_path();
    std::ifstream sample_file(root / "samples" / "listing.txt", std::ios::binary);
    const std::string sample((std::istreambuf_iterator<char>(sample_file)), std::istreambuf_iterator<char>());
    // A sample that could not be opened reads as empty, and an empty text would say nothing about
    // the layout.
    ASSERT_FALSE(sample.empty());
    const std::string dos_listing =
        " Volume in drive D is DISC001\r\n Directory of D:\\TEXTS\r\n\r\n"
        ".                <DIR> 08-25-93   9:46p\r\n"
        "..               <DIR> 08-25-93   9:46p\r\n"
        "GAMES            <DIR> 08-25-93   9:46p\r\n"
        "README   TXT      1200 08-25-93   9:46p  read this first\r\n"
        "SETUP    EXE    214016 08-25-93   9:46p  installs the disc\r\n"
        "PICTURES         <DIR> 08-25-93   9:46p  photos of the collection\r\n"
        "        3 file(s)     215216 bytes\r\n";
    // Numbers in running prose, one of them close to the start of a line, must not make a letter
    // look like a listing.
    const std::string letter =
        "Dear Sir,\n\nthank you for the 12 disks of 1995. 3 of them could not be read\n"
        "and 2 were not labelled. Please send 5 more.\n\nYours,\nA. Reader\n";
    const std::string source =
        "#include <stdio.h>\nint main(void) {\n    printf(\"%d\\n\", 42);\n    return 0;\n}\n";
    // A directory listing of today's dir that keeps the described columns.
    const std::string dos_layout_from_find = output_of("printf 'README.TXT  %10s  /x/readme.txt\\n' 1200");
    // In the last entry the name fills 12 columns and %10s pads 1200 to ten more, so the size ends
    // at column 22, just where the DOS listing above has its sizes and its <DIR> marks.
    for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{
             {"the sample", sample},
             {"a DOS listing with words and <DIR> lines", dos_listing},
             {"a letter", letter},
             {"source code", source},
             {"find -printf '%-12.12f%10s  %p'", dos_layout_from_find}}) {
        // A default ListingLayout is the described one, which detection must return for all of
        // these.
        EXPECT_EQ(read_all(text).layout, ListingLayout{}) << name;
    }
    // Only README and SETUP count: 1200 + 214016 = 215216. The closing line carries the same
    // total, so reading it as a file would double the bytes; the <DIR> lines add no file.
    const Read dos = read_all(dos_listing);
    EXPECT_EQ(dos.files, 2);
    EXPECT_EQ(dos.bytes, 215216);
}

// Fixed texts for tools that the test does not run, with the figures worked out by hand. Headings,
// rules and closing totals are left in, since a load would meet them too and must not count them.
TEST(ListingFixtures, EachOtherLayoutIsFoundAndRead) {
    struct Case {
        std::string name;
        std::string text;
        ListingLayout layout;
        int files;
        std::int64_t bytes;
    };
    // In the unzip text the folder is an entry of size 0 and counts, giving 3 files, while 7z
    // marks its folder with D and gives 2. Both come to 777777 bytes, as the total lines are
    // passed over. The two Windows texts group thousands differently: 1,234,567 and 1.234.567 must
    // both read as 1234567.
    const std::vector<Case> cases = {
        {"rclone lsl",
         "     1234 2024-01-15 10:20:30.123456789 music/a.flac\n"
         "  5000000 2024-01-16 11:00:00.000000000 music/b.flac\n"
         "        0 2024-01-16 11:00:00.000000000 music/empty\n",
         {LayoutKind::size_first},
         3,
         5001234},
        {"rclone ls",
         "     1234 music/a.flac\n 6000000000 video/film.mkv\n",
         {LayoutKind::size_first},
         2,
         6000001234},
        {"gsutil ls -l",
         "      1234  2024-01-15T10:20:30Z  gs://bucket/a.txt\n"
         "   2000000  2024-01-15T10:20:31Z  gs://bucket/b.bin\n"
         "TOTAL: 2 objects, 2001234 bytes (1.91 MiB)\n",
         {LayoutKind::size_first},
         2,
         2001234},
        {"unzip -l",
         "Archive:  photos.zip\n"
         "  Length      Date    Time    Name\n"
         "---------  ---------- -----   ----\n"
         "        0  2024-01-15 10:20   photos/\n"
         "   123456  2024-01-15 10:20   photos/one.jpg\n"
         "   654321  2024-01-15 10:21   photos/two.jpg\n"
         "---------                     -------\n"
         "   777777                     3 files\n",
         {LayoutKind::size_first},
         3,
         777777},
        {"7z l",
         "   Date      Time    Attr         Size   Compressed  Name\n"
         "------------------- ----- ------------ ------------  ------------------------\n"
         "2024-01-15 10:20:30 D....            0            0  photos\n"
         "2024-01-15 10:20:30 ....A       123456       100000  photos/one.jpg\n"
         "2024-01-15 10:21:00 ....A       654321               photos/two.jpg\n"
         "------------------- ----- ------------ ------------  ------------------------\n"
         "2024-01-15 10:21:00             777777       100000  2 files, 1 folders\n",
         {LayoutKind::size_first},
         2,
         777777},
        {"aws s3 ls --recursive",
         "2024-01-15 10:20:30       1234 logs/a.log\n"
         "2024-01-15 10:20:31 5368709120 backups/full.img\n"
         "2024-01-15 10:20:32          0 logs/empty.log\n",
         {LayoutKind::cloud},
         3,
         5368710354},
        {"Windows dir",
         " Volume in drive C has no label.\r\n"
         " Volume Serial Number is 1234-ABCD\r\n\r\n"
         " Directory of C:\\Users\\me\\Music\r\n\r\n"
         "01/15/2024  10:20 AM    <DIR>          .\r\n"
         "01/15/2024  10:20 AM    <DIR>          ..\r\n"
         "01/15/2024  10:20 AM         1,234,567 song one.mp3\r\n"
         "01/16/2024  02:05 PM            98,765 song two.mp3\r\n"
         "01/16/2024  02:05 PM               512 list.txt\r\n"
         "               3 File(s)      1,333,844 bytes\r\n"
         "               2 Dir(s)  100,000,000,000 bytes free\r\n",
         {LayoutKind::windows},
         3,
         1333844},
        {"Windows dir, 24-hour and dotted",
         "15.01.2024  10:20    <DIR>          .\r\n"
         "15.01.2024  10:20         1.234.567 Lied eins.mp3\r\n"
         "16.01.2024  14:05            98.765 Lied zwei.mp3\r\n",
         {LayoutKind::windows},
         2,
         1333332},
        {"du -b, a tab after the size", "4096\t./a\n12\t./a/b c.txt\n", {LayoutKind::size_first}, 2, 4108},
        {"sizes with units",
         "12K\ta\n3.4M\tb\n1.2G\tc\n2T\td\n512\te\n",
         {LayoutKind::size_first},
         5,
         12288 + 3565158 + 1288490188 + 2199023255552 + 512},
    };
    for (const Case& c : cases) {
        const Read r = read_all(c.text);
        EXPECT_EQ(layout_name(r.layout), layout_name(c.layout)) << c.name;
        EXPECT_EQ(r.files, c.files) << c.name;
        EXPECT_EQ(r.bytes, c.bytes) << c.name;
    }
}

TEST(ListingFixtures, SizeInFieldReadsThatFieldOfEachLine) {
    const std::string text =
        "id 1 size 1200 name a\n"
        "id 2 size 3.5K name b\n"
        "id 3 size 2,500 name c\n"
        "id 4 size none name d\n"
        "short line\n";
    // The field number counts from 1 here, unlike in sum_of_field, so 4 is the word after "size".
    // 3.5K gives 3584 and 2,500 gives 2500; "none" and the short line have no size there and are
    // not files. Field 2 takes the ids instead, 1 to 4.
    const Read r = read_all(text, ListingLayout{LayoutKind::field, 4});
    EXPECT_EQ(r.files, 3);
    EXPECT_EQ(r.bytes, 1200 + 3584 + 2500);
    EXPECT_EQ(read_all(text, ListingLayout{LayoutKind::field, 2}).bytes, 1 + 2 + 3 + 4);
}

TEST(ListingFixtures, LayoutNamesOfTheCommandLine) {
    // Each layout offered must come back from its own name, so a new one has to be known to both
    // functions.
    for (const ListingLayout& l : listing_layouts()) EXPECT_EQ(layout_of_name(layout_name(l)), l);
    EXPECT_EQ(layout_of_name("field:7"), (ListingLayout{LayoutKind::field, 7}));
    // Names are matched with their case, and "auto" is not itself a layout. A field needs a
    // number: 0 and 100 are both refused.
    for (const char* bad : {"", "auto", "LS", "field:", "field:0", "field:100", "field:x", "zip"})
        EXPECT_FALSE(layout_of_name(bad).has_value()) << bad;
}

// 7E still fits in 64 signed bits, while 8E is 2 to the power 63, one more than the largest value,
// and gives nothing, as does the same number in plain digits. A fraction is accepted only with a
// unit, units are capitals only, and a comma must be followed by three digits: "1,23" is refused,
// not read as 123.
TEST(ReadSize, UnitsArePowersOf1024AndGroupsAreThousands) {
    const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases = {
        {"0", 0},
        {"1234", 1234},
        {"12K", 12288},
        {"1.5K", 1536},
        {"3.4M", 3565158},
        {"1.2G", 1288490188},
        {"2T", 2199023255552},
        {"1P", 1125899906842624},
        {"7E", 8070450532247928832},
        {"8E", std::nullopt},
        {"9223372036854775807", 9223372036854775807},
        {"9223372036854775808", std::nullopt},
        {"1,234,567", 1234567},
        {"1,23", std::nullopt},
        {"12k", std::nullopt},
        {"K", std::nullopt},
        {"1.2", std::nullopt},
        {"-5", std::nullopt},
        {"", std::nullopt},
    };
    // Both sides are optionals, so a refused text must give no value at all; a zero would not
    // match, and "0" itself must give a real zero.
    for (const auto& [text, size] : cases) EXPECT_EQ(read_size(text), size) << text;
}

}  // namespace
}  // namespace tarvello::testing
