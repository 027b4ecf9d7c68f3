/*
 * Reads lexbor elements and blocks as views, strings and numbers, and works out and carries over
 * the scroll positions of the block list. The element readers hand out views into lexbor's storage
 * through lxb_view, which turns a null pointer into an empty view; the string variants copy them.
 * Numeric attributes go through the prefix parsers leading_double and leading_long, which write
 * their result only on success, so a caller can fall back. The scroll and z-index functions climb
 * by parent index and ask the style store for each block's style. snapshot_scroll_state reads the
 * old block list, and restore_scroll_state matches its entries against the new one.
 */
#include "document/block_helpers.hpp"

#include "css/cascade/style_text.hpp"
#include "document/dom_walk.hpp"

#include <lexbor/dom/interfaces/attr.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace orvaneui::detail {

namespace {

// Every separator is at most a space: most characters take one test.
bool is_class_separator(char c) {
    // The cast keeps UTF-8 bytes from 0x80 up above a space where char is signed; as negative
    // numbers they would pass the first test. A carriage return passes it but is no separator, so
    // "a\rb" is one token.
    return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t' || c == '\n');
}

// A branch-free first scan (no separator lies above a space), exact only
// when it finds a low character.
bool holds_class_separator(std::string_view text) {
    bool low = false;
    for (const char c : text) low |= static_cast<unsigned char>(c) <= ' ';
    return low && std::any_of(text.begin(), text.end(), [](char c) { return is_class_separator(c); });
}

std::string_view lxb_view(const lxb_char_t* data, size_t len) {
    return data != nullptr ? std::string_view(reinterpret_cast<const char*>(data), len) : std::string_view();
}

// Calls f with each token in order until f returns true. Runs of separators and those at the ends
// give no empty token: " a  b " yields "a", then "b".
template <class F>
void for_each_class_token(std::string_view classes, F&& f) {
    std::size_t i = 0;
    while (i < classes.size()) {
        while (i < classes.size() && is_class_separator(classes[i])) ++i;
        const std::size_t start = i;
        while (i < classes.size() && !is_class_separator(classes[i])) ++i;
        if (i > start && f(classes.substr(start, i - start))) return;
    }
}

// The size must equal the number of entries: a larger one would leave empty views at the end, and
// is_block_tag would then accept an empty tag.
constexpr std::array<std::string_view, 39> kBlockTags = {
    "h1",     "h2",     "h3",      "h4",       "h5",     "h6",      "p",          "div",
    "section", "article", "header", "footer",  "main",   "nav",     "aside",      "figure",
    "figcaption", "button", "input", "textarea", "select", "label", "form",       "fieldset",
    "legend", "ul",     "ol",      "li",       "a",      "span",    "img",        "table",
    "thead",  "tbody",  "tfoot",   "tr",       "td",     "th",      "caption"};

// strtod/strtol-style prefixes (leading whitespace and a sign allowed,
// trailing text ignored) without the C locale's say.
const char* skip_number_prefix(const char* p, const char* end, bool& negative) {
    while (p < end && (*p == ' ' || (*p >= 9 && *p <= 13))) ++p;
    negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    return p;
}

// Reads a number from the start of the text and leaves `out` untouched when there is none.
// "-12.5px" loses its sign first, parses as 12.5, stops at the "p" and gives -12.5.
bool leading_double(std::string_view text, double& out) {
    bool negative = false;
    const char* p = skip_number_prefix(text.data(), text.data() + text.size(), negative);
    const char* end = text.data() + text.size();
    // from_chars takes no sign of its own after ours; a second sign is no number.
    if (p < end && (*p == '+' || *p == '-')) return false;
    double value = 0;
    // The general format has no hexadecimal, so "0x10" reads as 0. It does take "inf" and "nan",
    // so the result need not be finite.
    const auto r = std::from_chars(p, end, value, std::chars_format::general);
    if (r.ptr == p) return false;
    if (r.ec == std::errc::result_out_of_range) {
        // Too large gives infinity, too small (negative exponent) zero, as strtod.
        const std::string_view digits(p, std::size_t(r.ptr - p));
        // Out of range, from_chars leaves `value` alone but still moves past the number, so the
        // text has to tell which end was passed: "1e-400" has a minus after the "e" and gives 0,
        // "1e400" gives infinity.
        const std::size_t e = digits.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    out = negative ? -value : value;
    return true;
}

bool leading_long(std::string_view text, long& out) {
    bool negative = false;
    const char* end = text.data() + text.size();
    const char* p = skip_number_prefix(text.data(), end, negative);
    unsigned long long magnitude = 0;
    // An unsigned target takes no minus sign, so "--5" is refused here without a test of its own.
    const auto r = std::from_chars(p, end, magnitude, 10);
    if (r.ptr == p) return false;
    constexpr unsigned long long kMax = std::numeric_limits<long>::max();
    // Clamping before the cast keeps both the cast and the negation in range. The magnitude of the
    // lowest long is one above kMax, so it takes this branch too and still comes out exact.
    if (r.ec == std::errc::result_out_of_range || magnitude > kMax) {
        out = negative ? std::numeric_limits<long>::min() : std::numeric_limits<long>::max();
    } else {
        out = negative ? -long(magnitude) : long(magnitude);
    }
    return true;
}

} // namespace

std::string tag_name(lxb_dom_element_t* element) {
    return std::string(tag_view(element));
}

std::string_view tag_view(lxb_dom_element_t* element) {
    size_t len = 0;
    const lxb_char_t* name = lxb_dom_element_qualified_name(element, &len);
    return lxb_view(name, len);
}

std::string attr_string(lxb_dom_element_t* element, std::string_view name) {
    return std::string(attr_view(element, name));
}

// An absent attribute and an empty one both give an empty view; has_attr tells them apart. The
// name goes in with its length, so it need not end in a null character.
std::string_view attr_view(lxb_dom_element_t* element, std::string_view name) {
    size_t len = 0;
    const lxb_char_t* value = lxb_dom_element_get_attribute(element, as_lxb(name), name.size(), &len);
    return lxb_view(value, len);
}

std::string_view class_attr_view(const lxb_dom_element_t* element) {
    if (element == nullptr) return {};
    // Without the link the look-up by name decides. The cast only satisfies attr_view's signature;
    // nothing is written through it.
    if (element->attr_class == nullptr) return attr_view(const_cast<lxb_dom_element_t*>(element), "class");
    size_t len = 0;
    const lxb_char_t* value = lxb_dom_attr_value(element->attr_class, &len);
    return lxb_view(value, len);
}

bool has_attr(lxb_dom_element_t* element, std::string_view name) {
    return lxb_dom_element_has_attribute(element, as_lxb(name), name.size());
}

std::vector<std::pair<std::string, std::string>> element_attrs(lxb_dom_element_t* element) {
    std::vector<std::pair<std::string, std::string>> out;
    if (element == nullptr) return out;
    // Sized once: growing would move every pair of strings again.
    std::size_t count = 0;
    for (lxb_dom_attr_t* a = lxb_dom_element_first_attribute(element); a != nullptr;
         a = lxb_dom_element_next_attribute(a)) {
        // Nameless attributes are counted as well, so this is an upper bound for what the second
        // walk adds.
        ++count;
    }
    out.reserve(count);
    for (lxb_dom_attr_t* a = lxb_dom_element_first_attribute(element); a != nullptr;
         a = lxb_dom_element_next_attribute(a)) {
        size_t name_len = 0;
        const lxb_char_t* name = lxb_dom_attr_qualified_name(a, &name_len);
        if (name == nullptr || name_len == 0) continue;
        size_t value_len = 0;
        const lxb_char_t* value = lxb_dom_attr_value(a, &value_len);
        out.emplace_back(std::string(lxb_view(name, name_len)), std::string(lxb_view(value, value_len)));
    }
    return out;
}

double elem_attr_num(lxb_dom_element_t* element, std::string_view name, double fallback) {
    const std::string_view value = attr_view(element, name);
    if (value.empty()) return fallback;
    double parsed = 0;
    // Only the first 47 characters are parsed, so a longer number is cut there; block_attr_double
    // reads the whole value.
    return leading_double(value.substr(0, 47), parsed) ? parsed : fallback;
}

std::string select_display_text(lxb_dom_element_t* select) {
    lxb_dom_node_t* first = nullptr;
    lxb_dom_node_t* selected = nullptr;
    for (lxb_dom_node_t* n = lxb_dom_interface_node(select)->first_child; n != nullptr; n = n->next) {
        if (!is_element_node(n) || tag_view(lxb_dom_interface_element(n)) != "option") continue;
        if (first == nullptr) first = n;
        // The attribute's presence counts, not its value, and the walk ends at the first option
        // that has it. `first` is kept for the case that none does.
        if (has_attr(lxb_dom_interface_element(n), "selected")) {
            selected = n;
            break;
        }
    }
    lxb_dom_node_t* chosen = selected != nullptr ? selected : first;
    return chosen != nullptr ? node_text(chosen, ComputedStyle::WhiteSpace::Normal) : std::string();
}

// An empty type counts as text, as for an input without the attribute. The comparison is exact, so
// the type must come in lower case.
bool input_type_accepts_text(std::string_view type) {
    return type.empty() || type == "text" || type == "url" || type == "tel" || type == "email" ||
           type == "search" || type == "number" || type == "password";
}

std::string text_control_display_value(const Block& block, std::string_view value) {
    if (block.tag != "input" || block.control().input_type != "password") return std::string(value);
    std::string out;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes 0x80 to 0xBF continue a UTF-8 character and add nothing, so a two-byte letter such
        // as C3 A9 gives one bullet.
        if (byte < 0x80 || byte > 0xBF) out += "\xE2\x80\xA2";
    }
    return out;
}

bool class_tokens_contain(std::string_view classes, std::string_view token) {
    if (classes.empty() || token.empty()) return false;
    // An occurrence bounded by separators or the ends is a whole token,
    // unless the token holds a separator, which no class does: that is asked
    // on a hit only, as most calls miss. Searching for the first character
    // skips the character-by-character split of long class lists.
    // Only a place after a separator, with a separator or the end right
    // after the token's length, is compared: class lists repeat their block
    // prefix ("tvr-tree__chevron tvr-tree__chevron--open"), so a plain text
    // search would compare at every alike start.
    const std::size_t n = token.size();
    // Keeps the subtraction below from wrapping around when the token is longer than the list.
    if (classes.size() < n) return false;
    const char* const data = classes.data();
    // The last start at which the token still fits. At that place the token ends with the list, so
    // the test for `at == last` must come before data[at + n] is read.
    const std::size_t last = classes.size() - n;
    for (std::size_t at = 0; at <= last;) {
        const void* hit = std::memchr(data + at, token[0], last - at + 1);
        if (hit == nullptr) return false;
        at = std::size_t(static_cast<const char*>(hit) - data);
        // For "b" in "ab b" the hit at 1 follows an "a" and is passed over; the hit at 3 follows a
        // space and is the last start, so it matches.
        if ((at == 0 || is_class_separator(data[at - 1])) && (at == last || is_class_separator(data[at + n])) &&
            std::memcmp(data + at, token.data(), n) == 0) {
            return !holds_class_separator(token);
        }
        ++at;
    }
    return false;
}

// Walks the list twice, first to count and then to copy, so the vector allocates once. Order and
// duplicates are kept.
std::vector<std::string> split_classes(std::string_view classes) {
    std::vector<std::string> out;
    std::size_t count = 0;
    for_each_class_token(classes, [&](std::string_view) {
        ++count;
        return false;
    });
    out.reserve(count);
    for_each_class_token(classes, [&](std::string_view t) {
        out.emplace_back(t);
        return false;
    });
    return out;
}

std::string compact_number(double value, int decimals) {
    // Room for every digit of the largest double, so large values are never
    // cut off; more decimals than a double carries add nothing but zeros.
    char buffer[512];
    // Negative decimals count as 0. With 64 at most, a sign, 309 digits, the point and the
    // decimals come to 375 characters, which fits the buffer.
    const int places = std::clamp(decimals, 0, 64);
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
    std::string out(buffer, r.ec == std::errc() ? r.ptr : buffer);
    // Zeros go only when there is a point, or 100 with no decimals would shrink to "1". With two
    // decimals 1.5 goes from "1.50" to "1.5", and 2 from "2.00" to "2".
    if (out.find('.') != std::string::npos) {
        while (!out.empty() && out.back() == '0') out.pop_back();
        if (!out.empty() && out.back() == '.') out.pop_back();
    }
    return out;
}

std::string control_number_text(double value, int decimals) {
    if (!std::isfinite(value)) return "";
    if (std::fabs(value) < 1e21) return compact_number(value, decimals);
    char buffer[64];
    // Without a format to_chars writes the shortest text that reads back as the same double, so
    // `decimals` plays no part from here up.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ec == std::errc() ? r.ptr : buffer);
}

std::string percent_string(double fraction) {
    // Clamped before scaling: 0.125 gives "12.5%" and 1.7 gives "100%".
    return compact_number(std::clamp(fraction, 0.0, 1.0) * 100.0, 2) + "%";
}

double normalized_control_value(double value, double min, double max) {
    // Catches equal and reversed bounds before the division, and through the negation also a bound
    // that is NaN, which `max <= min` would let pass.
    if (!(max > min)) return 0.0;
    return std::clamp((value - min) / (max - min), 0.0, 1.0);
}

double tavrin_knob_angle(double value, double min, double max) {
    // 5 in a range of 0 to 10 is 0.5, and 0.5 * 270 - 135 = 0, straight up. An empty range gives
    // -135, as min does.
    return normalized_control_value(value, min, max) * 270.0 - 135.0;
}

bool block_has_class(const Block& block, std::string_view token) {
    return std::find(block.classes.begin(), block.classes.end(), token) != block.classes.end();
}

bool block_has_attr(const Block& block, std::string_view name) {
    return block_attr_value(block, name).has_value();
}

std::optional<std::string_view> block_attr_value(const Block& block, std::string_view name) {
    return block.attrs.value_of(name);
}

// Falls back when the attribute is missing, empty or starts with no number, and returns the
// fallback unclamped. A number outside the range is pulled in instead: "999" with a max of 100
// gives 100. `min` must not exceed `max`.
int block_attr_int(const Block& block, std::string_view name, int fallback, int min, int max) {
    const std::optional<std::string_view> value = block_attr_value(block, name);
    if (!value || value->empty()) return fallback;
    long parsed = 0;
    if (!leading_long(*value, parsed)) return fallback;
    // Clamped as a long, before narrowing, so that a huge value cannot wrap into the range.
    return int(std::clamp<long>(parsed, min, max));
}

double block_attr_double(const Block& block, std::string_view name, double fallback) {
    const std::optional<std::string_view> value = block_attr_value(block, name);
    if (!value || value->empty()) return fallback;
    double parsed = 0;
    return leading_double(*value, parsed) ? parsed : fallback;
}

int nearest_block_with_tag(const std::vector<Block>& blocks, int index, std::string_view tag) {
    if (index < 0 || index >= int(blocks.size())) return -1;
    // A parent index outside the list, such as -1, ends the climb. The links must not form a
    // circle, or it would not end.
    for (int i = index; i >= 0 && i < int(blocks.size()); i = blocks[std::size_t(i)].parent) {
        if (blocks[std::size_t(i)].tag == tag) return i;
    }
    return -1;
}

bool is_block_tag(const std::string& tag) {
    return std::find(kBlockTags.begin(), kBlockTags.end(), tag) != kBlockTags.end();
}

int scroll_offset_y_for(const std::vector<Block>& blocks, const StyleStore& store, int index) {
    constexpr auto kFixed = ComputedStyle::Position::Fixed;
    if (index < 0 || index >= int(blocks.size())) return 0;
    // A fixed block does not move with its ancestors, so none of their offsets count.
    if (store.computed(blocks[std::size_t(index)].element).position == kFixed) return 0;
    int total = 0;
    for (int i = blocks[std::size_t(index)].parent; i >= 0 && i < int(blocks.size());
         i = blocks[std::size_t(i)].parent) {
        const ComputedStyle& c = store.computed(blocks[std::size_t(i)].element);
        // Added before the test for a fixed position: a fixed ancestor stays put, but its content
        // scrolls inside it. With a fixed panel scrolled by 20 in a page scrolled by 50, a child
        // of the panel gets 20.
        if (overflow_scrolls(c.overflow)) total += blocks[std::size_t(i)].scroll_y;
        if (c.position == kFixed) break;
    }
    return total;
}

int child_scroll_offset_y(const std::vector<Block>& blocks, const StyleStore& store, int parent, int parent_scroll,
                          int child) {
    // Both indices must be valid; they are not checked here.
    if (store.computed(blocks[std::size_t(child)].element).position == ComputedStyle::Position::Fixed) return 0;
    const Block& p = blocks[std::size_t(parent)];
    // A fixed parent comes with a parent_scroll of 0, so its child gets just the parent's own
    // offset, the same as when scroll_offset_y_for stops there.
    return parent_scroll + (overflow_scrolls(store.computed(p.element).overflow) ? p.scroll_y : 0);
}

std::vector<int> scroll_offsets_y(const std::vector<Block>& blocks, const StyleStore& store) {
    std::vector<int> out(blocks.size(), 0);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const int p = blocks[i].parent;
        // out[p] is filled in only when p comes before i, hence the test. A parent with 30 of its
        // own that scrolls by 20 gives its child 50.
        out[i] = p >= 0 && std::size_t(p) < i ? child_scroll_offset_y(blocks, store, p, out[std::size_t(p)], int(i))
                                              : scroll_offset_y_for(blocks, store, int(i));
    }
    return out;
}

// The largest z-index of the block and its ancestors, never below 0: -1 inside a parent with 3
// gives 3, and -1 alone gives 0.
int effective_z_index(const DocumentImpl& doc, int index) {
    int z = 0;
    for (int i = index; i >= 0 && i < int(doc.blocks.size()); i = doc.blocks[std::size_t(i)].parent) {
        z = std::max<int>(z, doc.styles.style_store.computed(doc.blocks[std::size_t(i)].element).z_index);
    }
    return z;
}

const KeyframesRule* find_keyframes(const DocumentImpl& doc, unsigned name_hash) {
    if (name_hash == 0) return nullptr;
    for (const KeyframesRule& rule : doc.styles.keyframes) {
        if (rule.name_id == name_hash) return &rule;
    }
    return nullptr;
}

std::vector<ScrollStateEntry> snapshot_scroll_state(const DocumentImpl& doc, bool keep_elements) {
    std::vector<ScrollStateEntry> out;
    for (const Block& b : doc.blocks) {
        // Blocks at the top are not recorded; after a rebuild they simply find no entry.
        if (b.scroll_y <= 0) continue;
        ScrollStateEntry e;
        // The pointer is only compared in restore_scroll_state, where it outweighs name and id.
        // Keep it only while the elements live on, as a new element at a freed address would count
        // as the same one.
        if (keep_elements) e.element = doc.styles.style_store.element_of(b.element);
        e.id = b.id;
        if (const std::optional<std::string_view> name = block_attr_value(b, "data-orv-name")) e.name = *name;
        e.tag = b.tag;
        e.scroll_y = b.scroll_y;
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<ScrollStateEntry> restore_scroll_state(DocumentImpl& doc, const std::vector<ScrollStateEntry>& entries,
                                                   std::size_t keep_from) {
    if (entries.empty()) return {};
    doc.hit_index.scrolled();
    // Blocks choose in list order, so an earlier block can take an entry that would have scored
    // higher for a later one.
    std::vector<bool> used(entries.size(), false);
    for (Block& b : doc.blocks) {
        lxb_dom_element_t* element = doc.styles.style_store.element_of(b.element);
        const std::optional<std::string_view> name = block_attr_value(b, "data-orv-name");
        int best = 0;
        std::size_t winner = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (used[i]) continue;
            const ScrollStateEntry& e = entries[i];
            int score = 0;
            if (e.element != nullptr && e.element == element) {
                score = 100;
            } else if (!e.name.empty() && name && e.name == *name) {
                score = 80;
            } else if (!e.id.empty() && e.id == b.id) {
                score = 70;
            }
            // The tag adds less than the gap between two kinds of match: id and tag make 75, still
            // below 80 for a name alone. It decides only within one kind, and a tag alone matches
            // nothing.
            if (score > 0 && !e.tag.empty() && e.tag == b.tag) score += 5;
            if (score > best) {
                best = score;
                winner = i;
            }
        }
        if (best == 0) continue;
        b.scroll_y = entries[winner].scroll_y;
        // The flag is only ever raised here; restoring a zero does not lower it.
        if (b.scroll_y != 0) doc.any_block_scrolled = true;
        used[winner] = true;
    }
    std::vector<ScrollStateEntry> left;
    // `keep_from` limits only what is handed back; every entry took part in the matching. With
    // three unmatched entries and a `keep_from` of 2, only the third is returned.
    for (std::size_t i = keep_from; i < entries.size(); ++i) {
        if (!used[i]) left.push_back(entries[i]);
    }
    return left;
}

} // namespace orvaneui::detail
