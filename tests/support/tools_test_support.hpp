// Devtools test support: a private TMPDIR per test program, a loopback
// client speaking the length-prefixed protocol, and discovery-file readers.
#pragma once

#include "devtools/bridge.hpp"
#include "devtools/json.hpp"
#include "orvaneui/tools.hpp"
#include "support/child_process.hpp"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace orvaneui::test {

// Every test program gets its own TMPDIR, so discovery files and fake viewers
// never meet those of other programs or of the machine.
class PrivateTmpdir : public ::testing::Environment {
public:
    void SetUp() override {
        dir_ = make_temp_dir();
        // Stops here on failure, before TMPDIR could be set to an empty path.
        ASSERT_FALSE(dir_.empty());
        const char* old = std::getenv("TMPDIR");
        // Copied because a later setenv may invalidate the pointer from getenv. The optional keeps
        // "unset" apart from "set to an empty string", which TearDown restores differently.
        if (old) saved_ = old;
        setenv("TMPDIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        // Comes first, so that the bridge stops while TMPDIR still names the private directory and
        // the directory still exists.
        tools_shutdown();
        if (saved_) {
            setenv("TMPDIR", saved_->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
        remove_tree(dir_);
    }

private:
    std::string dir_;
    std::optional<std::string> saved_;
};
// Registered during static initialization, before the tests run. GoogleTest takes ownership of the
// pointer, and the inline variable gives one registration per program however many sources include
// this header.
inline ::testing::Environment* const kPrivateTmpdir = ::testing::AddGlobalTestEnvironment(new PrivateTmpdir);

// Polls cond every 5 ms for up to timeout_ms.
inline bool wait_until(const std::function<bool()>& cond, int timeout_ms = 5000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    // The condition is tested before the deadline, so it runs at least once even with a timeout of
    // 0. A slow condition is not interrupted and can overrun the timeout.
    while (!cond()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A message with its 4-byte little-endian length prefix.
inline std::string framed(std::string_view body, std::optional<std::uint32_t> length = std::nullopt) {
    // A given length replaces the real one, so a test can announce more or fewer bytes than it
    // sends.
    const std::uint32_t n = length ? *length : static_cast<std::uint32_t>(body.size());
    // Lowest byte first: a body of 300 bytes (0x12C) gets the prefix 2C 01 00 00.
    std::string out = {char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char(n >> 24)};
    out += body;
    return out;
}

inline std::optional<detail::JsonValue> parse_json(std::string_view text) {
    detail::JsonReader reader{text.data(), text.data() + text.size(), detail::kJsonNestingBudget};
    detail::JsonValue value;
    if (!detail::json_parse_value(reader, value)) return std::nullopt;
    // The value must use up the whole text; anything the parser leaves behind it makes the result
    // nullopt.
    if (reader.pos != text.data() + text.size()) return std::nullopt;
    return value;
}

// Named after the calling process, so a forked child would compute a different path from its
// parent.
inline std::string discovery_path() { return detail::tools_discovery_dir() + "/" + std::to_string(getpid()) + ".json"; }

// The token that the discovery file of this process advertises.
inline std::string discovered_token() {
    const std::string text = read_file(discovery_path());
    // Drops the file's last character before parsing, as parse_json refuses leftover text. A
    // missing token or a text that does not parse ends as "".
    auto value = parse_json(std::string_view(text).substr(0, text.empty() ? 0 : text.size() - 1));
    const detail::JsonValue* token = value ? value->member("token") : nullptr;
    return token ? token->string : std::string();
}

class ToolsClient {
public:
    explicit ToolsClient(int port) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        // A failed socket call leaves -1, which makes connect fail too, so connected() covers both
        // cases.
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~ToolsClient() { close(); }
    ToolsClient(const ToolsClient&) = delete;
    ToolsClient& operator=(const ToolsClient&) = delete;

    bool connected() const { return connected_; }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        // Marks the descriptor as gone, so that the destructor after an explicit close does not
        // close a number the system has since reused.
        fd_ = -1;
    }

    bool send_raw(std::string_view bytes) {
        while (!bytes.empty()) {
            // The socket may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
            // write to a closed connection into an error return instead of a SIGPIPE that would
            // end the test program.
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    bool send(std::string_view body) { return send_raw(framed(body)); }

    // The next message body; nullopt on close, error or timeout.
    std::optional<std::string> read(int timeout_ms = 5000) {
        std::string prefix;
        // Prefix and body each get the full timeout, so one message can take up to twice
        // timeout_ms.
        if (!read_exact(prefix, 4, timeout_ms)) return std::nullopt;
        const auto* p = reinterpret_cast<const unsigned char*>(prefix.data());
        // The top byte is widened before its shift; as an int, a value of 0x80 or more would reach
        // the sign bit and spoil the length.
        const std::size_t n = p[0] | p[1] << 8 | p[2] << 16 | std::size_t(p[3]) << 24;
        std::string body;
        if (!read_exact(body, n, timeout_ms)) return std::nullopt;
        return body;
    }

    // True when the server closed the connection (pending messages skipped).
    bool closed_by_server(int timeout_ms = 5000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        char buf[4096];
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            // Waits in slices of 50 ms so that the deadline is checked again between them.
            if (poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = recv(fd_, buf, sizeof buf, 0);
            // A reset counts as closed too, since a server that closes with unread input may cause
            // one instead of an orderly end.
            if (n == 0 || (n < 0 && errno == ECONNRESET)) return true;
            if (n < 0) return false;
        }
        return false;
    }

    // Sends body and returns the next message.
    std::optional<std::string> ask(std::string_view body) {
        if (!send(body)) return std::nullopt;
        return read();
    }
    std::optional<std::string> hello(const std::string& token, int id = 1) {
        return ask("{\"method\":\"hello\",\"id\":" + std::to_string(id) + ",\"params\":{\"token\":\"" + token + "\"}}");
    }

private:
    bool read_exact(std::string& out, std::size_t n, int timeout_ms) {
        out.clear();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        char buf[65536];
        while (out.size() < n) {
            // Recomputed on each turn, so the timeout bounds the whole read and not each piece of
            // it.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
            // Never asks for more than is missing, so the bytes of a following message stay in the
            // socket for the next read.
            const ssize_t got = recv(fd_, buf, std::min(sizeof buf, n - out.size()), 0);
            if (got <= 0) return false;
            out.append(buf, static_cast<std::size_t>(got));
        }
        return true;
    }

    int fd_ = -1;
    bool connected_ = false;
};

// A running bridge with an authenticated client; shut down afterwards.
class ToolsServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tools_listen(0));
        token_ = discovered_token();
        // An unreadable discovery file yields an empty token, so this check catches that as well.
        ASSERT_EQ(token_.size(), 32u);
    }
    void TearDown() override { tools_shutdown(); }

    // Retries while the server has not yet noticed that the previous client left
    // (until then a new connection is closed at once).
    std::unique_ptr<ToolsClient> authenticated_client() {
        std::unique_ptr<ToolsClient> client;
        std::optional<std::string> reply;
        wait_until([&] {
            // The port is read back from the bridge because SetUp listens on 0 and not on a fixed
            // number.
            client = std::make_unique<ToolsClient>(tools_port());
            reply = client->hello(token_);
            return reply.has_value();
        });
        EXPECT_TRUE(reply && reply->rfind("{\"id\":1,\"result\":{\"protocol\":0,", 0) == 0) << reply.value_or("");
        return client;
    }

    std::string token_;
};

} // namespace orvaneui::test
