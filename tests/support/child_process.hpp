// Runs a function in a forked child, for state that a process decides once
// (environment switches read on first use) and for capturing stderr.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <ftw.h>
#include <functional>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace orvaneui::test {

// Exit status of the child, or -1 when it did not exit normally.
inline int run_in_child(const std::function<int()>& body) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int code = body();
        std::fflush(nullptr);
        _exit(code);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void remove_tree(const std::string& path) {
    nftw(
        path.c_str(), [](const char* p, const struct stat*, int, FTW*) { return std::remove(p); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

// The folders make_temp_dir made, removed when the process that made them
// exits (a forked child leaves with _exit and removes nothing).
struct TempDirs {
    pid_t owner = getpid();
    std::vector<std::string> paths;
    ~TempDirs() {
        if (getpid() != owner) return;
        for (const std::string& p : paths) remove_tree(p);
    }
};

inline TempDirs& temp_dirs() {
    static TempDirs dirs;
    return dirs;
}

// A fresh empty directory under the test's temp dir, gone when the test
// program exits; empty when it cannot be made.
inline std::string make_temp_dir() {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/orvaneui-test-XXXXXX";
    char* dir = mkdtemp(tmpl.data());
    if (!dir) return std::string();
    temp_dirs().paths.emplace_back(dir);
    return std::string(dir);
}

// Captures what the process writes to fd 2 while it lives, in an anonymous
// file: no folder is needed, so it works while TMPDIR points nowhere.
class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        fd_ = memfd_create("stderr", MFD_CLOEXEC);
        saved_ = dup(2);
        dup2(fd_, 2);
    }
    ~StderrCapture() {
        restore();
        if (fd_ >= 0) close(fd_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    std::string text() {
        restore();
        std::string out;
        char buf[4096];
        for (off_t at = 0;;) {
            const ssize_t n = pread(fd_, buf, sizeof buf, at);
            if (n <= 0) break;
            out.append(buf, static_cast<size_t>(n));
            at += n;
        }
        return out;
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }
    int fd_ = -1;
    int saved_ = -1;
};

} // namespace orvaneui::test

namespace orvaneui::test {

// A LOCPATH folder holding de_DE.UTF-8 (decimal comma), built with localedef
// once per machine and shared by test processes; empty when that fails.
inline std::string comma_locale_dir() {
    static const std::string dir = [] {
        const char* base = std::getenv("TMPDIR");
        const std::string shared = std::string(base && *base ? base : "/tmp") + "/orvaneui-test-locale-" +
                                   std::to_string(getuid());
        const std::string probe = shared + "/de_DE.UTF-8/LC_NUMERIC";
        if (access(probe.c_str(), R_OK) == 0) return shared;
        // Build aside and rename into place, so concurrent tests never see half a locale.
        std::string fresh = make_temp_dir();
        std::string cmd = "localedef -i de_DE -f UTF-8 '" + fresh + "/de_DE.UTF-8' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) return std::string();
        if (rename(fresh.c_str(), shared.c_str()) == 0 || access(probe.c_str(), R_OK) == 0) return shared;
        return fresh;
    }();
    return dir;
}

} // namespace orvaneui::test

namespace orvaneui::test {

// Runs the tests that `filter` selects (disabled ones included) in a fresh
// copy of this test program, with the environment variable set to the value:
// for switches a process reads once. Answers the exit status and leaves what
// the copy wrote to standard error in `stderr_path`.
inline int run_filtered_in_fresh_process(const char* variable, const char* value, const std::string& filter,
                                         const std::string& stderr_path) {
    return run_in_child([&] {
        setenv(variable, value, 1);
        const int err = open(stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = open("/dev/null", O_WRONLY);
        dup2(err, 2);
        dup2(null, 1);
        const std::string filter_arg = "--gtest_filter=" + filter;
        execl("/proc/self/exe", "test", filter_arg.c_str(), "--gtest_also_run_disabled_tests",
              static_cast<char*>(nullptr));
        return 127;
    });
}

// A folder that a test shares with its fresh copy (run_in_fresh_copy): made
// by the test, handed to the copy by name.
inline std::string copy_shared_dir() {
    if (const char* dir = std::getenv("ORVANEUI_TEST_COPY_DIR")) return dir;
    return make_temp_dir();
}

// Runs `body` in a fresh copy of this test program that runs only the current
// test, so switches a process reads once are unread there whatever ran before
// in this process. The copy runs the test again, reaches this call and leaves
// with the body's answer; the test answers the copy's exit status.
inline int run_in_fresh_copy(const std::string& shared_dir, const std::function<int()>& body) {
    if (std::getenv("ORVANEUI_TEST_COPY_DIR") != nullptr) {
        const int code = body();
        std::fflush(nullptr);
        _exit(code);
    }
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    return run_in_child([&] {
        setenv("ORVANEUI_TEST_COPY_DIR", shared_dir.c_str(), 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execl("/proc/self/exe", "test", filter.c_str(), static_cast<char*>(nullptr));
        return 127;
    });
}

} // namespace orvaneui::test
