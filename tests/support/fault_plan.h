// A disk that fails on cue, for tests of the core's savers and of the windows that use
// them: a FaultPlan stands in for the core's system calls (system_calls.h) while it
// lives, counts and records every call, and makes the calls it is told to fail.
//
//     quorvel::testing::FaultPlan plan;            // from here on, calls are counted
//     plan.Fail(quorvel::testing::Call::Fsync, 2, EIO);  // the second fsync fails
//     const quorvel::IoStatus st = SaveSomething();
//     EXPECT_TRUE(plan.fired());
//     // the plan's destructor puts the system's calls back
//
// To fail every call a save makes, one after another:
//
//     const auto calls = quorvel::testing::RecordCalls([&] { SaveSomething(); });
//     for (const quorvel::testing::Fault& fault : quorvel::testing::EveryFault(calls)) {
//         ResetTheFiles();
//         quorvel::IoStatus st;
//         {
//             quorvel::testing::FaultPlan plan(fault);
//             st = SaveSomething();
//         }
//         // check the files against st, naming fault.Describe() in the message
//     }
//
// Only the core's own file calls are counted: what Qt or the test itself does to files
// passes by. One plan at a time, on one thread.
#pragma once

#include <errno.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "system_calls.h"

namespace quorvel::testing {

// The calls of SystemCalls, one kind each.
enum class Call {
    Open, Pread, Pwrite, Write, Fsync, Fdatasync, Close, Rename, Link, Unlink, Ftruncate,
    Truncate, Mkostemp, Fchmod, Fchown, Flock, Fstat, Stat, Lstat, Access, Fcntl, Opendir,
    Readdir, Closedir,
};
constexpr std::size_t kCallKinds = static_cast<std::size_t>(Call::Closedir) + 1;

inline const char* NameOf(Call call) {
    static const char* const names[kCallKinds] = {
        "open", "pread", "pwrite", "write", "fsync", "fdatasync", "close", "rename",
        "link", "unlink", "ftruncate", "truncate", "mkostemp", "fchmod", "fchown", "flock",
        "fstat", "stat", "lstat", "access", "fcntl", "opendir", "readdir", "closedir"};
    return names[static_cast<std::size_t>(call)];
}

inline bool IsWrite(Call call) { return call == Call::Pwrite || call == Call::Write; }

// The error a failing call of each kind gives by default: a full disk for writes, an
// I/O error for flushes and reads, refused access for what makes, opens or names files.
inline int TypicalError(Call call) {
    switch (call) {
    case Call::Pwrite:
    case Call::Write:
    case Call::Ftruncate:
    case Call::Truncate:
        return ENOSPC;
    case Call::Open:
    case Call::Mkostemp:
    case Call::Rename:
    case Call::Link:
    case Call::Unlink:
    case Call::Fchmod:
    case Call::Access:
        return EACCES;
    default:
        return EIO;
    }
}

// One fault: which call, and what it does instead of its work.
struct Fault {
    enum class Effect {
        Error,       // does nothing and fails with `error` (a close still frees the descriptor)
        ShortWrite,  // writes half its bytes and says so; the next write fails with `error`
        Exit,        // ends the process at once, _exit(`error`), before doing anything
        Run,         // runs `action`, then does its work as usual
    };
    int call = 0;         // which call, counted from 1: among all, or among those of `kind`
    bool ofKind = false;  // count only the calls of `kind`
    Call kind = Call::Open;
    Effect effect = Effect::Error;
    int error = EIO;
    std::function<void()> action = nullptr;

    std::string Describe() const {
        const char* what = effect == Effect::ShortWrite ? "short write at "
                           : effect == Effect::Exit     ? "exit in "
                           : effect == Effect::Run      ? "action before "
                                                        : "failing ";
        return std::string(what) + (ofKind ? NameOf(kind) + std::string(" #") : std::string("call #")) +
               std::to_string(call) + (ofKind ? "" : std::string(" (") + NameOf(kind) + ")") +
               (effect == Effect::Exit || effect == Effect::Run ? "" : std::string(", ") + std::to_string(error));
    }
};

class FaultPlan {
public:
    FaultPlan() : scope_(Trampolines()) {
        if (Active() != nullptr) throw std::logic_error("one FaultPlan at a time");
        Active() = this;
    }
    explicit FaultPlan(const Fault& fault) : FaultPlan() { faults_.push_back({fault, false}); }
    ~FaultPlan() { Active() = nullptr; }
    FaultPlan(const FaultPlan&) = delete;
    FaultPlan& operator=(const FaultPlan&) = delete;

    // The nth call (from 1) of `kind` fails with `error`.
    FaultPlan& Fail(Call kind, int n, int error) { return Add({n, true, kind, Fault::Effect::Error, error}); }
    // The nth file call of any kind fails with `error`.
    FaultPlan& FailCall(int n, int error) { return Add({n, false, Call::Open, Fault::Effect::Error, error}); }
    // The nth write of `kind` (Pwrite or Write) writes half its bytes; the next write of
    // either kind fails with `error`. A write of one byte cannot be short: it fails.
    FaultPlan& ShortWrite(Call kind, int n, int error = ENOSPC) {
        return Add({n, true, kind, Fault::Effect::ShortWrite, error});
    }
    // The process ends with _exit(status) inside the nth file call of any kind.
    FaultPlan& ExitInCall(int n, int status) { return Add({n, false, Call::Open, Fault::Effect::Exit, status}); }
    // `action` runs when the nth call of `kind` is made, before it does its work: to
    // hold a save half way while something else happens.
    FaultPlan& RunAt(Call kind, int n, std::function<void()> action) {
        return Add({n, true, kind, Fault::Effect::Run, 0, std::move(action)});
    }
    FaultPlan& Add(const Fault& fault) {
        faults_.push_back({fault, false});
        return *this;
    }

    // Every call made while the plan lives, in order.
    const std::vector<Call>& calls() const { return calls_; }
    int count(Call kind) const { return perKind_[static_cast<std::size_t>(kind)]; }
    // True once every fault of the plan has happened.
    bool fired() const {
        for (const Planned& p : faults_)
            if (!p.fired) return false;
        return true;
    }

private:
    struct Planned {
        Fault fault;
        bool fired;
    };
    struct Decision {
        bool act = false;
        Fault::Effect effect = Fault::Effect::Error;
        int error = 0;
    };

    static FaultPlan*& Active() {
        static FaultPlan* active = nullptr;
        return active;
    }

    // What call `kind`, the next one, does.
    Decision Decide(Call kind) {
        calls_.push_back(kind);
        const int total = static_cast<int>(calls_.size());
        const int ofKind = ++perKind_[static_cast<std::size_t>(kind)];
        if (IsWrite(kind) && pendingWriteError_ != 0) {
            const int error = pendingWriteError_;
            pendingWriteError_ = 0;
            return {true, Fault::Effect::Error, error};
        }
        for (Planned& p : faults_) {
            const Fault& f = p.fault;
            if (p.fired || (f.ofKind ? (f.kind != kind || f.call != ofKind) : f.call != total)) continue;
            p.fired = true;
            if (f.effect == Fault::Effect::Exit) ::_exit(f.error);
            if (f.effect == Fault::Effect::Run) {
                f.action();
                return {};
            }
            return {true, f.effect, f.error};
        }
        return {};
    }

    // The table the plan replaced: the calls it does not fail go there.
    static const SystemCalls& Next() { return Active() ? Active()->scope_.previous() : RealSystemCalls(); }

    // Runs `body` unless the plan says otherwise; a failure returns `failed`.
    template <typename Result, typename Body>
    static Result Hook(Call kind, Result failed, Body body) {
        FaultPlan* plan = Active();
        if (plan == nullptr) return body();
        const Decision d = plan->Decide(kind);
        if (!d.act) return body();
        errno = d.error;
        return failed;
    }

    template <typename Body>
    static ssize_t WriteHook(Call kind, std::size_t size, Body body) {
        FaultPlan* plan = Active();
        if (plan == nullptr) return body(size);
        const Decision d = plan->Decide(kind);
        if (!d.act) return body(size);
        if (d.effect == Fault::Effect::ShortWrite && size >= 2) {
            const ssize_t written = body(size / 2);
            if (written >= 0) plan->pendingWriteError_ = d.error;
            return written;
        }
        errno = d.error;
        return -1;
    }

    static SystemCalls Trampolines() {
        SystemCalls t{};
        t.open = [](const char* p, int f, mode_t m) { return Hook(Call::Open, -1, [&] { return Next().open(p, f, m); }); };
        t.pread = [](int fd, void* b, size_t n, off_t o) {
            return Hook(Call::Pread, ssize_t{-1}, [&] { return Next().pread(fd, b, n, o); });
        };
        t.pwrite = [](int fd, const void* b, size_t n, off_t o) {
            return WriteHook(Call::Pwrite, n, [&](size_t k) { return Next().pwrite(fd, b, k, o); });
        };
        t.write = [](int fd, const void* b, size_t n) {
            return WriteHook(Call::Write, n, [&](size_t k) { return Next().write(fd, b, k); });
        };
        t.fsync = [](int fd) { return Hook(Call::Fsync, -1, [&] { return Next().fsync(fd); }); };
        t.fdatasync = [](int fd) { return Hook(Call::Fdatasync, -1, [&] { return Next().fdatasync(fd); }); };
        t.close = [](int fd) {
            // A failed close frees the descriptor all the same, as the system's does.
            const int rc = Next().close(fd);
            return Hook(Call::Close, -1, [&] { return rc; });
        };
        t.rename = [](const char* a, const char* b) { return Hook(Call::Rename, -1, [&] { return Next().rename(a, b); }); };
        t.link = [](const char* a, const char* b) { return Hook(Call::Link, -1, [&] { return Next().link(a, b); }); };
        t.unlink = [](const char* p) { return Hook(Call::Unlink, -1, [&] { return Next().unlink(p); }); };
        t.ftruncate = [](int fd, off_t n) { return Hook(Call::Ftruncate, -1, [&] { return Next().ftruncate(fd, n); }); };
        t.truncate = [](const char* p, off_t n) { return Hook(Call::Truncate, -1, [&] { return Next().truncate(p, n); }); };
        t.mkostemp = [](char* p, int f) { return Hook(Call::Mkostemp, -1, [&] { return Next().mkostemp(p, f); }); };
        t.fchmod = [](int fd, mode_t m) { return Hook(Call::Fchmod, -1, [&] { return Next().fchmod(fd, m); }); };
        t.fchown = [](int fd, uid_t u, gid_t g) { return Hook(Call::Fchown, -1, [&] { return Next().fchown(fd, u, g); }); };
        t.flock = [](int fd, int op) { return Hook(Call::Flock, -1, [&] { return Next().flock(fd, op); }); };
        t.fstat = [](int fd, struct stat* s) { return Hook(Call::Fstat, -1, [&] { return Next().fstat(fd, s); }); };
        t.stat = [](const char* p, struct stat* s) { return Hook(Call::Stat, -1, [&] { return Next().stat(p, s); }); };
        t.lstat = [](const char* p, struct stat* s) { return Hook(Call::Lstat, -1, [&] { return Next().lstat(p, s); }); };
        t.access = [](const char* p, int m) { return Hook(Call::Access, -1, [&] { return Next().access(p, m); }); };
        t.fcntl = [](int fd, int c, int a) { return Hook(Call::Fcntl, -1, [&] { return Next().fcntl(fd, c, a); }); };
        t.opendir = [](const char* p) { return Hook(Call::Opendir, static_cast<DIR*>(nullptr), [&] { return Next().opendir(p); }); };
        t.readdir = [](DIR* d) {
            return Hook(Call::Readdir, static_cast<struct dirent*>(nullptr), [&] { return Next().readdir(d); });
        };
        t.closedir = [](DIR* d) {
            const int rc = Next().closedir(d);  // freed whatever the answer, like close
            return Hook(Call::Closedir, -1, [&] { return rc; });
        };
        return t;
    }

    ScopedSystemCalls scope_;
    std::vector<Planned> faults_;
    std::vector<Call> calls_;
    std::array<int, kCallKinds> perKind_{};
    int pendingWriteError_ = 0;
};

// The calls `action` makes, recorded under a plan that fails none.
inline std::vector<Call> RecordCalls(const std::function<void()>& action) {
    FaultPlan plan;
    action();
    return plan.calls();
}

// For each of `calls` in turn: the call failing with its kind's TypicalError (or with
// `error` when given), and for each write also a short write followed by a full disk.
inline std::vector<Fault> EveryFault(const std::vector<Call>& calls, int error = 0) {
    std::vector<Fault> faults;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        faults.push_back({n, false, calls[i], Fault::Effect::Error, error ? error : TypicalError(calls[i])});
        if (IsWrite(calls[i])) faults.push_back({n, false, calls[i], Fault::Effect::ShortWrite, ENOSPC});
    }
    return faults;
}

}  // namespace quorvel::testing
