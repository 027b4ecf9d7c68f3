// Colour fields: HSV and hex conversions, writing a colour into every part of
// a field, and the pointer drags on its chip, square and hue bar.
#include "controls/color_field.hpp"
#include "controls/controls_state.hpp"
#include "controls/watched_candidates.hpp"
#include "core/tavrin_classes.hpp"

#include "css/text/declaration_text.hpp"
#include "css/compute/raw_css_color.hpp"
#include "document/block_helpers.hpp"
#include "document/block_list_builder.hpp"
#include "document/document_impl.hpp"
#include "document/dirty_rects.hpp"
#include "document/dom_queries.hpp"
#include "document/live_mutation.hpp"
#include "document/control_attributes.hpp"
#include "editing/text_control_value.hpp"
#include "document/widget_changes.hpp"
#include "input/dispatch_context.hpp"
#include "input/input_state.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace orvaneui::detail {
namespace {

// Used when no text of the field reads as a hex colour, and as the unused-in-practice argument
// wherever a parse has already been checked.
constexpr HsvColor kDefaultColor{210.0, 0.7, 0.85};

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// Hue wrapped into [0, 360), saturation and value clamped to [0, 1]; what no
// number can say (nan, an infinite hue) reads as 0.
HsvColor normalized(HsvColor c) {
    // fmod keeps the sign of its first operand, so -30 stays -30 here and the next line turns it
    // into 330. An infinite hue is caught first because its remainder would be nan.
    c.h = std::isfinite(c.h) ? std::fmod(c.h, 360.0) : 0.0;
    if (c.h < 0.0) c.h += 360.0;
    if (c.h >= 360.0) c.h = 0.0; // a tiny negative hue rounds up to 360
    // clamp hands nan straight back, since every comparison with it is false, so nan is tested
    // first. Infinities need no test: they clamp to 0 or 1.
    c.s = std::isnan(c.s) ? 0.0 : std::clamp(c.s, 0.0, 1.0);
    c.v = std::isnan(c.v) ? 0.0 : std::clamp(c.v, 0.0, 1.0);
    return c;
}

// Writes the high then the low four bits of each channel, so 65 gives "41". Channels are expected
// in 0 to 255; the masks keep the table index in range, and higher bits would be dropped.
std::string format_hex(Rgb c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (const int channel : {c.r, c.g, c.b}) {
        out += kDigits[(channel >> 4) & 0xF];
        out += kDigits[channel & 0xF];
    }
    return out;
}

} // namespace

// Takes the strongest channel k above a common base m, and places the others by hue sector. For h
// 210, s 0.7, v 0.85: k is 0.595, sector 3.5, x 0.2975 and m 0.255, so the channels are 65, 141
// and 217, which is #418DD9.
std::string hsv_to_hex(HsvColor color) {
    const HsvColor c = normalized(color);
    const double k = c.v * c.s;
    // The normalised hue is below 360, so this lies in [0, 6) and one of the six branches fits. In
    // every sector one channel gets k, one gets x and the third stays 0.
    const double sector = std::fmod(c.h / 60.0, 6.0);
    // x climbs from 0 to k across an even sector and falls back across an odd one, which makes the
    // colour continuous where the sectors meet.
    const double x = k * (1.0 - std::fabs(std::fmod(sector, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    if (sector < 1.0) {
        r = k, g = x;
    } else if (sector < 2.0) {
        r = x, g = k;
    } else if (sector < 3.0) {
        g = k, b = x;
    } else if (sector < 4.0) {
        g = x, b = k;
    } else if (sector < 5.0) {
        r = x, b = k;
    } else {
        r = k, b = x;
    }
    const double m = c.v - k;
    // Rounding to nearest, not truncating, lets a hex colour turned into HSV and back give the
    // same digits despite floating-point error. The clamp absorbs any tiny overshoot before the
    // conversion to int.
    auto channel = [m](double v) { return int(std::clamp(std::round((v + m) * 255.0), 0.0, 255.0)); };
    return format_hex({channel(r), channel(g), channel(b)});
}

namespace {

// The text as a hex colour, bare digits accepted; false when it is none.
bool read_hex_color(std::string_view text, Rgb& out) {
    std::string candidate(trim_css_ws(text));
    const std::size_t n = candidate.size();
    // The "#" is added just for the digit counts a hex colour can have, so "abc" becomes "#abc".
    // Any other text goes to the parser unaltered and is judged there.
    if (n != 0 && candidate[0] != '#' && (n == 3 || n == 4 || n == 6 || n == 8)) candidate.insert(0, 1, '#');
    std::uint32_t rgba = 0;
    if (!parse_hex_color(candidate, rgba)) return false;
    // Red sits in the top byte and the lowest byte is left out: 0x418DD9FF gives 65, 141 and 217.
    out = {int(rgba >> 24), int((rgba >> 16) & 0xFF), int((rgba >> 8) & 0xFF)};
    return true;
}

} // namespace

// Doubles as the validity test: callers check for an empty result. Comparing colours in this form
// makes "#abc" and "AABBCC" equal.
std::string normalize_hex_color(std::string_view text) {
    Rgb c;
    return read_hex_color(text, c) ? format_hex(c) : std::string();
}

// The inverse of hsv_to_hex, up to rounding. #418DD9 has blue as its largest channel and a spread
// of 152, so the hue is 60 * ((65 - 141) / 152 + 4) = 210, the saturation 152 / 217 or about 0.70,
// and the value 217 / 255 or about 0.85.
HsvColor hsv_from_hex_or(std::string_view text, HsvColor fallback) {
    Rgb c;
    if (!read_hex_color(text, c)) return fallback;
    const double r = c.r / 255.0;
    const double g = c.g / 255.0;
    const double b = c.b / 255.0;
    const double hi = std::max({r, g, b});
    const double delta = hi - std::min({r, g, b});
    HsvColor out;
    // Greys have no hue. Choosing 0 here also keeps the divisions by delta below from dividing by
    // zero.
    if (delta == 0.0) {
        out.h = 0.0;
    } else if (hi == r) {
        // Negative when blue exceeds green: (255, 0, 128) gives about -30, which the wrap after
        // the branches turns into about 330.
        out.h = 60.0 * std::fmod((g - b) / delta, 6.0);
    } else if (hi == g) {
        out.h = 60.0 * ((b - r) / delta + 2.0);
    } else {
        out.h = 60.0 * ((r - g) / delta + 4.0);
    }
    if (out.h < 0.0) out.h += 360.0;
    // Black has no largest channel to divide by, so its saturation is set to 0.
    out.s = hi == 0.0 ? 0.0 : delta / hi;
    out.v = hi;
    return out;
}

lxb_dom_element_t* colorfield_ancestor(lxb_dom_element_t* element) {
    lxb_dom_element_t* named = nullptr;
    // The climb goes on after a name is found, because a colorfield widget further up still
    // outranks a nearer name.
    for (lxb_dom_element_t* e = element; e != nullptr; e = parent_element(e)) {
        if (attr_view(e, "data-orv-widget") == "colorfield") return e;
        if (named == nullptr && !attr_view(e, "data-orv-name").empty()) named = e;
    }
    return named != nullptr ? named : element;
}

namespace {

std::string_view attr_or_empty(lxb_dom_element_t* element, std::string_view name) {
    return element != nullptr ? attr_view(element, name) : std::string_view();
}

// A missing element counts as no change, so the sync below can pass the result of a part lookup
// straight in; chip, square, hue bar and inputs may each be absent.
bool set_attr(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view name, std::string_view value) {
    return element != nullptr && set_attribute_on_element(doc, element, name, value);
}

bool merge_style(DocumentImpl& doc, lxb_dom_element_t* element,
                 std::initializer_list<std::pair<std::string, std::string>> props) {
    if (element == nullptr) return false;
    return set_attribute_on_element(doc, element, "style", style_with_properties(attr_view(element, "style"), props));
}

// A hex input: its value attribute and, when its block is a text control, the
// text it shows.
bool write_hex_input(DocumentImpl& doc, lxb_dom_element_t* input, const std::string& hex) {
    if (input == nullptr) return false;
    bool changed = set_attribute_on_element(doc, input, "value", hex);
    const int b = block_index_for_exact_element(doc, input);
    // The index is negative when the input has no block of its own; then the attribute alone is
    // written.
    if (b >= 0 && doc.blocks[std::size_t(b)].text_entry) {
        Block& block = doc.blocks[std::size_t(b)];
        // Compared before the live text is overwritten. After the write the two would match and
        // the change would go unreported.
        changed |= block.control().value != hex;
        set_live_text_value(doc, b, block, hex);
    }
    return changed;
}

} // namespace

HsvColor current_tvr_colorfield_hsv(lxb_dom_element_t* field) {
    if (field == nullptr) return kDefaultColor;
    const std::string_view texts[] = {
        attr_view(colorfield_ancestor(field), "data-value"),
        attr_view(field, "data-value"),
        attr_or_empty(first_descendant_with_class(field, tvr::kColorfieldChip), "data-tvr-color"),
        attr_or_empty(first_descendant_with_class(field, tvr::kColorfieldHex), "value"),
    };
    for (const std::string_view text : texts) {
        // A missing or unreadable text passes the search on to the next one, so a broken owner
        // value does not hide a good value on the chip.
        if (!normalize_hex_color(text).empty()) return hsv_from_hex_or(text, kDefaultColor);
    }
    return kDefaultColor;
}

bool sync_tvr_colorfield(DocumentImpl& doc, lxb_dom_element_t* field, HsvColor color, bool queue_change, bool live) {
    if (field == nullptr) return false;
    const HsvColor c = normalized(color);
    lxb_dom_element_t* owner = colorfield_ancestor(field);
    // Read before the writes below: once data-value holds the new hex, there would be no previous
    // colour left to compare with.
    const std::string old = normalize_hex_color(attr_view(owner, "data-value"));
    const std::string hex = hsv_to_hex(c);
    // The pure hue at full saturation and value, the colour the square's shades are based on. Hue
    // 210 gives #0080FF.
    const std::string hue_hex = hsv_to_hex({c.h, 1.0, 1.0});

    bool changed = set_attribute_on_element(doc, field, "data-value", hex);
    // When the field is its own owner the write above has already covered it.
    if (owner != field) changed |= set_attribute_on_element(doc, owner, "data-value", hex);
    lxb_dom_element_t* chip = first_descendant_with_class(field, tvr::kColorfieldChip);
    changed |= set_attr(doc, chip, "data-tvr-color", hex);
    changed |= merge_style(doc, chip, {{"--c", hex}, {"background", hex}});
    changed |= write_hex_input(doc, first_descendant_with_class(field, tvr::kColorfieldHex), hex);
    changed |= merge_style(doc, first_descendant_with_class(field, tvr::kColorfieldPickerChip),
                           {{"--c", hex}, {"background", hex}});
    changed |= write_hex_input(doc, first_descendant_with_class(field, tvr::kColorfieldPickerInput), hex);
    lxb_dom_element_t* square = first_descendant_with_class(field, tvr::kColorSquare);
    changed |= merge_style(doc, square, {{"--hue", hue_hex}, {"aspect-ratio", "1.4 / 1"}});
    if (square != nullptr) {
        // Saturation runs left to right and value bottom to top, hence the inversion. s 0.7 and v
        // 0.85 put the cursor at 70% from the left and 15% from the top.
        changed |= merge_style(doc, first_descendant_with_class(square, tvr::kColorSquareCursor),
                               {{"left", percent_string(c.s)}, {"top", percent_string(1.0 - c.v)}});
    }
    if (lxb_dom_element_t* hue_bar = first_descendant_with_class(field, tvr::kHueBar)) {
        changed |= merge_style(doc, first_descendant_with_class(hue_bar, tvr::kHueBarCursor),
                               {{"left", percent_string(c.h / 360.0)}});
    }

    // Comes last, so the parts already hold the new colour when the change is queued. The
    // comparison is on hex text: a move too small to alter a digit queues nothing, while an owner
    // without a readable old value counts as different.
    if (queue_change && hex != old) emit_widget_change(doc, owner, hex, live);
    return changed;
}

bool sync_tvr_colorfield(DocumentImpl& doc, lxb_dom_element_t* field, std::string_view hex, bool queue_change,
                         bool live) {
    // Rejected up front, so the default colour passed as the fallback below can never be written
    // for unreadable text.
    if (normalize_hex_color(hex).empty()) return false;
    return sync_tvr_colorfield(doc, field, hsv_from_hex_or(hex, kDefaultColor), queue_change, live);
}

// --- pointer drag ----------------------------------------------------------------

ColorFieldPart colorfield_drag_part(lxb_dom_element_t* element) {
    if (class_list_contains(element, tvr::kColorfieldChip)) return ColorFieldPart::Chip;
    if (class_list_contains(element, tvr::kColorSquare)) return ColorFieldPart::Square;
    if (class_list_contains(element, tvr::kHueBar)) return ColorFieldPart::HueBar;
    return ColorFieldPart::None;
}

bool begin_tvr_colorfield_drag(DocumentImpl& doc, int block, const Event& event) {
    const int count = int(doc.blocks.size());
    lxb_dom_element_t* part = nullptr;
    lxb_dom_element_t* field = nullptr;
    int part_block = -1;
    // Climbs from the hit block, taking the first part met and then going on until a field
    // encloses it. Both tests run on the same element, so a part that is itself the field ends the
    // climb at once.
    for (int i = block; i >= 0 && i < count && field == nullptr; i = doc.blocks[std::size_t(i)].parent) {
        lxb_dom_element_t* e = element_for_block(doc, i);
        if (part == nullptr) {
            if (colorfield_drag_part(e) == ColorFieldPart::None) continue;
            part = e;
            part_block = i;
        }
        if (class_list_contains(e, tvr::kColorfield)) field = e;
    }
    if (field == nullptr) {
        // The press missed every part on its chain (an overlay above the
        // picker, say): the last part whose box holds the point.
        // The document lists the parts: only their blocks are measured.
        part = nullptr;
        // A part found without an enclosing field is dropped too, so the second search starts from
        // nothing.
        part_block = -1;
        auto consider = [&](int i) {
            // Keeps the highest block index seen, whatever order the candidates arrive in, so
            // overlapping parts resolve to the last one.
            if (i <= part_block) return false;
            lxb_dom_element_t* e = element_for_block(doc, i);
            if (colorfield_drag_part(e) == ColorFieldPart::None) return false;
            const Rect r = block_border_visual_rect(doc, i);
            // The box includes its left and top edges and excludes the right and bottom ones, so
            // two touching parts never both claim a point. The sums are widened to 64 bits to keep
            // them from overflowing int.
            if (r.w <= 0 || r.h <= 0 || event.pos.x < r.x || event.pos.y < r.y ||
                event.pos.x >= std::int64_t(r.x) + r.w || event.pos.y >= std::int64_t(r.y) + r.h) {
                return false;
            }
            // A part outside any field is passed over and the best match so far stands.
            if (lxb_dom_element_t* f = nearest_ancestor_with_class(e, tvr::kColorfield)) {
                field = f;
                part = e;
                part_block = i;
            }
            return false;
        };
        for (lxb_dom_element_t* e :
             watched_candidates(doc, {tvr::kColorfieldChip, tvr::kColorSquare, tvr::kHueBar}, {}, false)) {
            if (colorfield_drag_part(e) != ColorFieldPart::None) visit_subtree_blocks(doc, e, consider);
        }
        if (field == nullptr) return false;
    }
    if (part_block < 0) return false;
    ColorFieldDrag drag;
    drag.mode = colorfield_drag_part(part);
    drag.field = field;
    drag.part = part;
    // The box and the colour are captured once at the press. Later moves are computed from them,
    // not from the current layout or DOM.
    drag.part_rect = block_border_visual_rect(doc, part_block);
    drag.start = event.pos;
    drag.start_color = current_tvr_colorfield_hsv(field);
    // Stored after every lookup has succeeded, so a press that finds no part leaves the record as
    // it was.
    controls_state(doc).color_drag = drag;
    return true;
}

bool update_tvr_colorfield_drag(DocumentImpl& doc, const Event& event, bool queue) {
    // A copy, so the box reference and field pointer taken from it do not depend on the stored
    // record while attributes are written.
    const ColorFieldDrag d = controls_state(doc).color_drag;
    if (d.mode == ColorFieldPart::None || d.field == nullptr) return false;
    // Every move starts from the colour at the press, so rounding to hex does not add up over a
    // drag, and the hue survives a pass through black or grey, where the DOM text no longer holds
    // it.
    HsvColor c = d.start_color;
    const Rect& r = d.part_rect;
    const double x = event.pos.x;
    const double y = event.pos.y;
    switch (d.mode) {
    case ColorFieldPart::HueBar:
        // 50 px into a bar 200 px wide gives a hue of 90. Points beyond the ends are held at the
        // ends, and a bar without width gives 0 instead of a division by zero.
        c.h = r.w < 1 ? 0.0 : 360.0 * std::clamp((x - r.x) / r.w, 0.0, 1.0);
        break;
    case ColorFieldPart::Square:
        c.s = r.w < 1 ? 0.0 : std::clamp((x - r.x) / r.w, 0.0, 1.0);
        // Screen y grows downwards, so the top edge is full value and the bottom edge is black.
        c.v = r.h < 1 ? 1.0 : 1.0 - std::clamp((y - r.y) / r.h, 0.0, 1.0);
        break;
    case ColorFieldPart::Chip:
        // Relative to the press: 40 px up from a value of 0.5 gives 0.7.
        c.v = std::clamp(c.v + (d.start.y - y) / 200.0, 0.0, 1.0);
        if (event.ctrl || event.super) {
            c.s = std::clamp(c.s + (x - d.start.x) / 200.0, 0.0, 1.0);
        } else {
            // Hue wraps where the other two clamp: 20 px to the right of a start hue of 350 gives
            // 10.
            c.h = std::fmod(c.h + (x - d.start.x), 360.0);
            if (c.h < 0.0) c.h += 360.0;
        }
        break;
    default:
        return false;
    }
    return sync_tvr_colorfield(doc, d.field, c, queue, true);
}

bool finish_tvr_colorfield_drag(DocumentImpl& doc, const Event& event) {
    const ColorFieldDrag d = controls_state(doc).color_drag;
    if (d.mode == ColorFieldPart::None || d.field == nullptr) return false;
    const std::string start_hex = hsv_to_hex(d.start_color);
    // Not queued here, because the settled change is emitted below and would otherwise follow a
    // live one for the same colour.
    const bool changed = update_tvr_colorfield_drag(doc, event, false);
    lxb_dom_element_t* owner = colorfield_ancestor(d.field);
    // Read back from the DOM, since the result above covers just the last step. A release at the
    // position of the last move changes nothing, yet the drag as a whole may still have a new
    // colour to report.
    const std::string settled = normalize_hex_color(attr_view(owner, "data-value"));
    // A drag that came back to where it started settles nothing.
    if (!settled.empty() && settled != start_hex) emit_widget_change(doc, owner, settled, false);
    return changed;
}

bool colorfield_takes_text_value(DocumentImpl& doc, lxb_dom_element_t* element, const Block& control,
                                 std::string_view value) {
    const bool hex_input = std::any_of(control.classes.begin(), control.classes.end(), [](const std::string& c) {
        return c == tvr::kColorfieldHex || c == tvr::kColorfieldPickerInput;
    });
    if (!hex_input) return false;
    lxb_dom_element_t* field = nearest_ancestor_with_class(element, tvr::kColorfield);
    // The result is ignored on purpose of the return value: text that is no hex colour writes
    // nothing, but the edit still counts as taken by the colour field.
    if (field != nullptr) sync_tvr_colorfield(doc, field, value, true, false);
    return true;
}

// --- the gesture ------------------------------------------------------------------

namespace {

bool press_color_field(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    if (!doc.ui_controls || !begin_tvr_colorfield_drag(doc, input_state(doc).hovered_block, ctx.event)) return false;
    ctx.result.color_drag = true;
    const ColorFieldPart part = controls_state(doc).color_drag.mode;
    // The square and the hue bar pick the colour under the pointer, so a plain click must already
    // write it. The chip works by distance, which is zero at the press. Nothing is queued; the
    // release reports the colour if it differs from the one before the press.
    if (part == ColorFieldPart::Square || part == ColorFieldPart::HueBar) update_tvr_colorfield_drag(doc, ctx.event, false);
    ctx.result.redraw_requested = true;
    return true;
}

bool color_field_running(const DocumentImpl& doc) {
    return doc.ui_controls && controls_state(doc).color_drag.mode != ColorFieldPart::None;
}

bool move_color_field(DispatchContext& ctx) {
    ctx.result.color_drag = true;
    ctx.redraw_if(update_tvr_colorfield_drag(ctx.doc, ctx.event, true));
    return true;
}

bool release_color_field(DispatchContext& ctx) {
    finish_tvr_colorfield_drag(ctx.doc, ctx.event);
    // Cleared after the finish, which reads the record and would return early without it. Clearing
    // also makes color_field_running false.
    controls_state(ctx.doc).color_drag = {};
    ctx.result.redraw_requested = true;
    return true;
}

// Drops the record without restoring the start colour: what the moves wrote stays, and no settled
// change is queued.
void cancel_color_field(DocumentImpl& doc) { controls_state(doc).color_drag = {}; }

} // namespace

const Gesture kColorFieldGesture{
    .stage = PressStage::BeforeHover,
    .needs_layout = true,
    .press = press_color_field,
    .running = color_field_running,
    .move = move_color_field,
    .release = release_color_field,
    .cancel = cancel_color_field,
};

} // namespace orvaneui::detail
