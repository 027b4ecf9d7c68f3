// Finding and starting the devtools viewer "dazadidarir".
#include "orvaneui/tools.hpp"
#include "core/env_switch.hpp"
#include "devtools/bridge.hpp"
#include "core/trace_line.hpp"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace orvaneui {
namespace detail {
namespace {

constexpr const char* kViewerName = "dazadidarir";
constexpr int kViewerSearchDepth = 8;
constexpr long long kDebounceMs = 2000;

// Up to, not including, the last "/" or "\"; empty when there is none.
std::string parent_of(const std::string& path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

bool executable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

bool writable_by_others(const struct stat& st) { return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

// A file found near the executable would run with the user's rights, so it
// counts only when nobody else can have put it there or changed it: a regular
// file of the user or root, writable by neither group nor others, in folders
// (where the name lies and where the file really is) that others cannot write.
bool trusted_viewer(const std::string& path) {
    struct stat st {};
    const std::string folder = parent_of(path);
    if (::stat(folder.empty() ? "/" : folder.c_str(), &st) != 0 || writable_by_others(st)) return false;
    char real[PATH_MAX];
    if (!::realpath(path.c_str(), real)) return false;
    if (::stat(real, &st) != 0 || !S_ISREG(st.st_mode) || writable_by_others(st)) return false;
    if (st.st_uid != ::geteuid() && st.st_uid != 0) return false;
    const std::string real_folder = parent_of(real);
    if (::stat(real_folder.empty() ? "/" : real_folder.c_str(), &st) != 0 || writable_by_others(st)) return false;
    return executable(real);
}

long long monotonic_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

std::string tools_find_viewer(const std::string& exe_path) {
    if (const char* chosen = env_value("ORVANEUI_TOOLS_EXE"); chosen && executable(chosen)) return chosen;
    std::string dir = parent_of(exe_path);
    for (int i = 0; i < kViewerSearchDepth && !dir.empty(); ++i) {
        for (const std::string& candidate :
             {dir + "/" + kViewerName, dir + "/tools/dazadidarir/" + kViewerName}) {
            if (executable(candidate) && trusted_viewer(candidate)) return candidate;
        }
        dir = parent_of(dir);
    }
    return kViewerName; // looked up on the PATH when started
}

} // namespace detail

bool tools_open_devtools() {
    static std::atomic<long long> previous_call{-1000000};
    const long long now = detail::monotonic_ms();
    if (now - previous_call.exchange(now) < detail::kDebounceMs) return true;

    if (!tools_active() && !tools_listen(0)) {
        detail::TraceLine().str("[tools] devtools: server failed to start").emit();
        return false;
    }
    std::string viewer = detail::tools_find_viewer(detail::executable_path());
    std::string pid = std::to_string(static_cast<int>(::getpid()));
    std::string pid_flag = "--pid";
    char* argv[] = {viewer.data(), pid_flag.data(), pid.data(), nullptr};
    pid_t child = -1;
    // posix_spawnp reports a viewer that cannot be executed, and the child
    // runs none of this process's exit handlers.
    if (::posix_spawnp(&child, viewer.c_str(), nullptr, nullptr, argv, environ) != 0) {
        detail::TraceLine()
            .str("[tools] devtools viewer not found (looked beside the exe, in the build tree, and on PATH; set "
                 "ORVANEUI_TOOLS_EXE to override)")
            .emit();
        return false;
    }
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    detail::TraceLine().str("[tools] devtools opening: ").str(viewer).str(" --pid ").str(pid).emit();
    return true;
}

} // namespace orvaneui
