// Start-up of the programs as whole processes: from exec to the main window mapped on
// an X server of its own (Xvfb) and to its first paint, and the peak memory until then,
// each next to a floor program started the same way, the two alternated in one run.
//
//   startup_harness [--runs N] --folder DIR
//       NAME PROGRAM "WINDOW TITLE" "FLOOR NAME" FLOOR-PROGRAM "FLOOR TITLE" [NAME ...]
//
// PROGRAM and FLOOR-PROGRAM are command lines, split at spaces. Every program starts in DIR. The first paint is the first damage reported on a
// mapped top-level window with the given title (XDamage); then the process is killed
// and its peak resident memory read from wait4. Prints the median of N runs (11 by
// default) after one unmeasured run of each.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "figure_table.h"

// The process environment, handed to Xvfb unchanged and copied with two variables replaced for
// each measured program.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Every setup or run failure goes through here, so one program that fails to start ends the whole
// harness with status 1.
[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "startup_harness: %s\n", why.c_str());
    std::exit(1);
}

// An X server of our own, so that no window manager or other client takes part.
class XServer {
public:
    XServer() {
        int fds[2];
        // Both ends are close-on-exec, so Xvfb keeps only the copy dup2 puts on descriptor 3,
        // which stays open across exec.
        if (::pipe2(fds, O_CLOEXEC) != 0) Fail("pipe failed");
        const std::string fd = std::to_string(fds[1]);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);  // the display number comes on fd 3
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // With -displayfd Xvfb picks a free display and writes its number to descriptor 3;
        // -nolisten tcp keeps it local.
        const char* argv[] = {"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr};
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            Fail("Xvfb could not be started (Debian: apt-get install xvfb)");
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        char number[32] = {};
        std::size_t got = 0;
        pollfd p{fds[0], POLLIN, 0};
        // Reads until a newline, a full buffer (31 bytes, leaving the terminator) or 10 seconds
        // without data.
        while (got < sizeof number - 1 && ::poll(&p, 1, 10000) > 0) {
            const ssize_t n = ::read(fds[0], number + got, sizeof number - 1 - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
            if (std::memchr(number, '\n', got)) break;
        }
        ::close(fds[0]);
        if (got == 0) Fail("Xvfb gave no display number");
        // Xvfb writes "12\n", which becomes ":12".
        display_ = ":" + std::string(number, std::strcspn(number, "\n"));
    }
    // SIGTERM, then waitpid reaps Xvfb so no zombie is left.
    ~XServer() {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Watches the server for new top-level windows and their first paint.
class Watcher {
public:
    explicit Watcher(const std::string& display) {
        connection_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection_)) Fail("cannot connect to " + display);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
        if (!damage || !damage->present) Fail("the X server has no DAMAGE extension");
        // DAMAGE events are numbered from the extension's first event code; this is the type
        // compared against in WaitForFirstPaint.
        damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        // The DAMAGE version is negotiated before any other DAMAGE request; the reply itself is
        // only freed.
        free(xcb_damage_query_version_reply(connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        // SubstructureNotify on the root reports the creation and mapping of its children, that
        // is, of every top-level window.
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        netWmName_ = Atom("_NET_WM_NAME");
        xcb_flush(connection_);
    }
    ~Watcher() { xcb_disconnect(connection_); }

    // Waits until a mapped top-level window titled `title` is first painted; false on
    // timeout. `mappedAt` is when the server mapped it.
    bool WaitForFirstPaint(const std::string& title, Clock::time_point deadline, Clock::time_point* mappedAt) {
        // Holds the windows mapped with the wanted title during this wait only; damage on any
        // other window is ignored.
        std::set<xcb_window_t> mapped;
        for (;;) {
            xcb_generic_event_t* event = xcb_poll_for_event(connection_);
            if (!event) {
                if (xcb_connection_has_error(connection_)) Fail("lost the X server");
                // Time left until the deadline in milliseconds; poll then sleeps until the
                // connection has data or that time runs out.
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                if (left.count() <= 0) return false;
                pollfd p{xcb_get_file_descriptor(connection_), POLLIN, 0};
                ::poll(&p, 1, static_cast<int>(left.count()));
                continue;
            }
            // The high bit marks events sent with SendEvent; masking it treats them like server
            // events.
            const int type = event->response_type & 0x7f;
            bool painted = false;
            if (type == XCB_CREATE_NOTIFY) {
                // Watch every new top-level window from its creation, before it can draw.
                const auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event);
                if (e->parent == root_) {
                    const xcb_damage_damage_t damage = xcb_generate_id(connection_);
                    // NON_EMPTY reports once when the window goes from undamaged to damaged, and
                    // again only after the damage is subtracted.
                    xcb_damage_create(connection_, damage, e->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                    xcb_flush(connection_);
                }
            } else if (type == XCB_MAP_NOTIFY) {
                const auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
                // The title is read when the map is reported, so a window only counts if it is
                // titled by then.
                if (Title(e->window) == title) {
                    // Only the first matching map sets the time; later windows with the same title
                    // are still watched for paint.
                    if (mapped.empty()) *mappedAt = Clock::now();
                    mapped.insert(e->window);
                }
            } else if (type == damageEvent_) {
                const auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                painted = mapped.count(e->drawable) > 0;
                // Subtracting the damage re-arms the report for the next paint of this window.
                xcb_damage_subtract(connection_, e->damage, XCB_NONE, XCB_NONE);
                xcb_flush(connection_);
            }
            free(event);
            if (painted) return true;
        }
    }

    // Reads and drops what is left of the last program's events.
    void Drain() {
        // A round trip makes the server send every event it produced before it, so the loop drops
        // the whole backlog.
        xcb_aux_sync();
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) free(event);
    }

private:
    void xcb_aux_sync() { free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        // A failed request yields XCB_ATOM_NONE instead of a null dereference.
        const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        free(reply);
        return atom;
    }

    std::string Title(xcb_window_t window) {
        // _NET_WM_NAME is tried first, then WM_NAME; the first non-empty one wins. The length is
        // counted in 32-bit units, so up to 1024 bytes are read.
        for (const xcb_atom_t property : {netWmName_, static_cast<xcb_atom_t>(XCB_ATOM_WM_NAME)}) {
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                connection_, xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                nullptr);
            std::string title;
            if (reply) {
                title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                             static_cast<std::size_t>(xcb_get_property_value_length(reply)));
                free(reply);
            }
            if (!title.empty()) return title;
        }
        return {};
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    int damageEvent_ = 0;
    xcb_atom_t netWmName_ = XCB_ATOM_NONE;
};

struct Sample {
    double milliseconds = 0;  // to the first paint
    double mappedMilliseconds = 0;
    double megabytes = 0;
    // Taken from the rusage of the killed child, so it covers the time up to the kill.
    double cpuMilliseconds = 0;  // user and system time of all its threads
};

Sample StartOnce(Watcher& watcher, const std::string& display, const std::string& folder, const std::string& program,
                 const std::string& title) {
    // Drops events left by the last program, such as damage from its windows, so they cannot be
    // taken as this program's paint.
    watcher.Drain();
    std::vector<std::string> env;
    // The inherited DISPLAY and QT_QPA_PLATFORM are dropped and set again below, so Qt programs
    // draw on the private server through xcb.
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0) env.emplace_back(*e);
    }
    env.push_back("DISPLAY=" + display);
    env.push_back("QT_QPA_PLATFORM=xcb");
    std::vector<char*> envp;
    // envp points into the strings of env, which stay alive and unchanged until posix_spawn has
    // copied them.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The child starts in the given folder; the harness's own directory does not change.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<std::string> words;  // the command line, split at spaces
    // The split is at single spaces with no quoting: "prog  --x" gives {"prog", "--x"}, because
    // empty pieces are skipped.
    for (std::size_t at = 0; at < program.size();) {
        const std::size_t end = std::min(program.find(' ', at), program.size());
        if (end > at) words.push_back(program.substr(at, end - at));
        at = end + 1;
    }
    if (words.empty()) Fail("an empty command line");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const Clock::time_point start = Clock::now();
    // posix_spawn takes argv[0] as a path with no PATH search. The clock starts just before the
    // spawn.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) Fail("cannot start " + program);
    posix_spawn_file_actions_destroy(&actions);
    Clock::time_point mapped = start;
    const bool painted = watcher.WaitForFirstPaint(title, start + std::chrono::seconds(30), &mapped);
    const Clock::time_point end = Clock::now();
    ::kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    // Checked only after the reap, so a failing program does not keep running.
    if (!painted) Fail(program + " showed no window titled \"" + title + "\" within 30 seconds");
    // A user time of 0.2 s and a system time of 0.05 s give 200 + 50 = 250 ms.
    const double cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    // On Linux ru_maxrss is in kilobytes, so 51200 becomes 50 MB.
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            std::chrono::duration<double, std::milli>(mapped - start).count(), usage.ru_maxrss / 1024.0, cpu};
}

// Takes a copy so that sorting leaves the caller's order alone. An even count averages the middle
// two: {3, 1, 4, 2} gives 2.5. runs is at least 1, so the vector is never empty here.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Pair {
    std::string name, program, title, floorName, floorProgram, floorTitle;
};

}  // namespace

int main(int argc, char** argv) {
    int runs = 11;
    std::string folder;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) {
            // A non-numeric or non-positive count becomes 1. A --runs or --folder given last, with
            // no value, falls through into the positional arguments.
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--folder" && i + 1 < argc) {
            folder = argv[++i];
        } else {
            rest.push_back(a);
        }
    }
    // The positional arguments must come in groups of six, one group per program and floor pair.
    if (folder.empty() || rest.empty() || rest.size() % 6 != 0) {
        std::fprintf(stderr, "usage: startup_harness [--runs N] --folder DIR "
                             "NAME PROGRAM TITLE FLOOR-NAME FLOOR-PROGRAM FLOOR-TITLE...\n");
        return 2;
    }
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < rest.size(); i += 6)
        pairs.push_back({rest[i], rest[i + 1], rest[i + 2], rest[i + 3], rest[i + 4], rest[i + 5]});

    XServer server;
    Watcher watcher(server.display());
    std::vector<quorvel::bench::FigureRow> rows;
    for (const Pair& p : pairs) {
        std::vector<double> time, floorTime, mapTime, floorMapTime, memory, floorMemory;
        // These two results are discarded; they only warm the caches, one for the floor and one
        // for the program.
        StartOnce(watcher, server.display(), folder, p.floorProgram, p.floorTitle);  // unmeasured: warms the caches
        StartOnce(watcher, server.display(), folder, p.program, p.title);
        // The floor and the program alternate in every run, so slow drift in the machine affects
        // both medians alike.
        for (int i = 0; i < runs; ++i) {
            const Sample f = StartOnce(watcher, server.display(), folder, p.floorProgram, p.floorTitle);
            const Sample s = StartOnce(watcher, server.display(), folder, p.program, p.title);
            floorTime.push_back(f.milliseconds);
            floorMapTime.push_back(f.mappedMilliseconds);
            mapTime.push_back(s.mappedMilliseconds);
            floorMemory.push_back(f.megabytes);
            time.push_back(s.milliseconds);
            memory.push_back(s.megabytes);
            std::printf("%s run %2d: mapped %5.1f ms, painted %5.1f ms (cpu %5.1f) %5.1f MB   "
                        "floor: mapped %5.1f ms, painted %5.1f ms (cpu %5.1f) %5.1f MB\n",
                        p.name.c_str(), i + 1, s.mappedMilliseconds, s.milliseconds, s.cpuMilliseconds, s.megabytes,
                        f.mappedMilliseconds, f.milliseconds, f.cpuMilliseconds, f.megabytes);
            std::fflush(stdout);
        }
        const std::string& floor = p.floorName;
        const std::string of = " (median of " + std::to_string(runs) + ")";
        // Time rows use a ratio target of 1.3; the memory row is a difference target, at most 15
        // MB above the floor.
        rows.push_back({p.name + " start-up, exec to window mapped" + of, Median(mapTime), floor, Median(floorMapTime),
                        "ms", 1.3, false});
        rows.push_back({p.name + " start-up, exec to first paint" + of, Median(time), floor, Median(floorTime), "ms",
                        1.3, false});
        rows.push_back({p.name + " peak memory until then (median)", Median(memory), floor, Median(floorMemory), "MB",
                        15, true});
    }
    quorvel::bench::PrintFigureTable(rows);
    return 0;
}
