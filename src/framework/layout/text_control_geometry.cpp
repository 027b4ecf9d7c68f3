// Text-control geometry, the layout key and the per-document line-layout
// cache.
#include "layout/text_control_geometry.hpp"

#include "core/hash.hpp"
#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/document_impl.hpp"
#include "css/compute/box_edges.hpp"
#include "layout/layout_run.hpp"
#include "layout/text_line_layout.hpp"
#include "layout/text_line_stops.hpp"
#include "orvaneui/painter.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvaneui::detail {

// --- laid-out text ---------------------------------------------------------------------

namespace {

constexpr float kUnboundedWidth = 1000000.0f;

} // namespace

std::string_view laid_out_text(const DocumentImpl& doc, int block, const Block& control) {
    return doc.extensions.composed_text(doc, block, control);
}

// --- geometry ---------------------------------------------------------------------------

namespace {

int round_half_away(double v) { return int(std::lround(v)); }

float font_px(const ComputedStyle& c) { return c.font_size == 0 ? 16.0f : float(c.font_size); }

// The style's line height as a factor of the font size; 0 for normal.
float line_height_factor(const ComputedStyle& c) {
    if (c.line_height > 0) return float(c.line_height) / 100.0f;
    if (c.line_height < 0) return c.font_size == 0 ? 0.0f : float(-c.line_height) / float(c.font_size);
    return 0;
}

// Line height in px: from the style when it gives one, else the font's own,
// else 1.32 times the font size.
float style_line_height_px(const ComputedStyle& c, float font_line_height) {
    if (c.line_height != 0) return font_px(c) * line_height_factor(c);
    if (font_line_height > 0) return font_line_height;
    return font_px(c) * 1.32f;
}

bool single_line_input(const DocumentImpl& doc, int block, const Block& b) {
    return nearest_block_with_tag(doc.blocks, block, "textarea") < 0 && b.tag == "input" &&
           b.control().input_type != "checkbox" && b.control().input_type != "radio";
}

int text_width(Painter& painter, const TextControlGeometry& g, std::string_view text) {
    if (g.letter_spacing != 0) {
        return painter.measure_text_box(g.font, text, kUnboundedWidth, g.line_height, g.letter_spacing).width;
    }
    return painter.measure_text(g.font, text);
}

} // namespace

TextControlGeometry text_control_geometry(const DocumentImpl& doc, int block, Painter& painter) {
    if (block < 0 || std::size_t(block) >= doc.blocks.size()) return {};
    return text_control_geometry_at(doc, block, scroll_offset_y_for(doc.blocks, doc.styles.style_store, block),
                                    painter);
}

namespace {

// The painter's fonts as the geometry asks for them outside a layout pass.
struct PainterFonts {
    Painter& painter;
    std::uint32_t resolve(const StyleStore& store, const ComputedStyle& c) {
        return painter.resolve_font(store.font_family_of(c.font_family), int(font_px(c)), c.font_weight,
                                    c.font_style != ComputedStyle::FontStyle::Normal);
    }
    float line_height(std::uint32_t font) { return painter.font_metrics(font).line_height; }
};

// The fonts of a layout pass, through its memo (LayoutRun::Fonts): every
// text control asks for its font and that font's line height.
struct RunFonts {
    DocumentImpl& doc;
    LayoutRun& run;
    std::uint32_t resolve(const StyleStore&, const ComputedStyle& c) { return block_font(doc, run, c); }
    float line_height(std::uint32_t font) { return block_font_metrics(run, font).line_height; }
};

template <class Fonts>
TextControlGeometry geometry_at(const DocumentImpl& doc, int block, int scroll_y, Painter& painter, Fonts& fonts) {
    TextControlGeometry g;
    if (block < 0 || std::size_t(block) >= doc.blocks.size()) return g;
    const Block& b = doc.blocks[std::size_t(block)];
    const StyleStore& store = doc.styles.style_store;
    const ComputedStyle& c = store.computed(b.element);
    g.font = fonts.resolve(store, c);
    const int left = border_px(c, BoxSide::Left) + std::max<int>(0, c.padding_left);
    const int top = border_px(c, BoxSide::Top) + std::max<int>(0, c.padding_top);
    // Composed alone: a layout asks for its text controls' geometry, which
    // leaves the rest of the document's rects pending.
    const Rect r = composed_block_rect(doc, std::size_t(block));
    g.x = r.x + left;
    g.y = r.y + top - scroll_y;
    if (b.tag == "textarea") g.y -= b.scroll_y;
    g.width = std::max(1.0f, float(r.w - left - border_px(c, BoxSide::Right) - std::max<int>(0, c.padding_right)));
    g.letter_spacing = float(c.letter_spacing) / 100.0f;
    g.line_height = line_height_factor(c);
    g.align = c.text_align == ComputedStyle::TextAlign::Center  ? TextLineAlign::Centre
              : c.text_align == ComputedStyle::TextAlign::Right ? TextLineAlign::Right
                                                                : TextLineAlign::Left;
    g.nowrap = c.white_space == ComputedStyle::WhiteSpace::Pre || c.white_space == ComputedStyle::WhiteSpace::Nowrap;

    if (single_line_input(doc, block, b)) {
        const int content_h =
            r.h - top - border_px(c, BoxSide::Bottom) - std::max<int>(0, c.padding_bottom);
        const float lh = style_line_height_px(c, fonts.line_height(g.font));
        g.y += round_half_away((double(content_h) - double(lh)) / 2.0);
    }

    int indent = c.text_indent;
    if (c.text_indent_percent) indent = round_half_away(double(c.text_indent) / 100.0 * double(g.width) / 100.0);
    if (indent != 0) {
        g.x += indent;
        g.width = std::max(g.width - float(indent), 1.0f);
    }

    if (g.nowrap && g.align != TextLineAlign::Left) {
        const std::string text =
            b.placeholder_shown ? b.control().placeholder : text_control_display_value(b, laid_out_text(doc, block, b));
        const double free = double(g.width) - double(text_width(painter, g, text));
        g.x += round_half_away(g.align == TextLineAlign::Centre ? free / 2.0 : free);
        g.align = TextLineAlign::Left;
    }
    return g;
}

} // namespace

TextControlGeometry text_control_geometry_at(const DocumentImpl& doc, int block, int scroll_y, Painter& painter) {
    PainterFonts fonts{painter};
    return geometry_at(doc, block, scroll_y, painter, fonts);
}

// --- key --------------------------------------------------------------------------------

namespace {

class Fnv1a {
public:
    void bytes(const void* data, std::size_t n) { hash_ = fnv1a_continue(hash_, data, n); }
    template <class T>
    void value(T v) {
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T)); // the host is little-endian
        bytes(raw, sizeof(T));
    }
    void text(std::string_view s) {
        bytes(s.data(), s.size());
        value<std::uint64_t>(s.size());
    }
    std::uint64_t hash() const { return hash_; }

private:
    std::uint64_t hash_ = kFnvOffsetBasis;
};

} // namespace

namespace {

// The key from the text's own hash, so a layout hashes its text once.
std::uint64_t layout_key(const DocumentImpl& doc, int block, const TextControlGeometry& g, const Block& b,
                         std::uint64_t text_hash, std::uint64_t text_size) {
    Fnv1a h;
    const lxb_dom_element_t* element = doc.styles.style_store.element_of(b.element);
    if (element != nullptr) {
        h.value<std::uint64_t>(reinterpret_cast<std::uintptr_t>(element));
    } else {
        h.value<std::int32_t>(block);
    }
    h.text(b.tag);
    h.text(b.control().input_type);
    h.value(text_hash);
    h.value(text_size);
    h.value(g.font);
    h.value(g.x);
    h.value(g.y);
    h.value(g.width);
    h.value(g.letter_spacing);
    h.value(g.line_height);
    h.value(g.align);
    h.value<std::uint8_t>(g.nowrap ? 1 : 0);
    h.value<std::uint8_t>(std::uint8_t(doc.styles.style_store.computed(b.element).white_space));
    return h.hash();
}

TextMeasureStyle measure_style(const TextControlGeometry& g, const Block& b) {
    return {g.font, g.line_height, g.letter_spacing, b.tag == "input" && b.control().input_type == "password"};
}

// Bytes the two texts share at their start, and then at their end (compared
// a block at a time, then byte by byte).
std::pair<std::uint64_t, std::uint64_t> shared_ends(std::string_view a, std::string_view b) {
    constexpr std::size_t kBlock = 64;
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t head = 0;
    while (head + kBlock <= n && std::memcmp(a.data() + head, b.data() + head, kBlock) == 0) head += kBlock;
    while (head < n && a[head] == b[head]) ++head;
    std::size_t tail = 0;
    const auto tail_block_same = [&] {
        return std::memcmp(a.data() + a.size() - tail - kBlock, b.data() + b.size() - tail - kBlock, kBlock) == 0;
    };
    while (tail + kBlock <= n - head && tail_block_same()) tail += kBlock;
    while (tail < n - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
    return {head, tail};
}

// Fills an entry for the geometry. Its lines, when it held the control's
// layout before, stay if nothing but the position changed and are brought up
// to date if a noted change leads from its text to this one; otherwise the
// text is broken afresh.
void fill_entry(DocumentImpl& doc, TextLayoutEntry& entry, std::uint64_t key, std::string_view text,
                std::uint64_t text_hash, const TextChange* change, const TextControlGeometry& g, const Block& b,
                Painter& painter) {
    const TextMeasureStyle style = measure_style(g, b);
    const bool same_breaking =
        !entry.lines.empty() && entry.measure == style && entry.width == g.width && entry.nowrap == g.nowrap;
    if (same_breaking && entry.text_hash == text_hash && entry.text_size == text.size()) {
        // Only moved: the lines hold.
    } else if (same_breaking && change != nullptr && change->text_hash == text_hash &&
               change->text_size == text.size()) {
        update_text_lines(entry, text, change->head, change->tail, g, style, painter);
    } else {
        entry.measure = style;
        entry.width = g.width;
        entry.nowrap = g.nowrap;
        build_text_lines(entry, text, g, style, painter);
    }
    entry.key = key;
    entry.origin_x = g.x;
    entry.origin_y = g.y;
    entry.align = g.align;
    entry.text_hash = text_hash;

    const ComputedStyle& c = doc.styles.style_store.computed(b.element);
    const float metrics_height = painter.font_metrics(g.font).line_height;
    entry.font_line_height = metrics_height > 0 ? metrics_height : float(c.font_size);
    entry.line_height = std::max(1.0f, style_line_height_px(c, entry.font_line_height));
}

} // namespace

std::uint64_t text_layout_key(const DocumentImpl& doc, int block, const TextControlGeometry& g, const Block& b) {
    const std::string_view text = laid_out_text(doc, block, b);
    return layout_key(doc, block, g, b, long_text_hash(text), text.size());
}

// --- cache ------------------------------------------------------------------------------

namespace {

// ensure_text_layout_entry for a control whose text hash and key are known.
const TextLayoutEntry& ensure_keyed_entry(DocumentImpl& doc, const TextControlGeometry& g, const Block& b,
                                          Painter& painter, std::string_view text, std::uint64_t text_hash,
                                          std::uint64_t key) {
    TextLayoutCache& cache = doc.text_layout_cache;
    const lxb_dom_element_t* element = doc.styles.style_store.element_of(b.element);

    // The control's previous entry: its current one, or the one a text
    // change left behind.
    std::optional<std::uint64_t> previous;
    std::optional<TextChange> change;
    if (element != nullptr) {
        if (const auto k = cache.keys.find(element); k != cache.keys.end()) {
            previous = k->second;
        } else if (const auto c = cache.changes.find(element); c != cache.changes.end()) {
            previous = c->second.key;
            change = c->second;
        }
        cache.changes.erase(element);
    }

    if (auto found = cache.entries.find(key); found != cache.entries.end() && !found->second.lines.empty()) {
        if (previous.has_value() && *previous != key) cache.entries.erase(*previous);
        if (element != nullptr) cache.keys[element] = key;
        return found->second;
    }

    // The previous entry moves to the new key, so the control keeps one.
    auto old = previous.has_value() ? cache.entries.extract(*previous) : decltype(cache.entries)::node_type{};
    TextLayoutEntry* entry = nullptr;
    if (!old.empty()) {
        cache.entries.erase(key);
        old.key() = key;
        entry = &cache.entries.insert(std::move(old)).position->second;
    } else {
        if (cache.entries.size() > TextLayoutCache::kMaxEntries) cache.clear();
        entry = &cache.entries[key];
        *entry = TextLayoutEntry{};
    }
    if (element != nullptr) cache.keys[element] = key;
    fill_entry(doc, *entry, key, text, text_hash, change.has_value() ? &*change : nullptr, g, b, painter);
    return *entry;
}

} // namespace

const TextLayoutEntry& ensure_text_layout_entry(DocumentImpl& doc, int block, const TextControlGeometry& g,
                                                const Block& b, Painter& painter) {
    const std::string_view text = laid_out_text(doc, block, b);
    const std::uint64_t text_hash = long_text_hash(text);
    return ensure_keyed_entry(doc, g, b, painter, text, text_hash, layout_key(doc, block, g, b, text_hash, text.size()));
}

const TextLayoutEntry* find_text_layout_entry(const DocumentImpl& doc, int block) {
    if (block < 0 || std::size_t(block) >= doc.blocks.size()) return nullptr;
    const lxb_dom_element_t* element = doc.styles.style_store.element_of(doc.blocks[std::size_t(block)].element);
    if (element == nullptr) return nullptr;
    const TextLayoutCache& cache = doc.text_layout_cache;
    const auto key = cache.keys.find(element);
    if (key == cache.keys.end()) return nullptr;
    const auto entry = cache.entries.find(key->second);
    if (entry == cache.entries.end() || entry->second.lines.empty()) return nullptr;
    return &entry->second;
}

void note_laid_out_text_change(DocumentImpl& doc, const lxb_dom_element_t* element, std::string_view before,
                               std::string_view after) {
    if (element == nullptr) return;
    TextLayoutCache& cache = doc.text_layout_cache;
    // An edit counts only on top of the text the layout was built from, or
    // the text after the changes noted since.
    std::uint64_t known_hash = 0, known_size = 0;
    TextChange change;
    if (const auto k = cache.keys.find(element); k != cache.keys.end()) {
        const auto entry = cache.entries.find(k->second);
        change.key = k->second;
        cache.keys.erase(k);
        if (entry == cache.entries.end()) return;
        known_hash = entry->second.text_hash;
        known_size = entry->second.text_size;
        change.head = change.tail = ~std::uint64_t(0);
    } else if (const auto c = cache.changes.find(element); c != cache.changes.end()) {
        change = c->second;
        known_hash = change.text_hash;
        known_size = change.text_size;
    } else {
        return;
    }
    if (known_size == before.size() && known_hash == long_text_hash(before)) {
        const auto [head, tail] = shared_ends(before, after);
        change.head = std::min<std::uint64_t>(change.head, head);
        change.tail = std::min<std::uint64_t>(change.tail, tail);
    } else {
        change.head = change.tail = 0;
    }
    change.text_hash = long_text_hash(after);
    change.text_size = after.size();
    cache.changes[element] = change;
}

namespace {

float aligned_x(float origin, float width, TextLineAlign align, const TextLayoutEntry& entry, std::size_t line) {
    const float line_width = entry.line_width(line);
    if (align == TextLineAlign::Centre) return origin + (width - line_width) / 2.0f;
    if (align == TextLineAlign::Right) return origin + (width - line_width);
    return origin;
}

} // namespace

float aligned_line_origin_x(const TextLayoutEntry& entry, std::size_t line) {
    return aligned_x(float(entry.origin_x), entry.width, entry.align, entry, line);
}

float aligned_line_origin_x(const TextControlGeometry& g, const TextLayoutEntry& entry, std::size_t line) {
    return aligned_x(float(g.x), g.width, g.align, entry, line);
}

namespace {

// Measures the stops of the lines that show in the control's content box.
void measure_shown_stops(const DocumentImpl& doc, int block, int scroll_y, const TextControlGeometry& g,
                         const TextLayoutEntry& entry, Painter& painter) {
    const Block& b = doc.blocks[std::size_t(block)];
    const ComputedStyle& c = doc.styles.style_store.computed(b.element);
    const int left = border_px(c, BoxSide::Left) + std::max<int>(0, c.padding_left);
    const int top = border_px(c, BoxSide::Top) + std::max<int>(0, c.padding_top);
    const Rect r = composed_block_rect(doc, std::size_t(block));
    const int height = r.h - top - border_px(c, BoxSide::Bottom) - std::max<int>(0, c.padding_bottom);
    const double box_top = double(r.y + top - scroll_y);
    const double lh = std::max(1.0f, entry.line_height);
    const double from = std::floor((box_top - entry.origin_y) / lh);
    const double to = std::floor((box_top + std::max(0, height) - entry.origin_y) / lh);
    if (to < 0 || from >= double(entry.line_count())) return;
    // A line shifted left (a centred nowrap line wider than the box) shows
    // further along.
    const float shift = std::max(0.0f, float(r.x + left - g.x));
    measure_visible_stops(entry, {laid_out_text(doc, block, b), &painter}, std::size_t(std::max(0.0, from)),
                          std::size_t(to), g.width + shift);
}

} // namespace

namespace {

// A text control of a layout pass with its geometry and layout key, which
// are worked out (`described`) only for the controls whose key the pass reads.
struct PassControl {
    int block = 0;
    bool described = false;
    int scroll_y = 0;
    TextControlGeometry geometry;
    const lxb_dom_element_t* element = nullptr;
    std::string_view text;
    std::uint64_t text_hash = 0;
    std::uint64_t key = 0;
};

// The cache is emptied whole when a control without an entry needs one past
// the bound, so what a pass builds before its last such clear is thrown
// away. This replays the cache steps of ensure_keyed_entry over the pass on
// the keys alone and gives the control whose build clears the cache last.
std::optional<std::size_t> replay_any_pass(const TextLayoutCache& cache, const std::vector<PassControl>& controls);
template <class Describe>
std::optional<std::size_t> replay_distinct_controls(const TextLayoutCache& cache, std::vector<PassControl>& controls,
                                                    Describe& describe);

// Whether no element has two controls in the pass (so no key serves two).
bool controls_name_distinct_elements(const std::vector<PassControl>& controls) {
    std::vector<const lxb_dom_element_t*> elements;
    elements.reserve(controls.size());
    for (const PassControl& c : controls) {
        if (c.element != nullptr) elements.push_back(c.element);
    }
    std::sort(elements.begin(), elements.end());
    return std::adjacent_find(elements.begin(), elements.end()) == elements.end();
}

// `describe(control)` works out a control's key where the replay needs it;
// `distinct` answers controls_name_distinct_elements, once.
template <class Describe, class Distinct>
std::optional<std::size_t> last_clear_in_pass(const TextLayoutCache& cache, std::vector<PassControl>& controls,
                                              Describe& describe, Distinct& distinct) {
    // Each control adds at most one entry, and a clear needs more than the
    // bound before an addition.
    if (cache.entries.size() + controls.size() <= TextLayoutCache::kMaxEntries + 1) return std::nullopt;
    if (distinct()) return replay_distinct_controls(cache, controls, describe);
    for (PassControl& c : controls) describe(c);
    return replay_any_pass(cache, controls);
}

// The replay when every control names an element of its own and its key
// (which hashes that element, or the block of a control without one) is its
// own. No control then touches what another one reads: a control's previous
// entry is the one the cache named for its element before the pass until the
// first clear and none after it, and whether its key and its previous key
// are present is what the cache held before the pass, until the first clear.
// Only the number of entries needs replaying, without copying the cache,
// and past the first clear no control's key.
template <class Describe>
std::optional<std::size_t> replay_distinct_controls(const TextLayoutCache& cache, std::vector<PassControl>& controls,
                                                    Describe& describe) {
    std::size_t size = cache.entries.size();
    bool cleared = false;
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        PassControl& c = controls[i];
        if (cleared) {
            // Nothing of the pass's later controls is in the cache.
            if (size > TextLayoutCache::kMaxEntries) {
                size = 0;
                last = i;
            }
            ++size;
            continue;
        }
        describe(c);
        std::optional<std::uint64_t> previous;
        if (c.element != nullptr) {
            if (const auto k = cache.keys.find(c.element); k != cache.keys.end()) {
                previous = k->second;
            } else if (const auto ch = cache.changes.find(c.element); ch != cache.changes.end()) {
                previous = ch->second.key;
            }
        }
        const auto own = cache.entries.find(c.key);
        const bool own_in = own != cache.entries.end();
        const bool previous_in = previous.has_value() && cache.entries.contains(*previous);
        if (own_in && !own->second.lines.empty()) {
            if (previous_in && *previous != c.key) --size;
        } else if (previous_in) {
            --size; // the previous entry moves to the key
            if (!own_in || *previous == c.key) ++size;
        } else if (size > TextLayoutCache::kMaxEntries) {
            cleared = true;
            size = 1;
            last = i;
        } else if (!own_in) {
            ++size;
        }
    }
    return last;
}

std::optional<std::size_t> replay_any_pass(const TextLayoutCache& cache, const std::vector<PassControl>& controls) {
    std::unordered_map<std::uint64_t, bool> has_lines;
    for (const auto& [key, entry] : cache.entries) has_lines.emplace(key, !entry.lines.empty());
    std::unordered_map<const lxb_dom_element_t*, std::uint64_t> keys = cache.keys;
    std::unordered_map<const lxb_dom_element_t*, std::uint64_t> changes;
    for (const auto& [element, change] : cache.changes) changes.emplace(element, change.key);
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const PassControl& c = controls[i];
        std::optional<std::uint64_t> previous;
        if (c.element != nullptr) {
            if (const auto k = keys.find(c.element); k != keys.end()) {
                previous = k->second;
            } else if (const auto ch = changes.find(c.element); ch != changes.end()) {
                previous = ch->second;
            }
            changes.erase(c.element);
        }
        if (const auto found = has_lines.find(c.key); found != has_lines.end() && found->second) {
            if (previous.has_value() && *previous != c.key) has_lines.erase(*previous);
        } else if (!(previous.has_value() && has_lines.erase(*previous) != 0) &&
                   has_lines.size() > TextLayoutCache::kMaxEntries) {
            has_lines.clear();
            keys.clear();
            changes.clear();
            last = i;
        }
        has_lines[c.key] = true;
        if (c.element != nullptr) keys[c.element] = c.key;
    }
    return last;
}

// Empties the cache at the pass's last clear but for the current entries of
// the controls after it. Each such control then finds its own entry as it
// would have without the clear: under its key it is what building gives
// (the key covers all the lines depend on), under an older key it is taken
// over as a layout that only moved or is broken afresh, as fill_entry
// decides. Either way the cache ends the pass as after a clear here, with
// lines broken again only where their text, width or font changed. Noted
// text changes go as the clear drops them.
void clear_but_for_controls_after(TextLayoutCache& cache, const std::vector<PassControl>& controls,
                                  std::size_t first) {
    decltype(cache.entries) kept;
    decltype(cache.keys) keys;
    for (std::size_t k = first; k < controls.size(); ++k) {
        const PassControl& c = controls[k];
        if (c.element == nullptr) {
            const auto found = cache.entries.find(c.key);
            if (found != cache.entries.end() && !found->second.lines.empty()) kept.insert(cache.entries.extract(found));
            continue;
        }
        const auto current = cache.keys.find(c.element);
        if (current == cache.keys.end()) continue;
        auto node = cache.entries.extract(current->second);
        if (node.empty()) continue;
        kept.insert(std::move(node));
        keys.emplace(c.element, current->second);
    }
    cache.clear();
    cache.entries = std::move(kept);
    cache.keys = std::move(keys);
}

// scroll_offset_y_for of the blocks asked for, each block's (and each of its
// ancestors') worked out once from its parent's.
class ScrollOffsets {
public:
    explicit ScrollOffsets(const DocumentImpl& doc) : doc_(doc) {}

    int at(int block) {
        if (known_.empty()) {
            known_.assign(doc_.blocks.size(), 0);
            offsets_.assign(doc_.blocks.size(), 0);
        }
        // Up to the first block known or without a parent above it, then down.
        chain_.clear();
        for (int i = block; i >= 0 && !known_[std::size_t(i)]; i = parent_above(i)) chain_.push_back(i);
        const std::vector<Block>& blocks = doc_.blocks;
        const StyleStore& store = doc_.styles.style_store;
        for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
            const int i = *it;
            const int p = parent_above(i);
            offsets_[std::size_t(i)] = p >= 0 ? child_scroll_offset_y(blocks, store, p, offsets_[std::size_t(p)], i)
                                              : scroll_offset_y_for(blocks, store, i);
            known_[std::size_t(i)] = 1;
        }
        return offsets_[std::size_t(block)];
    }

private:
    // The parent when it comes before the block (as scroll_offsets_y reads it).
    int parent_above(int i) const {
        const int p = doc_.blocks[std::size_t(i)].parent;
        return p >= 0 && p < i ? p : -1;
    }

    const DocumentImpl& doc_;
    std::vector<char> known_;
    std::vector<int> offsets_;
    std::vector<int> chain_;
};

} // namespace

namespace {

// Whether the kept list of text controls serves this pass (KeptTextControls).
bool kept_text_controls_serve(const DocumentImpl& doc, const LayoutRun& run) {
    const LayoutRun::KeptTextControls& kept = run.kept_text_controls;
    if (!kept.valid || !run.same_blocks || kept.pass + 1 != run.work.passes_run ||
        kept.member.size() != doc.blocks.size()) {
        return false;
    }
    for (const ChangedBlocks::Entry& e : run.noted) {
        const std::size_t i = std::size_t(e.block);
        if ((kept.member[i] != 0) != doc.blocks[i].text_entry) return false;
    }
    return true;
}

// The blocks that are text controls, from the last pass where they serve.
void gather_text_controls(const DocumentImpl& doc, LayoutRun& run) {
    LayoutRun::KeptTextControls& kept = run.kept_text_controls;
    const bool serves = kept_text_controls_serve(doc, run);
    kept.pass = run.work.passes_run;
    if (serves) return;
    kept.blocks.clear();
    kept.elements.clear();
    kept.member.assign(doc.blocks.size(), 0);
    kept.distinct = 0;
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
        const Block& b = doc.blocks[i];
        if (!b.text_entry) continue;
        kept.blocks.push_back(int(i));
        kept.elements.push_back(doc.styles.style_store.element_of(b.element));
        kept.member[i] = 1;
    }
    kept.valid = true;
}

} // namespace

void build_text_control_layouts(DocumentImpl& doc, LayoutRun& run) {
    Painter& painter = *run.painter;
    ScrollOffsets scroll(doc);
    RunFonts fonts{doc, run};
    gather_text_controls(doc, run);
    LayoutRun::KeptTextControls& kept = run.kept_text_controls;
    // A control's rect composed alone walks its ancestors; where controls
    // are many against the blocks, composing every pending rect once costs
    // less.
    constexpr std::size_t kAncestorsPerControl = 4;
    if (kept.blocks.size() * kAncestorsPerControl > doc.blocks.size()) resolve_block_rects(doc);
    std::vector<PassControl> controls;
    controls.reserve(kept.blocks.size());
    for (std::size_t k = 0; k < kept.blocks.size(); ++k) {
        if (doc.blocks[std::size_t(kept.blocks[k])].placeholder_shown) continue;
        PassControl c;
        c.block = kept.blocks[k];
        c.element = static_cast<const lxb_dom_element_t*>(kept.elements[k]);
        controls.push_back(c);
    }
    // The controls showing text are some of the kept ones: when those name
    // distinct elements, so do these.
    auto distinct = [&] {
        if (kept.distinct == 1) return true;
        if (controls_name_distinct_elements(controls)) {
            if (controls.size() == kept.blocks.size()) kept.distinct = 1;
            return true;
        }
        return false;
    };
    auto describe = [&](PassControl& c) {
        if (c.described) return;
        const Block& b = doc.blocks[std::size_t(c.block)];
        c.scroll_y = scroll.at(c.block);
        c.geometry = geometry_at(doc, c.block, c.scroll_y, painter, fonts);
        c.text = laid_out_text(doc, c.block, b);
        c.text_hash = long_text_hash(c.text);
        c.key = layout_key(doc, c.block, c.geometry, b, c.text_hash, c.text.size());
        c.described = true;
    };
    // Past the last clear the pass builds what a pass over every control
    // leaves; the entries built before it would not outlive the pass.
    std::size_t first = 0;
    if (const std::optional<std::size_t> clear =
            last_clear_in_pass(doc.text_layout_cache, controls, describe, distinct)) {
        first = *clear;
        for (std::size_t k = first; k < controls.size(); ++k) describe(controls[k]);
        clear_but_for_controls_after(doc.text_layout_cache, controls, first);
    }
    for (std::size_t k = first; k < controls.size(); ++k) {
        PassControl& c = controls[k];
        describe(c);
        const Block& b = doc.blocks[std::size_t(c.block)];
        const TextLayoutEntry& entry = ensure_keyed_entry(doc, c.geometry, b, painter, c.text, c.text_hash, c.key);
        measure_shown_stops(doc, c.block, c.scroll_y, c.geometry, entry, painter);
    }
}

} // namespace orvaneui::detail
