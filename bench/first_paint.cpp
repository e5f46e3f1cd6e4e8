// The time from starting a program to its window's picture, as the X
// server sees it: the program is started, its first top-level window to be
// shown is watched with the DAMAGE extension, and the time of the last
// change to its picture before it goes still is the answer. The same watch
// serves the window program and a minimal Qt window, so neither is timed by
// code of its own.
//
//   first_paint [--still MS] PROGRAM ARGS...
//
// Prints "first_paint_ms N", "first_change_ms N" and "window WxH" and ends
// the program. Exits 2 when there is no display or the program shows no
// window within 20 seconds.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    int still_ms = 400;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--still") == 0) {
        still_ms = std::atoi(argv[2]);
        first = 3;
    }
    if (first >= argc) {
        std::fputs("usage: first_paint [--still MS] PROGRAM ARGS...\n", stderr);
        return 2;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fputs("first_paint: no X display\n", stderr);
        return 2;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fputs("first_paint: the X server has no DAMAGE extension\n", stderr);
        return 2;
    }
    free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const std::uint32_t substructure = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &substructure);
    xcb_flush(x);

    std::vector<char*> args(argv + first, argv + argc);
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        std::fprintf(stderr, "first_paint: cannot start %s\n", args[0]);
        return 2;
    }
    posix_spawn_file_actions_destroy(&actions);

    std::set<xcb_window_t> created;
    xcb_window_t watched = XCB_NONE;
    xcb_damage_damage_t region = XCB_NONE;
    double first_change = -1, last_change = -1;
    int width = 0, height = 0;
    Clock::time_point quiet_since = Clock::now();
    bool ok = false;
    for (;;) {
        const double waited = ms_since(start);
        if (waited > 20000) {
            ok = last_change >= 0;
            break;
        }
        if (last_change >= 0 &&
            std::chrono::duration<double, std::milli>(Clock::now() - quiet_since).count() >= still_ms) {
            ok = true;
            break;
        }
        pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
        if (!xcb_poll_for_queued_event(x)) ::poll(&fd, 1, 5);
        while (xcb_generic_event_t* e = xcb_poll_for_event(x)) {
            const int type = e->response_type & 0x7F;
            if (type == XCB_CREATE_NOTIFY) {
                // Each new top-level window reports its own showing to us,
                // whether a window manager takes it in or not.
                const auto* c = reinterpret_cast<xcb_create_notify_event_t*>(e);
                if (c->parent == root) {
                    created.insert(c->window);
                    const std::uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                    xcb_change_window_attributes(x, c->window, XCB_CW_EVENT_MASK, &structure);
                    xcb_flush(x);
                }
            } else if (type == XCB_MAP_NOTIFY && watched == XCB_NONE) {
                const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
                if (created.count(m->window) && !m->override_redirect) {
                    watched = m->window;
                    region = xcb_generate_id(x);
                    xcb_damage_create(x, region, watched, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                    if (auto* g = xcb_get_geometry_reply(x, xcb_get_geometry(x, watched), nullptr)) {
                        width = g->width;
                        height = g->height;
                        free(g);
                    }
                    xcb_flush(x);
                }
            } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
                const auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(e);
                if (d->drawable == watched) {
                    last_change = ms_since(start);
                    if (first_change < 0) first_change = last_change;
                    quiet_since = Clock::now();
                    xcb_damage_subtract(x, region, XCB_NONE, XCB_NONE);
                    xcb_flush(x);
                }
            }
            free(e);
        }
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            break;
        }
    }
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    xcb_disconnect(x);
    if (!ok) {
        std::fputs("first_paint: the program showed no window\n", stderr);
        return 2;
    }
    std::printf("first_paint_ms %.3f\nfirst_change_ms %.3f\nwindow %dx%d\n", last_change, first_change, width,
                height);
    return 0;
}
