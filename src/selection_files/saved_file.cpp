#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <random>
#include <stdexcept>

#include "frame/app.h"

namespace tarvello {

namespace {

const char* const CRLF = "\r\n";

// A failure of the save with the number the error box shows.
class SaveError : public std::runtime_error {
public:
    SaveError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

[[noreturn]] void fail(int code, const std::string& doing, const std::string& path) {
    throw SaveError(code, std::string(std::strerror(code)) + " (error " + std::to_string(code) +
                              ") " + doing + " " + path);
}

bool valid_utf8(const std::string& s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int len;
        unsigned min;
        unsigned cp;
        if ((b & 0xE0) == 0xC0) {
            len = 2, min = 0x80, cp = b & 0x1Fu;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3, min = 0x800, cp = b & 0x0Fu;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4, min = 0x10000, cp = b & 0x07u;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(len) > n) return false;
        for (int k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(len);
    }
    return true;
}

std::string file_text(App& app, const std::string& date) {
    const Totals& t = app.totals;
    std::string out;
    out.reserve(4096);
    out += "Selections from: " + upper_master_name(app.master.master_name) + "  Date: " + date + CRLF;
    out += CRLF;
    const std::vector<int>& list = app.selection.selected_list;
    for (std::size_t k = 0; k < list.size() && k < static_cast<std::size_t>(MAX_LISTED) && list[k] != -1;
         ++k) {
        out += get_line(app, list[k]);
        out += CRLF;
    }
    if (t.selected_bytes >= 1) {
        out += CRLF;
        out += "     Total:" + right_aligned(t.selected_bytes, 10) + "  Cost: $" + t.cost_text +
               "  Files: " + right_aligned(t.selected_files, 4) + CRLF;
    }
    out += CRLF;
    return out;
}

void write_all(int fd, const std::string& data, const std::string& path) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno, "writing", path);
        }
        done += static_cast<std::size_t>(n);
    }
}

// The file a name stands for: symbolic links are followed to the name they
// point at, which need not exist yet.
std::string link_target(const std::string& path) {
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st{};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0) fail(errno, "reading the link", current);
        target.resize(static_cast<std::size_t>(n));
        if (target.empty() || target[0] != '/') {
            const auto slash = current.rfind('/');
            if (slash != std::string::npos) target = current.substr(0, slash + 1) + target;
        }
        current = target;
    }
    fail(ELOOP, "following", path);
}

// Writes a device, pipe or other special file in place: renaming onto one
// would replace it.
void write_in_place(const std::string& path, const std::string& data) {
    // Non-blocking open, so a pipe without a reader fails instead of hanging.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) fail(errno, "opening", path);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    try {
        write_all(fd, data, path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0) fail(errno, "closing", path);
}

// Writes the whole text to a new file beside `path` and renames it into
// place, so a failure part way never leaves a half-written file where a good
// one was.
void write_replacing(const std::string& path, const std::string& data, const struct stat* existing) {
    const auto slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::random_device seed;
    std::mt19937 rng(seed());
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = dir + "." + name + "." + std::to_string(rng() % 1000000u) + ".tmp";
        // 0666 less the umask, as a newly created file gets.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) fail(errno, "creating", path);
    }
    if (fd < 0) fail(EEXIST, "creating", path);
    try {
        if (existing) {
            // The replaced file keeps its owner (where allowed) and permissions.
            if (::fchown(fd, existing->st_uid, existing->st_gid) != 0) {
                // Only root may give a file away; otherwise it becomes the user's.
            }
            if (::fchmod(fd, existing->st_mode & 07777) != 0) fail(errno, "setting permissions of", path);
        }
        write_all(fd, data, path);
        if (::fsync(fd) != 0) fail(errno, "writing", path);
        const int closed = ::close(fd);
        fd = -1;
        if (closed != 0) fail(errno, "closing", path);
        if (::rename(temp.c_str(), path.c_str()) != 0) fail(errno, "replacing", path);
    } catch (...) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
}

void write_saved_file(const std::string& path, const std::string& data) {
    const std::string target = link_target(path);
    struct stat st{};
    if (::stat(target.c_str(), &st) != 0) {
        if (errno != ENOENT) fail(errno, "opening", path);
        write_replacing(target, data, nullptr);
    } else if (S_ISREG(st.st_mode)) {
        write_replacing(target, data, &st);
    } else if (S_ISDIR(st.st_mode)) {
        fail(EISDIR, "opening", path);
    } else {
        write_in_place(target, data);
    }
}

}  // namespace

std::string date_text(const Date& date) {
    std::string year = std::to_string(date.year);
    if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
    return std::to_string(date.month) + "-" + std::to_string(date.day) + "-" + year;
}

std::string upper_master_name(const std::string& name) {
    // File names here are UTF-8: bytes from 0xE0 up start multi-byte
    // characters, so only a name that is not UTF-8 gets the 8-bit rule.
    const bool eight_bit = !valid_utf8(name);
    std::string out = name;
    for (char& ch : out) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b >= 'a' && b <= 'z') || (eight_bit && b >= 0xE0 && b <= 0xFE))
            ch = static_cast<char>(b & ~0x20u);
    }
    return out;
}

void save_selected_lines(App& app) {
    SelectionFiles& f = app.files;
    Platform& p = app.platform;
    // The lines are read from the master text, not the view's table.
    if (app.view.viewing_selected) leave_selected_view(app);
    // 1.
    if (selected_count(app) < 1) {
        report_no_selection(app, "Save ");
        return;
    }
    try {
        // 2.-3.
        f.save_file_name = reduced_file_field(f.save_file_name, "no_name.txt");
        f.save_file_name_backup = f.save_file_name;
        // 4.
        FileDialogSpec request = text_file_dialog(app, "Save Text File", f.save_dir, f.save_file_name);
        request.overwrite_prompt = true;
        const auto chosen = p.save_file_dialog(request);
        // 5.
        if (!chosen) {
            f.save_file_name = f.save_file_name_backup;
            return;
        }
        // 6.
        f.save_file_name = *chosen;
        f.save_dir = path_before_last_slash(f.save_file_name);
        // 7.-9.
        p.set_cursor(Cursor::hourglass);
        recount_totals(app);
        const std::string date = date_text(p.today());
        // 10.
        write_saved_file(f.save_file_name, file_text(app, date));
        // 11.-13.
        f.last_saved_file = f.save_file_name;
        p.set_cursor(Cursor::arrow);
        app.selection.selection_changed = false;
    } catch (const ProgramEnded&) {
        throw;
    } catch (const std::exception& e) {
        std::string description;
        if (const auto* save = dynamic_cast<const SaveError*>(&e)) description = save->what();
        else if (dynamic_cast<const std::bad_alloc*>(&e))
            description = "Out of memory (error " + std::to_string(ERROR_OUT_OF_MEMORY) + ")";
        else if (const auto* program = dynamic_cast<const ProgramError*>(&e))
            description = std::string(program->what()) + " (error " + std::to_string(program->code()) + ")";
        else
            description = std::string(e.what()) + " (error " + std::to_string(ERROR_UNEXPECTED) + ")";
        p.set_cursor(Cursor::arrow);
        p.message_box("Please Write Down Error for Programmer!\r\n" + description, "Whoops! Sorry! Error!",
                      Buttons::ok, Icon::stop);
    }
}

}  // namespace tarvello
