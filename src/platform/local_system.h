#pragma once
// The machine's own files, folders, environment, date and programs, as every
// platform that runs on it answers for them: the window and the headless
// command give the same answers from the same code.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace tarvello {

namespace local_system {

bool file_exists(const std::string& path);
bool directory_exists(const std::string& path);
bool is_executable(const std::string& path);
std::string current_directory();
std::string program_file_path();
std::string cache_directory();
std::optional<std::string> environment(const std::string& name);
Date today();
std::string find_program(const std::string& name);
// Not waited for. With `watch`, *watch is a descriptor that gives the
// program's exit status (an int) when it ends; the caller closes it.
bool start_program(const std::string& program, const std::optional<std::string>& argument,
                   int* watch = nullptr);
std::optional<std::int64_t> memory_available();
// MemAvailable of a /proc/meminfo text, in bytes.
std::optional<std::int64_t> available_in_meminfo(std::string_view meminfo);

}  // namespace local_system

// A platform whose system services are the machine's own; the clipboard is
// left to the platform that has a desktop.
template <class Base>
class LocalSystem : public Base {
public:
    bool file_exists(const std::string& path) const override { return local_system::file_exists(path); }
    bool directory_exists(const std::string& path) const override {
        return local_system::directory_exists(path);
    }
    bool is_executable(const std::string& path) const override { return local_system::is_executable(path); }
    std::string current_directory() const override { return local_system::current_directory(); }
    std::string program_file_path() const override { return local_system::program_file_path(); }
    std::string cache_directory() const override { return local_system::cache_directory(); }
    std::optional<std::string> environment(const std::string& name) const override {
        return local_system::environment(name);
    }
    Date today() const override { return local_system::today(); }
    std::string find_program(const std::string& name) const override {
        return local_system::find_program(name);
    }
    bool start_program(const std::string& program, const std::optional<std::string>& argument) override {
        return local_system::start_program(program, argument);
    }
    std::optional<std::int64_t> memory_available() const override { return local_system::memory_available(); }
};

}  // namespace tarvello
