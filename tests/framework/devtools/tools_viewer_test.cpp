// Finding and starting the devtools viewer, with fake viewers on disk.
#include "support/tools_test_support.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace orvaneui {
namespace {

// Goes through the prefixes of path and makes each folder that is missing, so "/a/b" gives "/a"
// and then "/a/b". Starting at 1 keeps the leading slash from yielding an empty name.
void make_dirs(const std::string& path, mode_t mode = 0755) {
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            const std::string part = path.substr(0, i);
            // mkdir filters the mode through the umask, so chmod sets the exact bits. A folder
            // that exists already makes mkdir fail and keeps the mode it has.
            if (mkdir(part.c_str(), mode) == 0) chmod(part.c_str(), mode);
        }
    }
}

// A shell script viewer that records its arguments, its pid and its open
// descriptors in out_dir, one "run" line per start.
void write_viewer(const std::string& path, const std::string& out_dir, mode_t mode = 0755) {
    {
        // The inner block closes the stream, so the script is fully written before it gets its
        // mode and can be started.
        std::ofstream f(path);
        // The script sets its own PATH because a test may start it with a PATH that holds nothing
        // but the viewer, and ls would not be found. The runs file is appended to while the others
        // are overwritten, so only runs can show a second start.
        f << "#!/bin/sh\nPATH=/usr/bin:/bin\n"
          << "echo \"$0 $*\" > '" << out_dir << "/args'\n"
          << "echo $$ > '" << out_dir << "/pid'\n"
          << "ls -l /proc/$$/fd > '" << out_dir << "/fds' 2>&1\n"
          << "echo run >> '" << out_dir << "/runs'\n";
    }
    // Sets the exact mode whatever the umask is, also when an existing script is rewritten.
    chmod(path.c_str(), mode);
}

// Gives each test a fresh tree and the path of a program at a/b/c/app. That program file is never
// created: the search gets only its path, and the tests plant viewers in the folders around it.
class ToolsViewerSearch : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = test::make_temp_dir(); // 0700, ours
        chmod(root_.c_str(), 0755);
        exe_ = root_ + "/a/b/c/app";
        make_dirs(root_ + "/a/b/c");
        // A value inherited from the shell would take precedence over the planted viewers.
        unsetenv("ORVANEUI_TOOLS_EXE");
    }
    // The environment belongs to the whole process, so a value set by one test must not reach the
    // next.
    void TearDown() override {
        unsetenv("ORVANEUI_TOOLS_EXE");
        test::remove_tree(root_);
    }
    // Plants a viewer in dir and returns the full path the search should report. The mode applies
    // to the script alone; new folders get 0755.
    std::string viewer_in(const std::string& dir, mode_t mode = 0755) {
        make_dirs(dir);
        write_viewer(dir + "/dazadidarir", root_, mode);
        return dir + "/dazadidarir";
    }

    std::string root_;
    std::string exe_;
};

// Viewers are added from the farthest folder to the nearest and none is removed, so every step
// shows that the new one beats those already there.
TEST_F(ToolsViewerSearch, NearestTrustedCandidateWins) {
    EXPECT_EQ(detail::tools_find_viewer(exe_), "dazadidarir"); // nothing on disk: the PATH
    const std::string far = viewer_in(root_ + "/a");
    EXPECT_EQ(detail::tools_find_viewer(exe_), far);
    const std::string build_tree = viewer_in(root_ + "/a/b/tools/dazadidarir");
    EXPECT_EQ(detail::tools_find_viewer(exe_), build_tree);
    const std::string beside = viewer_in(root_ + "/a/b/c");
    EXPECT_EQ(detail::tools_find_viewer(exe_), beside);
    EXPECT_EQ(detail::tools_find_viewer(""), "dazadidarir");
    // A bare program name has no folder to start from, so the result is the plain command name
    // although three viewers are on disk.
    EXPECT_EQ(detail::tools_find_viewer("app"), "dazadidarir");
}

// Each case puts one unacceptable candidate beside the program. The search must pass over it and
// go on to the fallback two folders further up, not stop or give up.
TEST_F(ToolsViewerSearch, UntrustedCandidatesAreSkipped) {
    const std::string fallback = viewer_in(root_ + "/a");
    const std::string dir = root_ + "/a/b/c";
    const std::string candidate = dir + "/dazadidarir";
    struct Case {
        const char* name;
        std::function<void()> plant;
    } cases[] = {
        {"group-writable file", [&] { viewer_in(dir, 0775); }},
        {"other-writable file", [&] { viewer_in(dir, 0757); }},
        {"not executable", [&] { viewer_in(dir, 0644); }},
        {"a directory", [&] { make_dirs(candidate); }},
        {"file of another user",
         [&] {
             viewer_in(dir);
             if (chown(candidate.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "cannot chown";
         }},
        {"other-writable folder", [&] { viewer_in(dir); chmod(dir.c_str(), 0777); }},
        {"shared sticky folder", [&] { viewer_in(dir); chmod(dir.c_str(), 01777); }},
        {"link to a file in a shared folder",
         [&] {
             // The link itself lies in a 0755 folder; only the place it points to is shared. The
             // check therefore has to cover the target's folder too.
             const std::string shared = root_ + "/shared";
             make_dirs(shared);
             write_viewer(shared + "/real", root_);
             chmod(shared.c_str(), 01777);
             symlink((shared + "/real").c_str(), candidate.c_str());
         }},
        {"link in a shared folder to a trusted file",
         [&] {
             // The reverse of the case before: the target is the accepted fallback, but the folder
             // holding the link is shared.
             symlink(fallback.c_str(), candidate.c_str());
             chmod(dir.c_str(), 01777);
         }},
    };
    for (const auto& c : cases) {
        c.plant();
        EXPECT_EQ(detail::tools_find_viewer(exe_), fallback) << c.name;
        // Without this reset, the cases after a shared folder would be refused for the folder's
        // mode and no longer for their own reason.
        chmod(dir.c_str(), 0755);
        // Some cases leave a directory or a link under this name, and a leftover would make the
        // next symlink call fail.
        test::remove_tree(candidate);
        test::remove_tree(root_ + "/shared");
    }
    // A trusted symlink to a trusted file is fine.
    ASSERT_EQ(symlink(fallback.c_str(), candidate.c_str()), 0);
    // The path of the link is returned, not the target it resolves to.
    EXPECT_EQ(detail::tools_find_viewer(exe_), candidate);
}

// Builds l1 to l9 inside each other with the program in l9, which makes l1 the ninth folder on the
// way up. A viewer there must go unseen, and one in l2 must be found.
TEST_F(ToolsViewerSearch, LooksAtMostEightFoldersUp) {
    std::string deep = root_;
    for (int i = 1; i <= 9; ++i) deep += "/l" + std::to_string(i);
    make_dirs(deep);
    const std::string exe = deep + "/app"; // folders l9 down to l2 are the eight looked at
    const std::string too_far = viewer_in(root_ + "/l1");
    EXPECT_EQ(detail::tools_find_viewer(exe), "dazadidarir");
    const std::string eighth = viewer_in(root_ + "/l1/l2");
    EXPECT_EQ(detail::tools_find_viewer(exe), eighth);
    (void)too_far;
}

TEST_F(ToolsViewerSearch, ExplicitViewerComesFirstWhenExecutable) {
    const std::string beside = viewer_in(root_ + "/a/b/c");
    const std::string chosen = viewer_in(root_ + "/chosen", 0777); // the user's own choice is not vetted
    setenv("ORVANEUI_TOOLS_EXE", chosen.c_str(), 1);
    EXPECT_EQ(detail::tools_find_viewer(exe_), chosen);
    // Without execute permission the chosen viewer is passed over and the normal search decides,
    // with no error.
    chmod(chosen.c_str(), 0644);
    EXPECT_EQ(detail::tools_find_viewer(exe_), beside);
    setenv("ORVANEUI_TOOLS_EXE", "", 1);
    EXPECT_EQ(detail::tools_find_viewer(exe_), beside);
    setenv("ORVANEUI_TOOLS_EXE", (root_ + "/missing").c_str(), 1);
    EXPECT_EQ(detail::tools_find_viewer(exe_), beside);
}

TEST(ToolsExecutablePath, IsThisTestProgram) {
    const std::string path = detail::executable_path();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    // Tied to the name of the test binary, so renaming that target means changing this line.
    EXPECT_EQ(path.substr(path.rfind('/') + 1), "devtools_test");
    char resolved[PATH_MAX];
    // realpath must give back the same string, so the path may hold no symbolic links or dot
    // segments.
    ASSERT_TRUE(realpath(path.c_str(), resolved));
    EXPECT_EQ(path, resolved);
}

// --- launching (each in a child: the debounce and the bridge are per process) ---

struct LaunchRun {
    // What body returned: 0 for success, other values tell which step failed.
    int rc;
    std::string err;
    std::string args;
    std::string fds;
    std::string runs;
    std::string opener_pid; // the process that called tools_open_devtools
};

// Runs body in a child process whose viewer records into a fresh folder.
LaunchRun launch_child(bool expect_viewer, const std::function<int(const std::string& out_dir)>& body) {
    // Ends what earlier tests may have left running in this process before the child is started.
    tools_shutdown();
    const std::string out = test::make_temp_dir();
    const std::string err_path = out + "/stderr";
    LaunchRun run{};
    run.rc = test::run_in_child([&] {
        // Done inside the child, so its messages land in a file while the test program's own
        // stderr stays as it was.
        FILE* e = std::freopen(err_path.c_str(), "w", stderr);
        (void)e;
        return body(out);
    });
    // The viewer is a separate process and may still be writing when the child has ended. Its
    // script fills fds after args and pid, so content there means those two are written.
    if (expect_viewer) test::wait_until([&] { return !test::read_file(out + "/fds").empty(); });
    run.err = test::read_file(err_path);
    run.args = test::read_file(out + "/args");
    run.fds = test::read_file(out + "/fds");
    run.runs = test::read_file(out + "/runs");
    run.opener_pid = test::read_file(out + "/opener");
    // Everything has been read into strings by now, so the checks can run after the folder is
    // gone.
    test::remove_tree(out);
    return run;
}

TEST(ToolsOpenDevtools, StartsTheViewerOnceWithItsPid) {
    LaunchRun run = launch_child(true, [&](const std::string& out) {
        const std::string viewer = out + "/viewer.sh";
        write_viewer(viewer, out);
        setenv("ORVANEUI_TOOLS_EXE", viewer.c_str(), 1);
        if (!tools_open_devtools()) return 1;
        if (!tools_active()) return 2;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // The second call must still report success, but start nothing: runs is later expected to
        // hold a single line.
        if (!tools_open_devtools()) return 3; // debounced
        // The viewer's own process was reaped.
        const bool reaped = test::wait_until([&] {
            const std::string pid = test::read_file(out + "/pid");
            if (pid.empty()) return false;
            // An ended process keeps its /proc entry until its parent has waited for it, so a
            // missing entry shows that it was reaped. stoi drops the newline echo wrote.
            return access(("/proc/" + std::to_string(std::stoi(pid))).c_str(), F_OK) != 0;
        });
        if (!reaped) return 4;
        // Written without a newline, which the comparison with the end of args relies on. The
        // temporary stream closes at the end of the statement.
        std::ofstream(out + "/opener") << getpid();
        tools_shutdown();
        return 0;
    });
    EXPECT_EQ(run.rc, 0) << run.err;
    EXPECT_EQ(run.runs, "run\n");
    EXPECT_NE(run.args.find(" --pid "), std::string::npos) << run.args;
    ASSERT_FALSE(run.opener_pid.empty());
    // The 8 counts the seven characters of " --pid " and the final newline. With pid 1234 the last
    // 12 characters are compared, so nothing may follow the pid.
    EXPECT_EQ(run.args.substr(run.args.size() - run.opener_pid.size() - 8), " --pid " + run.opener_pid + "\n");
    EXPECT_NE(run.err.find("[tools] devtools opening: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("/viewer.sh --pid " + run.opener_pid + "\n"), std::string::npos) << run.err;
    // Sockets are closed on exec: the viewer holds none of ours.
    EXPECT_EQ(run.fds.find("socket:"), std::string::npos) << run.fds;
    // An empty listing would pass the socket check without proving anything.
    EXPECT_FALSE(run.fds.empty());
}

TEST(ToolsOpenDevtools, ViewerFromThePath) {
    LaunchRun run = launch_child(true, [](const std::string& out) {
        const std::string bin = out + "/bin";
        mkdir(bin.c_str(), 0755);
        write_viewer(bin + "/dazadidarir", out);
        unsetenv("ORVANEUI_TOOLS_EXE");
        setenv("PATH", bin.c_str(), 1);
        const bool opened = tools_open_devtools();
        // Waits for the viewer to finish its script before the tools are shut down.
        test::wait_until([&] { return !test::read_file(out + "/runs").empty(); });
        tools_shutdown();
        return opened ? 0 : 1;
    });
    EXPECT_EQ(run.rc, 0) << run.err;
    EXPECT_NE(run.args.find("/bin/dazadidarir --pid "), std::string::npos) << run.args;
    // The message shows the bare command name, while the script sees the full path found through
    // PATH as its $0.
    EXPECT_NE(run.err.find("[tools] devtools opening: dazadidarir --pid "), std::string::npos) << run.err;
}

TEST(ToolsOpenDevtools, MissingViewerIsReported) {
    LaunchRun run = launch_child(false, [](const std::string& out) {
        unsetenv("ORVANEUI_TOOLS_EXE");
        // This folder is never created, so PATH offers no viewer.
        setenv("PATH", (out + "/empty").c_str(), 1);
        const bool opened = tools_open_devtools();
        tools_shutdown();
        // Turned round on purpose: opening successfully is the failure here.
        return opened ? 1 : 0;
    });
    EXPECT_EQ(run.rc, 0) << run.err;
    EXPECT_NE(run.err.find("[tools] devtools viewer not found (looked beside the exe, in the build tree, and on "
                           "PATH; set ORVANEUI_TOOLS_EXE to override)\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("devtools opening"), std::string::npos) << run.err;
}

TEST(ToolsOpenDevtools, ServerThatCannotStartIsReported) {
    LaunchRun run = launch_child(false, [](const std::string& out) {
        const std::string viewer = out + "/viewer.sh";
        write_viewer(viewer, out);
        setenv("ORVANEUI_TOOLS_EXE", viewer.c_str(), 1);
        rlimit lim{0, 0}; // no descriptor can be opened: no socket
        // Reads the current limits first, so that only the soft one is lowered. Descriptors
        // already open keep working, which lets the error message still reach stderr.
        getrlimit(RLIMIT_NOFILE, &lim);
        lim.rlim_cur = 0;
        setrlimit(RLIMIT_NOFILE, &lim);
        return tools_open_devtools() ? 1 : 0;
    });
    EXPECT_EQ(run.rc, 0) << run.err;
    EXPECT_NE(run.err.find("[tools] devtools: server failed to start\n"), std::string::npos) << run.err;
    // A viewer without a server would have nothing to connect to, so none may be started.
    EXPECT_EQ(run.runs, "");
}

} // namespace
} // namespace orvaneui
