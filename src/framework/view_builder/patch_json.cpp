// RemotePatchQueue::to_json and its string escaper.
#include "view_builder/patch_json.hpp"

#include "core/utf8_text.hpp"

#include <array>
#include <charconv>

namespace orvaneui::detail {

namespace {

// What the escape loop does with a byte: leave it in the current run, replace it, or test it as
// the start of a UTF-8 sequence. kCopy must stay 0, since the table below starts zeroed and names
// only the exceptions.
enum : unsigned char { kCopy = 0, kEscape = 1, kMultiByte = 2 };

constexpr std::array<unsigned char, 256> make_byte_classes() {
    std::array<unsigned char, 256> classes{};
    for (int b = 0; b < 0x20; ++b) classes[b] = kEscape;
    classes['"'] = kEscape;
    classes['\\'] = kEscape;
    // Stray continuation bytes are included, so each byte from 0x80 up that the loop stops at goes
    // through the sequence check.
    for (int b = 0x80; b < 0x100; ++b) classes[b] = kMultiByte;
    return classes;
}

constexpr std::array<unsigned char, 256> kByteClass = make_byte_classes();

void append_escape(std::string& out, unsigned char b) {
    static constexpr char kHex[] = "0123456789abcdef";
    switch (b) {
    case '\b': out += "\\b"; break;
    case '\t': out += "\\t"; break;
    case '\n': out += "\\n"; break;
    case '\f': out += "\\f"; break;
    case '\r': out += "\\r"; break;
    case '"': out += "\\\""; break;
    case '\\': out += "\\\\"; break;
    default: {
        const char esc[6] = {'\\', 'u', '0', '0', kHex[b >> 4], kHex[b & 15]};
        // The length is given because esc has no terminating NUL.
        out.append(esc, 6);
    }
    }
}

// Writes its comma first, so it can only follow another member. The key is not escaped and must be
// plain text such as the literals to_json passes.
void append_member(std::string& out, std::string_view key, std::string_view value) {
    out += ",\"";
    out += key;
    out += "\":\"";
    patch_json_escape(out, value);
    out += '"';
}

} // namespace

// Copies whole runs and stops only where something changes. For a"b the quote at 1 flushes the a,
// its escape is added, plain moves to 2, and the final append adds the b.
void patch_json_escape(std::string& out, std::string_view text) {
    const char* data = text.data();
    std::size_t plain = 0; // start of the run copied unchanged
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(data[i]);
        const unsigned char cls = kByteClass[b];
        if (cls == kCopy) {
            ++i;
            continue;
        }
        if (cls == kMultiByte) {
            std::size_t bad = 0;
            const std::size_t n = utf8_sequence_length(text, i, bad);
            if (n != 0) {
                // A well-formed sequence stays in the run; skipping all of it keeps its later
                // bytes from being judged alone.
                i += n;
                continue;
            }
            // Each byte outside a well-formed sequence stands for U+FFFD.
            out.append(data + plain, i - plain);
            out += "\xef\xbf\xbd";
            // Moves on by one byte only, so the next is judged afresh: 0xC3 followed by ( gives
            // U+FFFD and then the (.
            plain = ++i;
            continue;
        }
        out.append(data + plain, i - plain);
        append_escape(out, b);
        plain = ++i;
    }
    out.append(data + plain, text.size() - plain);
}

// The words are plain ASCII, which lets to_json write them without escaping.
std::string_view patch_op_word(RemotePatchOp op) {
    switch (op) {
    case RemotePatchOp::CreateElement: return "create_element";
    case RemotePatchOp::CreateText: return "create_text";
    case RemotePatchOp::Remove: return "remove";
    case RemotePatchOp::SetText: return "set_text";
    case RemotePatchOp::SetAttribute: return "set_attr";
    case RemotePatchOp::RemoveAttribute: return "remove_attr";
    }
    return "unknown";
}

} // namespace orvaneui::detail

namespace orvaneui {

// Writes the patches in queue order and leaves the queue as it is. An empty queue gives [].
std::string RemotePatchQueue::to_json() const {
    std::string out;
    // Room for the texts and the fixed members of every patch, so a queue
    // with few escapes is written without growing the buffer.
    std::size_t estimate = 2;
    for (const RemotePatch& p : patches_) {
        estimate += 64 + p.id.size() + p.parent_id.size() + p.tag.size() + p.name.size() + p.value.size();
    }
    out.reserve(estimate);
    out += '[';
    bool first = true;
    for (const RemotePatch& p : patches_) {
        if (!first) out += ',';
        first = false;
        out += "{\"op\":\"";
        out += detail::patch_op_word(p.op);
        out += "\",\"id\":\"";
        detail::patch_json_escape(out, p.id);
        out += '"';
        // Empty members are left out. Setting hidden to "" therefore sends a name and no value,
        // and a reader has to take a missing value as empty.
        if (!p.parent_id.empty()) detail::append_member(out, "parent", p.parent_id);
        if (!p.tag.empty()) detail::append_member(out, "tag", p.tag);
        if (!p.name.empty()) detail::append_member(out, "name", p.name);
        if (!p.value.empty()) detail::append_member(out, "value", p.value);
        // A 64-bit number needs at most 20 characters, so the conversion cannot run out of room
        // and only its end pointer is used.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, p.index).ptr;
        out += ",\"index\":";
        out.append(digits, end);
        out += '}';
    }
    out += ']';
    return out;
}

} // namespace orvaneui
