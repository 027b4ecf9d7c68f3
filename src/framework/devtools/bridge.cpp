// Devtools bridge state, start and shutdown.
#include "devtools/bridge.hpp"

#include "orvaneui/tools.hpp"
#include "core/env_switch.hpp"
#include "devtools/server.hpp"
#include "core/trace_line.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvaneui {
namespace detail {
namespace {

// Fills buf from getrandom, then /dev/urandom for what is missing.
bool random_bytes(unsigned char* buf, std::size_t n) {
    // Neither loop resets `got`, so bytes already taken from getrandom stay and /dev/urandom only
    // adds the rest. A signal (EINTR) retries without moving `got`.
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::getrandom(buf + got, n - got, 0);
        if (r > 0) {
            got += static_cast<std::size_t>(r);
        } else if (!(r < 0 && errno == EINTR)) {
            break;
        }
    }
    if (got == n) return true;
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    while (got < n) {
        const ssize_t r = ::read(fd, buf + got, n - got);
        if (r > 0) {
            got += static_cast<std::size_t>(r);
        } else if (!(r < 0 && errno == EINTR)) {
            break;
        }
    }
    ::close(fd);
    // A partly filled buffer counts as failure, so callers must not use its contents.
    return got == n;
}

// Resets the caller's variable to -1, so closing the same field twice cannot hit a descriptor
// number that has since been reused.
void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// A listening socket on 127.0.0.1:port with its bound port, or -1.
int open_listener(int port, int& bound_port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The cast does not wrap because tools_listen refuses ports outside 0 to 65535 first. Port 0
    // lets the kernel pick a free one, which is why getsockname has to read the address back.
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 1) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    bound_port = ntohs(addr.sin_port);
    return fd;
}

// Undoes a start whose server thread could not be created.
void abandon_start(ToolsBridge& bridge) {
    // Closes the sockets without a join, so it fits only while no server thread exists. Clearing
    // the path and port as well lets a later tools_listen start from a blank state.
    bridge.running.store(false);
    close_fd(bridge.listen_socket);
    close_fd(bridge.wake_fd);
    if (!bridge.discovery_path.empty()) ::unlink(bridge.discovery_path.c_str());
    bridge.discovery_path.clear();
    bridge.port = 0;
}

} // namespace

ToolsBridge& tools_bridge() {
    static ToolsBridge bridge; // destroyed after the exit-time shutdown registered later
    return bridge;
}

// Each byte becomes two characters, high nibble first: 0xAF gives "af".
std::optional<std::string> tools_random_hex(std::size_t n) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string bytes(n, '\0');
    if (!random_bytes(reinterpret_cast<unsigned char*>(bytes.data()), n)) return std::nullopt;
    std::string out;
    out.reserve(2 * n);
    for (const char c : bytes) {
        // Plain char may be signed; without this cast a byte such as 0xAF could shift to a
        // negative index into kHex.
        const auto b = static_cast<unsigned char>(c);
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
    return out;
}

std::string executable_path() {
    char buf[PATH_MAX];
    // readlink adds no terminator, so one byte of the buffer is held back for it.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string();
    buf[n] = '\0';
    char resolved[PATH_MAX];
    if (::realpath(buf, resolved)) return resolved;
    // Reached when the link target cannot be resolved, for example because the binary was deleted
    // while running; the raw link text is returned then.
    return std::string(buf, static_cast<std::size_t>(n));
}

void tools_start_thread(ToolsBridge& bridge) {
    bridge.server_thread = std::thread([&bridge] {
        // Keeps the thread out of the server loop when a shutdown cleared the flag before the
        // thread got to run.
        if (bridge.running.load(std::memory_order_acquire)) tools_server_main(bridge);
    });
}

} // namespace detail

bool tools_listen(int port) {
    detail::ToolsBridge& bridge = detail::tools_bridge();
    // A second call succeeds whatever port it asks for; tools_port() tells which one is really in
    // use.
    if (bridge.running.load()) return true;
    if (port < 0 || port > 65535) return false; // never wrapped into another port

    // No token without real randomness: then nothing is opened or written.
    std::optional<std::string> token = detail::tools_random_hex(16);
    // The session is drawn only if the token was, so the one test below covers both and makes the
    // two dereferences further down valid.
    std::optional<std::string> session = token ? detail::tools_random_hex(8) : std::nullopt;
    if (!session) return false;

    int bound_port = 0;
    const int listener = detail::open_listener(port, bound_port);
    if (listener < 0) return false;
    const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0) {
        ::close(listener);
        return false;
    }
    // The discovery text is built from the port and token, and the server thread reads the bridge,
    // so these fields must be set before either step.
    bridge.listen_socket = listener;
    bridge.wake_fd = wake;
    bridge.port = bound_port;
    bridge.token = std::move(*token);
    bridge.session_id = std::move(*session);

    // The socket already listens here, so a client that finds the file can connect at once. A
    // failed write does not stop the start.
    detail::tools_write_discovery_file(bridge);

    // Must come before the thread is created, since its body returns at once when it sees false.
    bridge.running.store(true, std::memory_order_release);
    try {
        detail::tools_start_thread(bridge);
    } catch (...) {
        // std::thread throws when the system cannot create a thread; the sockets, file and flag
        // are undone before the caller sees the exception.
        detail::abandon_start(bridge);
        throw;
    }
    detail::set_tools_log_forwarder(forward_log);

    // Registered once even if the bridge is stopped and started again. The bridge object was
    // constructed earlier in this call or before, so the exit handler runs ahead of its
    // destructor; destroying a thread that is still joinable would end the process through
    // std::terminate.
    static std::once_flag exit_hook;
    std::call_once(exit_hook, [] { std::atexit(tools_shutdown); });

    detail::TraceLine()
        .str("[tools] listening on 127.0.0.1:")
        .num(bound_port)
        .str(" (pid ")
        .num(static_cast<int>(::getpid()))
        .str(")")
        .emit();
    return true;
}

bool tools_listen_from_env() {
    const char* value = detail::env_value("ORVANEUI_TOOLS_LISTEN");
    if (!value || std::strcmp(value, "0") == 0) return false;
    const long long n = std::strtoll(value, nullptr, 10);
    // "1", negative numbers and text without leading digits all ask for a free port, "8080" asks
    // for 8080, and "70000" becomes -1, which tools_listen refuses.
    return tools_listen(n < 2 ? 0 : n > 65535 ? -1 : static_cast<int>(n));
}

bool tools_active() { return detail::tools_bridge().running.load(); }

int tools_port() {
    detail::ToolsBridge& bridge = detail::tools_bridge();
    return bridge.running.load() ? bridge.port : 0;
}

void tools_shutdown() {
    detail::ToolsBridge& bridge = detail::tools_bridge();
    // The exchange lets one caller do the teardown; further calls, including the one at exit after
    // a manual shutdown, return here.
    if (!bridge.running.exchange(false)) return;
    detail::set_tools_log_forwarder(nullptr);
    bridge.telemetry_subscribed.store(false);
    bridge.log_subscribed.store(false);
    // Wake the server out of poll, wait for it, and only then close what it polls.
    const std::uint64_t one = 1;
    // An eventfd takes writes of exactly eight bytes, hence the 64-bit value.
    [[maybe_unused]] const ssize_t woke = ::write(bridge.wake_fd, &one, sizeof one);
    if (bridge.server_thread.joinable()) bridge.server_thread.join();
    detail::close_fd(bridge.listen_socket);
    detail::close_fd(bridge.wake_fd);
    if (!bridge.discovery_path.empty()) {
        ::unlink(bridge.discovery_path.c_str());
        bridge.discovery_path.clear();
    }
    bridge.port = 0;
}

} // namespace orvaneui
