#include "platform/file_mapping.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>

namespace tarvello {

namespace {

// The mappings the recovery knows, read by the signal handler: a slot is
// free while its start is 0.
struct Slot {
    std::atomic<std::uintptr_t> start{0};
    std::atomic<std::size_t> length{0};  // rounded up to whole pages
    std::atomic<std::size_t> cut{NOT_CUT};
};
constexpr int SLOTS = 64;
Slot slots[SLOTS];

struct sigaction previous_action;
bool handler_installed = false;

std::size_t page_size() {
    static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

std::size_t whole_pages(std::size_t bytes) { return (bytes + page_size() - 1) & ~(page_size() - 1); }

Slot* slot_of(const char* data) {
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    for (Slot& s : slots)
        if (s.start.load(std::memory_order_relaxed) == start) return &s;
    return nullptr;
}

// A look at a page the file no longer has: the rest of the mapping from that
// page on becomes zeros, and the look is made again. A fault anywhere else
// is left to whoever handled it before, or ends the program as it would have.
void on_bus_error(int signal, siginfo_t* info, void* context) {
    const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Slot& s : slots) {
        const std::uintptr_t start = s.start.load(std::memory_order_relaxed);
        const std::size_t length = s.length.load(std::memory_order_relaxed);
        if (start == 0 || at < start || at >= start + length) continue;
        const std::uintptr_t page = at & ~static_cast<std::uintptr_t>(page_size() - 1);
        // The page's address reached from the faulting one, not made from a number.
        void* const page_at = static_cast<char*>(info->si_addr) - (at - page);
        void* zeros =
            ::mmap(page_at, start + length - page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros == MAP_FAILED) break;
        // Threads that search one text may meet its lost pages at once: the first page lost stays.
        const std::size_t offset = page - start;
        std::size_t seen = s.cut.load(std::memory_order_relaxed);
        while (offset < seen && !s.cut.compare_exchange_weak(seen, offset, std::memory_order_relaxed)) {
        }
        return;
    }
    if (previous_action.sa_flags & SA_SIGINFO) {
        if (previous_action.sa_sigaction) {
            previous_action.sa_sigaction(signal, info, context);
            return;
        }
    } else if (previous_action.sa_handler != SIG_DFL && previous_action.sa_handler != SIG_IGN) {
        previous_action.sa_handler(signal);
        return;
    }
    // The default action, when the faulting look is made again.
    ::signal(SIGBUS, SIG_DFL);
}

bool install_handler() {
    if (handler_installed) return true;
    struct sigaction action {};
    action.sa_sigaction = on_bus_error;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    if (::sigaction(SIGBUS, &action, &previous_action) != 0) return false;
    handler_installed = true;
    return true;
}

Slot* free_slot() {
    for (Slot& s : slots)
        if (s.start.load(std::memory_order_relaxed) == 0) return &s;
    return nullptr;
}

}  // namespace

char* map_file(int fd, std::size_t length) {
    if (length == 0 || !install_handler()) return nullptr;
    Slot* slot = free_slot();
    if (!slot) return nullptr;
    void* p = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) return nullptr;
    slot->length.store(whole_pages(length), std::memory_order_relaxed);
    slot->cut.store(NOT_CUT, std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slot->start.store(reinterpret_cast<std::uintptr_t>(p), std::memory_order_relaxed);
    return static_cast<char*>(p);
}

char* remap_file(char* data, std::size_t old_length, std::size_t length) {
    Slot* slot = slot_of(data);
    // A mapping that lost pages holds zeros of its own there: it grows no more.
    if (!slot || slot->cut.load(std::memory_order_relaxed) != NOT_CUT) return nullptr;
    void* p = ::mremap(data, whole_pages(old_length), whole_pages(length), MREMAP_MAYMOVE);
    if (p == MAP_FAILED) return nullptr;
    slot->start.store(0, std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slot->length.store(whole_pages(length), std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slot->start.store(reinterpret_cast<std::uintptr_t>(p), std::memory_order_relaxed);
    return static_cast<char*>(p);
}

void unmap_file(char* data, std::size_t length) {
    if (Slot* slot = slot_of(data)) {
        slot->start.store(0, std::memory_order_relaxed);
        std::atomic_signal_fence(std::memory_order_seq_cst);
    }
    ::munmap(data, whole_pages(length));
}

std::size_t shrink_mapping(char* data, std::size_t length, std::size_t keep) {
    const std::size_t kept_pages = whole_pages(keep), pages = whole_pages(length);
    if (kept_pages >= pages) return length;
    Slot* slot = slot_of(data);
    if (slot) slot->length.store(kept_pages, std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    ::munmap(data + kept_pages, pages - kept_pages);
    return keep;
}

std::size_t mapping_cut_at(const char* data) {
    const Slot* slot = slot_of(data);
    return slot ? slot->cut.load(std::memory_order_relaxed) : NOT_CUT;
}

}  // namespace tarvello
