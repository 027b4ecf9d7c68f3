// Devtools discovery file: $TMPDIR/orvaneui-tools/<pid>.json names the port
// and the token, so it lives in a folder only the user can enter.
#include "orvaneui/telemetry.hpp"
#include "core/env_switch.hpp"
#include "devtools/bridge.hpp"
#include "devtools/json.hpp"
#include "core/trace_line.hpp"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace orvaneui::detail {
namespace {

bool write_all(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Opens dir when it is a real directory of this user, tightened to 0700.
int open_private_dir(const std::string& dir) {
    ::mkdir(dir.c_str(), 0700); // an existing folder is checked below
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        ((st.st_mode & 07077) != 0 && ::fchmod(fd, 0700) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A fresh 0600 file: whatever had the name before (a stale file of an earlier
// process with this pid, a link) is removed, never written through.
bool write_private_file(const std::string& dir, const std::string& name, const std::string& text) {
    const int dir_fd = open_private_dir(dir);
    if (dir_fd < 0) return false;
    ::unlinkat(dir_fd, name.c_str(), 0);
    const int fd = ::openat(dir_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    ::close(dir_fd);
    if (fd < 0) return false;
    const bool ok = ::fchmod(fd, 0600) == 0 && write_all(fd, text);
    return ::close(fd) == 0 && ok;
}

} // namespace

std::string tools_discovery_dir() {
    const char* tmp = env_value("TMPDIR");
    std::string dir = tmp ? tmp : "/tmp";
    if (dir.back() != '/') dir += '/';
    dir += "orvaneui-tools";
    return dir;
}

std::string tools_discovery_text(int pid, int port, std::string_view token, std::string_view exe) {
    std::string out = "{\"pid\":" + std::to_string(pid) + ",\"port\":" + std::to_string(port) + ",\"token\":\"";
    out += token;
    out += "\",\"exe\":\"";
    tools_json_escape(out, exe);
    out += "\",\"orvaneui\":\"";
    out += kVersion;
    out += "\"}\n";
    return out;
}

void tools_write_discovery_file(ToolsBridge& bridge) {
    const std::string dir = tools_discovery_dir();
    const int pid = static_cast<int>(::getpid());
    const std::string name = std::to_string(pid) + ".json";
    bridge.discovery_path = dir + "/" + name;
    const std::string text = tools_discovery_text(pid, bridge.port, bridge.token, executable_path());
    if (write_private_file(dir, name, text)) return;
    TraceLine().str("[tools] cannot write discovery file '").str(bridge.discovery_path).str("'").emit();
    bridge.discovery_path.clear();
}

} // namespace orvaneui::detail
