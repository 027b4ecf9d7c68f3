// Devtools server thread: accept, framing, requests and deliveries.
#include "devtools/server.hpp"

#include "orvaneui/log.hpp"
#include "devtools/json.hpp"
#include "core/utc_timestamp.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace orvaneui::detail {
namespace {

constexpr std::size_t kReceiveChunk = 4096;

// --- method table ------------------------------------------------------------------

enum class ServerMethod : std::uint8_t { Ping, TelemetrySubscribe, TelemetryUnsubscribe, LogSubscribe, LogUnsubscribe };

struct ServerMethodName {
    std::string_view name;
    ServerMethod method;
};
constexpr ServerMethodName kServerMethods[] = {
    {"ping", ServerMethod::Ping},
    {"telemetry.subscribe", ServerMethod::TelemetrySubscribe},
    {"telemetry.unsubscribe", ServerMethod::TelemetryUnsubscribe},
    {"log.subscribe", ServerMethod::LogSubscribe},
    {"log.unsubscribe", ServerMethod::LogUnsubscribe},
};

struct DocumentMethodName {
    std::string_view name;
    ToolsCommandKind kind;
};
constexpr DocumentMethodName kDocumentMethods[] = {
    {"dom.document", ToolsCommandKind::DomDocument},
    {"dom.children", ToolsCommandKind::DomChildren},
    {"dom.html", ToolsCommandKind::DomHtml},
    {"css.box_model", ToolsCommandKind::CssBoxModel},
    {"resource.stylesheets", ToolsCommandKind::Stylesheets},
    {"resource.stylesheet_text", ToolsCommandKind::StylesheetText},
};

// --- small helpers -------------------------------------------------------------------

bool send_all(int socket, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(socket, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Like "%.2f", independent of the C locale.
void append_fixed2(std::string& out, double v) {
    char digits[400];
    const auto r = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, 2);
    out.append(digits, r.ptr);
}

// The token comparison takes the same time wherever the first difference is.
bool token_matches(std::string_view given, std::string_view expected) {
    if (given.empty() || given.size() != expected.size()) return false;
    unsigned diff = 0;
    for (std::size_t i = 0; i < given.size(); ++i) {
        diff |= static_cast<unsigned char>(given[i]) ^ static_cast<unsigned char>(expected[i]);
    }
    return diff == 0;
}

// Integral and within the signed 64-bit range, else -1.
std::int64_t request_id(const JsonValue* id) {
    if (!id || id->kind != JsonKind::Number) return -1;
    const double v = id->number;
    if (!std::isfinite(v) || std::trunc(v) != v) return -1;
    if (v < -9223372036854775808.0 || v >= 9223372036854775808.0) return -1;
    return static_cast<std::int64_t>(v);
}

bool only_whitespace(const char* p, const char* end) {
    for (; p < end; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') return false;
    }
    return true;
}

// One JSON object and nothing else.
bool parse_request(const char* text, std::size_t length, JsonValue& request) {
    JsonReader reader{text, text + length, kJsonNestingBudget};
    return json_parse_value(reader, request) && only_whitespace(reader.pos, reader.end) &&
           request.kind == JsonKind::Object;
}

// The length in a message's 4-byte prefix.
std::size_t message_length(const char* prefix) {
    const auto* p = reinterpret_cast<const unsigned char*>(prefix);
    return std::size_t(p[0]) | std::size_t(p[1]) << 8 | std::size_t(p[2]) << 16 | std::size_t(p[3]) << 24;
}

std::string hello_result(const ToolsBridge& bridge) {
    std::string out = "{\"protocol\":0,\"orvaneui\":\"";
    out += kVersion;
    out += "\",\"session_id\":\"";
    out += bridge.session_id;
    out += "\",\"capabilities\":[\"telemetry\",\"log\",\"dom\",\"css\",\"resource\"],\"t0_wall\":\"";
    out += utc_timestamp();
    out += "\"}";
    return out;
}

void build_push(std::string& out, std::string_view method, std::string_view params) {
    out.clear();
    out += "{\"method\":\"";
    out += method;
    out += "\",\"params\":";
    out += params;
    out += '}';
}

void build_dropped_push(std::string& out, std::string_view method, std::uint64_t count) {
    out.clear();
    out += "{\"method\":\"";
    out += method;
    out += "\",\"params\":{\"count\":";
    tools_json_append_int(out, count);
    out += "}}";
}

// The prefix grows with the numbers: never cut short into broken JSON.
void build_log_push(std::string& out, const ToolsLogLine& line) {
    out.clear();
    out += "{\"method\":\"log.line\",\"params\":{\"level\":\"";
    out += log_level_name(static_cast<LogLevel>(line.level));
    out += "\",\"frame\":";
    tools_json_append_int(out, line.frame);
    out += ",\"t_ms\":";
    append_fixed2(out, line.t_ms);
    out += ",\"text\":\"";
    tools_json_escape(out, line.text);
    out += "\"}}";
}

// --- the server ----------------------------------------------------------------------

class Server {
public:
    explicit Server(ToolsBridge& bridge) : bridge_(bridge) {}

    void run() {
        constexpr nfds_t kFixed = 3; // listening socket, wake-up, client
        pollfd fds[kFixed + kToolsPendingHellos];
        while (bridge_.running.load(std::memory_order_acquire)) {
            fds[0] = {bridge_.listen_socket, POLLIN, 0};
            fds[1] = {bridge_.wake_fd, POLLIN, 0};
            fds[2] = {conn_.socket, POLLIN, 0}; // ignored while negative
            nfds_t count = kFixed;
            for (const ToolsConnection& c : pending_) fds[count++] = {c.socket, POLLIN, 0};
            const int ready = ::poll(fds, count, kToolsPollMs);
            if (!bridge_.running.load(std::memory_order_acquire)) break;
            if (ready > 0) {
                constexpr short kReadable = POLLIN | POLLHUP | POLLERR;
                if (conn_.socket >= 0 && (fds[2].revents & kReadable)) receive();
                // By socket: a hello among them closes the others.
                for (nfds_t i = kFixed; i < count; ++i) {
                    if (fds[i].revents & kReadable) receive_pending(fds[i].fd);
                }
                if (fds[0].revents & POLLIN) accept_client();
            }
            drop_late_hellos();
            deliver_telemetry();
            deliver_log();
            deliver_replies();
        }
        tools_drop_client(bridge_, conn_);
        conn_.receive_buffer = {};
        close_pending();
    }

private:
    bool connected() const { return conn_.socket >= 0 && conn_.authenticated; }

    void drop() { tools_drop_client(bridge_, conn_); }

    void close_pending() {
        for (const ToolsConnection& c : pending_) ::close(c.socket);
        pending_.clear();
    }

    void close_pending(std::vector<ToolsConnection>::iterator it) {
        ::close(it->socket);
        pending_.erase(it);
    }

    // A connection that has not said hello in time gives its place back.
    void drop_late_hellos() {
        const auto now = std::chrono::steady_clock::now();
        std::erase_if(pending_, [&](const ToolsConnection& c) {
            if (now < c.hello_deadline) return false;
            ::close(c.socket);
            return true;
        });
    }

    void accept_client() {
        const int fd = ::accept4(bridge_.listen_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        if (conn_.socket >= 0) {
            ::close(fd); // one client at a time
            return;
        }
        if (pending_.size() >= kToolsPendingHellos) close_pending(pending_.begin()); // the oldest
        timeval timeout{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        ToolsConnection& c = pending_.emplace_back();
        c.socket = fd;
        c.hello_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kToolsHelloDeadlineMs);
    }

    // Reads what arrived on c; false when its peer closed or failed.
    static bool read_into(ToolsConnection& c) {
        char chunk[kReceiveChunk];
        const ssize_t n = ::recv(c.socket, chunk, sizeof chunk, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
        if (n <= 0) return false;
        c.receive_buffer.insert(c.receive_buffer.end(), chunk, chunk + n);
        return true;
    }

    void receive() {
        if (!read_into(conn_)) {
            drop();
            return;
        }
        process_buffer();
    }

    // A waiting connection's first message is a hello with the token, or
    // the connection is closed. The good one becomes the client.
    void receive_pending(int socket) {
        const auto it = std::find_if(pending_.begin(), pending_.end(),
                                     [&](const ToolsConnection& c) { return c.socket == socket; });
        if (it == pending_.end()) return; // closed by an earlier hello in this pass
        if (!read_into(*it)) {
            close_pending(it);
            return;
        }
        std::vector<char>& buf = it->receive_buffer;
        if (buf.size() < 4) return;
        const std::size_t length = message_length(buf.data());
        if (length == 0 || length > kToolsMaxMessage) {
            close_pending(it);
            return;
        }
        if (buf.size() - 4 < length) return;
        std::int64_t id = -1;
        if (!good_hello(buf.data() + 4, length, id)) {
            close_pending(it);
            return;
        }
        buf.erase(buf.begin(), buf.begin() + std::ptrdiff_t(4 + length));
        conn_ = std::move(*it);
        conn_.authenticated = true;
        pending_.erase(it);
        close_pending();
        tools_send_result(conn_.socket, id, hello_result(bridge_));
        process_buffer(); // requests sent along with the hello
    }

    bool good_hello(const char* text, std::size_t length, std::int64_t& id) const {
        JsonValue request;
        if (!parse_request(text, length, request)) return false;
        const JsonValue* method = request.member("method");
        static const JsonValue kNoParams;
        const JsonValue* params = request.member("params");
        const JsonValue* token = (params ? *params : kNoParams).member("token");
        id = request_id(request.member("id"));
        return method && method->kind == JsonKind::String && method->string == "hello" && token &&
               token->kind == JsonKind::String && token_matches(token->string, bridge_.token);
    }

    void process_buffer() {
        std::vector<char>& buf = conn_.receive_buffer;
        std::size_t offset = 0;
        while (buf.size() - offset >= 4) {
            const std::size_t length = message_length(buf.data() + offset);
            if (length == 0 || length > kToolsMaxMessage) {
                drop();
                return;
            }
            if (buf.size() - offset - 4 < length) break;
            if (!handle_message(buf.data() + offset + 4, length)) return; // dropped: buffer is gone
            offset += 4 + length;
        }
        buf.erase(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(offset));
        if (buf.size() > kToolsMaxMessage + 4) drop();
    }

    // False when the client was dropped.
    bool handle_message(const char* text, std::size_t length) {
        JsonValue request;
        if (!parse_request(text, length, request)) {
            drop();
            return false;
        }
        handle_request(request);
        return true;
    }

    void handle_request(const JsonValue& request) {
        if (request.members.empty()) {
            send_error(-1, ToolsError::UnknownMethod);
            return;
        }
        const JsonValue* method_value = request.member("method");
        const bool has_method = method_value && method_value->kind == JsonKind::String;
        const std::string_view method = has_method ? std::string_view(method_value->string) : std::string_view();
        const std::int64_t id = request_id(request.member("id"));
        static const JsonValue kNoParams;
        const JsonValue* params_value = request.member("params");
        const JsonValue& params = params_value ? *params_value : kNoParams;
        if (has_method) {
            for (const auto& m : kServerMethods) {
                if (m.name != method) continue;
                run_server_method(m.method);
                tools_send_result(conn_.socket, id, "{}");
                return;
            }
            for (const auto& m : kDocumentMethods) {
                if (m.name != method) continue;
                ToolsCommand command;
                command.id = id;
                command.kind = m.kind;
                command.nid = json_node_id_param(params);
                command.index = json_int_param(params, "index");
                command.generation = bridge_.generation.load(std::memory_order_acquire);
                if (!bridge_.commands.try_push(command)) send_error(id, ToolsError::Busy);
                return;
            }
        }
        send_error(id, ToolsError::UnknownMethod);
    }

    void run_server_method(ServerMethod method) {
        switch (method) {
        case ServerMethod::Ping: break;
        case ServerMethod::TelemetrySubscribe: bridge_.telemetry_subscribed.store(true); break;
        case ServerMethod::TelemetryUnsubscribe: bridge_.telemetry_subscribed.store(false); break;
        case ServerMethod::LogSubscribe: bridge_.log_subscribed.store(true); break;
        case ServerMethod::LogUnsubscribe: bridge_.log_subscribed.store(false); break;
        }
    }

    // A failed send of the server's own reply keeps the client: the next
    // receive notices a closed connection.
    void send_error(std::int64_t id, ToolsError code) {
        tools_send_message(conn_.socket, tools_error_reply(id, code));
    }

    // Sends a delivery; a failure drops the client.
    bool deliver(std::string_view body) {
        if (tools_send_message(conn_.socket, body)) return true;
        drop();
        return false;
    }

    void deliver_telemetry() {
        if (!connected() || !bridge_.telemetry_subscribed.load()) {
            bridge_.telemetry.take(nullptr);
            return;
        }
        const std::uint64_t dropped = bridge_.telemetry.take(&entries_);
        if (dropped != 0) {
            build_dropped_push(message_, "telemetry.dropped", dropped);
            if (!deliver(message_)) return;
        }
        for (const TelemetryEntry& e : entries_) {
            char line[512];
            const bool idle = e.kind == TelemetryEntryKind::Idle;
            const std::size_t n = idle ? format_idle_jsonl(e.record.t_ms, e.record.skipped, line, sizeof line)
                                       : format_frame_jsonl(e.record, line, sizeof line);
            if (n == 0) continue;
            build_push(message_, idle ? "target.idle" : "telemetry.frame", std::string_view(line, n));
            if (!deliver(message_)) return;
        }
    }

    void deliver_log() {
        if (!connected() || !bridge_.log_subscribed.load()) return; // the queue keeps collecting
        const std::uint64_t dropped = bridge_.logs.take(lines_);
        if (dropped != 0) {
            build_dropped_push(message_, "log.dropped", dropped);
            if (!deliver(message_)) return;
        }
        for (const ToolsLogLine& line : lines_) {
            build_log_push(message_, line);
            if (!deliver(message_)) return;
        }
        lines_.clear();
    }

    void deliver_replies() {
        bridge_.responses.take(replies_);
        if (!connected()) return;
        const std::uint64_t current = bridge_.generation.load(std::memory_order_acquire);
        for (const auto& [generation, reply] : replies_) {
            if (generation != current) continue;
            if (!deliver(reply)) return;
        }
        replies_.clear();
    }

    ToolsBridge& bridge_;
    ToolsConnection conn_; // the client, once it said hello
    std::vector<ToolsConnection> pending_; // waiting for their hello, oldest first
    // Scratch reused across passes.
    std::vector<TelemetryEntry> entries_;
    std::deque<ToolsLogLine> lines_;
    std::deque<ToolsResponseQueue::Entry> replies_;
    std::string message_;
};

} // namespace

void tools_server_main(ToolsBridge& bridge) {
    Server server(bridge);
    server.run();
}

void tools_drop_client(ToolsBridge& bridge, ToolsConnection& connection) {
    if (connection.socket >= 0) ::close(connection.socket);
    connection.socket = -1;
    connection.authenticated = false;
    connection.receive_buffer.clear();
    bridge.telemetry_subscribed.store(false);
    bridge.log_subscribed.store(false);
    bridge.generation.fetch_add(1, std::memory_order_acq_rel);
    bridge.commands.discard();
    bridge.responses.discard();
}

bool tools_send_message(int socket, std::string_view body) {
    if (socket < 0 || body.size() > 0xFFFFFFFFu) return false;
    const auto n = static_cast<std::uint32_t>(body.size());
    const char prefix[4] = {char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char(n >> 24)};
    return send_all(socket, prefix, 4) && send_all(socket, body.data(), body.size());
}

bool tools_send_result(int socket, std::int64_t id, std::string_view result) {
    return tools_send_message(socket, tools_result_reply(id, result));
}

} // namespace orvaneui::detail
