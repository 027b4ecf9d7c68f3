// Devtools bridge lifecycle: start and stop, the discovery file with its
// folder and modes, the environment switch, port bounds and the random source.
#include "support/tools_test_support.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <dirent.h>
#include <fstream>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <regex>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>

namespace orvaneui {
namespace {

// Does not follow a symlink but reports the link's own mode. A missing path gives 0, which matches
// none of the modes the tests expect.
mode_t mode_of(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

// lstat makes a symlink count as existing even when its target is gone.
bool exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// Counts names that have at least one character before ".json". A folder that cannot be opened
// counts as empty, so the tests may ask before the folder exists.
int json_files_in(const std::string& folder) {
    int count = 0;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) ++count;
        }
        closedir(d);
    }
    return count;
}

// Runs fn with TMPDIR pointing at a fresh folder (removed afterwards).
void with_fresh_tmpdir(const std::function<void(const std::string&)>& fn) {
    // The value is copied because the setenv below may invalidate the pointer getenv returns.
    // TMPDIR has to be set when this runs, as a std::string cannot be built from null.
    const std::string saved = std::getenv("TMPDIR");
    const std::string dir = test::make_temp_dir();
    setenv("TMPDIR", dir.c_str(), 1);
    fn(dir);
    // Some bodies leave the bridge running. It is stopped while TMPDIR still names the fresh
    // folder, before that folder is removed.
    tools_shutdown();
    setenv("TMPDIR", saved.c_str(), 1);
    test::remove_tree(dir);
}

TEST(ToolsBridge, ListenWritesDiscoveryFileShutdownRemovesIt) {
    test::StderrCapture err;
    // Port 0 asks for any free port; the number chosen is then read back through tools_port().
    ASSERT_TRUE(tools_listen(0));
    EXPECT_TRUE(tools_active());
    const int port = tools_port();
    EXPECT_GT(port, 0);
    const std::string path = test::discovery_path();
    const std::string text = test::read_file(path);
    const std::string token = test::discovered_token();
    EXPECT_TRUE(std::regex_match(token, std::regex("[0-9a-f]{32}"))) << token;
    // Rebuilds the text with the same function and the current values, which checks the fields.
    // The pattern below spells the format out, so a mistake inside that function would still show.
    EXPECT_EQ(text, detail::tools_discovery_text(getpid(), port, token, detail::executable_path()));
    EXPECT_TRUE(std::regex_match(text, std::regex("\\{\"pid\":" + std::to_string(getpid()) + ",\"port\":" +
                                                  std::to_string(port) + ",\"token\":\"[0-9a-f]{32}\",\"exe\":\"/.*"
                                                  "devtools_test\",\"orvaneui\":\"0\\.4\\.0\"\\}\n")))
        << text;
    // Only the owner may enter the folder or read the file, which holds the token.
    EXPECT_EQ(mode_of(detail::tools_discovery_dir()), 0700u);
    EXPECT_EQ(mode_of(path), 0600u);

    // Running already: same port, same token, same file.
    EXPECT_TRUE(tools_listen(0));
    EXPECT_EQ(tools_port(), port);
    EXPECT_EQ(test::read_file(path), text);

    tools_shutdown();
    EXPECT_FALSE(tools_active());
    // A stopped bridge reports port 0.
    EXPECT_EQ(tools_port(), 0);
    EXPECT_FALSE(exists(path));
    tools_shutdown(); // nothing more to do
    EXPECT_FALSE(tools_active());

    // A restart draws a new token.
    ASSERT_TRUE(tools_listen(0));
    EXPECT_NE(test::discovered_token(), token);
    tools_shutdown();
    const std::string pid = std::to_string(getpid());
    const std::string text_err = err.text();
    // Exactly two lines are expected, one for each real start. Listening while already running and
    // both kinds of shutdown print nothing. The first port is known; the second was not kept, so
    // the pattern takes any digits.
    EXPECT_TRUE(std::regex_match(text_err, std::regex("\\[tools\\] listening on 127\\.0\\.0\\.1:" + std::to_string(port) +
                                                      " \\(pid " + pid + "\\)\n\\[tools\\] listening on "
                                                      "127\\.0\\.0\\.1:\\d+ \\(pid " + pid + "\\)\n")))
        << text_err;
}

TEST(ToolsBridge, DiscoveryFolderFromTmpdir) {
    const std::string saved = std::getenv("TMPDIR");
    // A trailing slash must not be doubled, and an empty TMPDIR counts as unset.
    struct Case {
        const char* tmpdir; // null: unset
        const char* folder;
    } cases[] = {
        {"/x/y", "/x/y/orvaneui-tools"},
        {"/x/y/", "/x/y/orvaneui-tools"},
        {"/", "/orvaneui-tools"},
        {"", "/tmp/orvaneui-tools"},
        {nullptr, "/tmp/orvaneui-tools"},
    };
    for (const auto& c : cases) {
        if (c.tmpdir) {
            setenv("TMPDIR", c.tmpdir, 1);
        } else {
            unsetenv("TMPDIR");
        }
        EXPECT_EQ(detail::tools_discovery_dir(), c.folder) << (c.tmpdir ? c.tmpdir : "(unset)");
    }
    setenv("TMPDIR", saved.c_str(), 1);
}

TEST(ToolsBridge, DiscoveryTextEscapesTheExecutablePath) {
    // Quote, backslash and newline in the path are escaped as JSON needs. The final newline ends
    // the record and stands outside the object.
    EXPECT_EQ(detail::tools_discovery_text(12, 3456, "abc", "/opt/a \"b\"\\c\n"),
              "{\"pid\":12,\"port\":3456,\"token\":\"abc\",\"exe\":\"/opt/a \\\"b\\\"\\\\c\\n\",\"orvaneui\":\"0.4.0\"}\n");
}

TEST(ToolsBridge, OpenFolderIsTightenedAndFileIsPrivateWhateverTheUmask) {
    for (mode_t premade : {0755, 0770, 01777}) {
        with_fresh_tmpdir([&](const std::string& tmp) {
            const std::string folder = tmp + "/orvaneui-tools";
            ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
            // The mode given to mkdir is reduced by the umask, so the open mode under test is set
            // separately.
            ASSERT_EQ(chmod(folder.c_str(), premade), 0);
            // With a umask of 0 no permission bits are masked away, so the modes checked below
            // must come from the bridge itself. The umask is process-wide and is put back straight
            // after the start.
            const mode_t old_umask = umask(0);
            ASSERT_TRUE(tools_listen(0));
            umask(old_umask);
            EXPECT_EQ(mode_of(folder), 0700u) << std::oct << premade;
            EXPECT_EQ(mode_of(test::discovery_path()), 0600u) << std::oct << premade;
            EXPECT_EQ(test::discovered_token().size(), 32u) << std::oct << premade;
        });
    }
}

TEST(ToolsBridge, StaleOrPlantedFileIsReplacedNotWrittenThrough) {
    with_fresh_tmpdir([](const std::string& tmp) {
        const std::string folder = tmp + "/orvaneui-tools";
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        const std::string victim = tmp + "/victim";
        { std::ofstream(victim) << "keep"; }
        // Opening this path for writing without removing the link first would overwrite the victim
        // file.
        ASSERT_EQ(symlink(victim.c_str(), test::discovery_path().c_str()), 0);
        ASSERT_TRUE(tools_listen(0));
        EXPECT_EQ(test::read_file(victim), "keep");
        struct stat st {};
        // stat would follow a link and report the victim as a regular file, so only lstat can show
        // that the link was replaced.
        ASSERT_EQ(lstat(test::discovery_path().c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(test::discovered_token().size(), 32u);
    });
}

// The folder is refused: the bridge runs without a file and deletes nothing.
void expect_refused_folder(const std::string& folder, const std::string& inside) {
    // folder is the path the message must name; inside is the path that must not come into being.
    // They are separate because a symlinked folder would put the file somewhere else.
    test::StderrCapture err;
    // Failing to write the file does not fail the start; the bridge still listens and only reports
    // the problem.
    ASSERT_TRUE(tools_listen(0));
    EXPECT_TRUE(tools_active());
    EXPECT_FALSE(exists(inside));
    tools_shutdown();
    const std::string text = err.text();
    EXPECT_NE(text.find("[tools] cannot write discovery file '" + folder + "/" + std::to_string(getpid()) +
                        ".json'\n"),
              std::string::npos)
        << text;
}

TEST(ToolsBridge, FolderOfAnotherUserIsNotUsed) {
    with_fresh_tmpdir([](const std::string& tmp) {
        const std::string folder = tmp + "/orvaneui-tools";
        ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
        ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
        // Giving a folder away usually needs privileges, so ordinary accounts skip the test. The
        // skip returns from the lambda alone, and with_fresh_tmpdir still cleans up.
        if (chown(folder.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "cannot hand a folder to another user";
        const std::string file = folder + "/" + std::to_string(getpid()) + ".json";
        expect_refused_folder(folder, file);
        EXPECT_EQ(mode_of(folder), 0777u); // left as it was
    });
}

TEST(ToolsBridge, SymlinkedFolderIsNotUsed) {
    with_fresh_tmpdir([](const std::string& tmp) {
        // The target is the user's own folder with mode 0700, so the link itself is the only
        // ground for refusing it.
        const std::string elsewhere = tmp + "/elsewhere";
        ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
        const std::string folder = tmp + "/orvaneui-tools";
        ASSERT_EQ(symlink(elsewhere.c_str(), folder.c_str()), 0);
        expect_refused_folder(folder, elsewhere + "/" + std::to_string(getpid()) + ".json");
    });
}

TEST(ToolsBridge, UnwritableTmpdirStillRuns) {
    with_fresh_tmpdir([](const std::string& tmp) {
        const std::string missing = tmp + "/missing";
        // Overrides the fresh folder with one that does not exist. The parent must not be created
        // either, which is why it is passed as the path that has to stay absent.
        setenv("TMPDIR", missing.c_str(), 1);
        expect_refused_folder(missing + "/orvaneui-tools", missing);
    });
}

TEST(ToolsBridge, PortBounds) {
    // Narrowed to 16 bits, 65536 would become 0 and so mean any free port, and 70000 would become
    // 4464. The range has to be checked on the int.
    for (int port : {-1, 65536, 70000, INT_MAX, INT_MIN}) {
        EXPECT_FALSE(tools_listen(port)) << port;
        EXPECT_FALSE(tools_active());
        EXPECT_EQ(tools_port(), 0);
    }
    // A port in use fails without a message or a file.
    const int other = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    // The port stays 0 from the initialization, so the kernel picks one; getsockname below tells
    // which.
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(bind(other, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(other, 1), 0);
    ASSERT_EQ(getsockname(other, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    test::StderrCapture err;
    EXPECT_FALSE(tools_listen(ntohs(addr.sin_port)));
    EXPECT_FALSE(tools_active());
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(json_files_in(detail::tools_discovery_dir()), 0);
    close(other);
}

// A free port number (bound and released).
int free_port() {
    // Returns 0 when the bridge cannot start, which the caller checks.
    if (!tools_listen(0)) return 0;
    const int port = tools_port();
    tools_shutdown();
    return port;
}

TEST(ToolsBridge, EnvironmentSwitch) {
    const int fixed = free_port();
    // The number must be above 1, because the value "1" in the variable means any free port and
    // not port 1.
    ASSERT_GT(fixed, 1);
    // Unset, empty and "0" leave the bridge off. Numbers above 65535 are refused, including one
    // too long for an integer. Text that is no usable port number, such as "abc", "-5" or "00",
    // starts the bridge on any free port.
    struct Case {
        const char* value; // null: unset
        bool starts;
        int port; // -1: any free port
    } cases[] = {
        {nullptr, false, 0}, {"", false, 0},   {"0", false, 0},    {"1", true, -1},     {"00", true, -1},
        {"abc", true, -1},   {"-5", true, -1}, {"70000", false, 0}, {"65536", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        if (c.value) {
            setenv("ORVANEUI_TOOLS_LISTEN", c.value, 1);
        } else {
            unsetenv("ORVANEUI_TOOLS_LISTEN");
        }
        EXPECT_EQ(tools_listen_from_env(), c.starts) << (c.value ? c.value : "(unset)");
        EXPECT_EQ(tools_active(), c.starts);
        if (c.starts) {
            EXPECT_GT(tools_port(), 1);
        }
        // The next row must begin with a stopped bridge, since listening on a running one succeeds
        // without using the new value.
        tools_shutdown();
    }
    setenv("ORVANEUI_TOOLS_LISTEN", std::to_string(fixed).c_str(), 1);
    EXPECT_TRUE(tools_listen_from_env());
    EXPECT_EQ(tools_port(), fixed);
    tools_shutdown();
    // Removed again so that later tests do not inherit the switch.
    unsetenv("ORVANEUI_TOOLS_LISTEN");
}

TEST(ToolsBridge, RandomHex) {
    // n counts bytes and each gives two hex digits, so 16 bytes make the 32 characters of a token.
    // For 0 the result is present but empty, which is not the same as a failure.
    for (std::size_t n : {0u, 1u, 8u, 16u, 300u}) {
        auto hex = detail::tools_random_hex(n);
        ASSERT_TRUE(hex);
        EXPECT_EQ(hex->size(), 2 * n);
        EXPECT_EQ(hex->find_first_not_of("0123456789abcdef"), std::string::npos);
    }
    EXPECT_NE(detail::tools_random_hex(16), detail::tools_random_hex(16));
}

// Without random bytes there is no token, so nothing may be opened: getrandom
// and every open fail, and creating a socket would kill the child.
TEST(ToolsBridge, NoRandomSourceMeansNoStart) {
    // The child inherits the bridge's state. If it were running, tools_listen would report success
    // without needing random bytes.
    tools_shutdown();
    const std::string folder = detail::tools_discovery_dir();
    // An installed filter cannot be taken off again, so it goes into a child process.
    int rc = test::run_in_child([] {
        // Loads the system call number and compares it in turn. On a match, the offsets 0 and 1
        // run the return right after the jump; otherwise they skip it. Each jump must therefore
        // stay directly before its return, and the final return allows what matched nothing.
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_getrandom, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EACCES),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_open, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EACCES),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_socket, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        // The length counts instructions, not bytes.
        sock_fprog prog{static_cast<unsigned short>(std::size(filter)), filter};
        // Without this flag an unprivileged process may not install a filter. Codes 10 and 11 mark
        // a failed setup, 1 to 3 a failed expectation.
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return 10;
        if (prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) != 0) return 11;
        if (detail::tools_random_hex(16)) return 1;
        // Returning false is not enough: the random bytes must be asked for before a socket is
        // created, or the filter ends the child here.
        if (tools_listen(0)) return 2;
        if (tools_active() || tools_port() != 0) return 3;
        return 0;
    });
    EXPECT_EQ(rc, 0);
    // Checked from the parent, because the filter makes opening a folder fail in the child.
    EXPECT_EQ(json_files_in(folder), 0);
}

} // namespace
} // namespace orvaneui
