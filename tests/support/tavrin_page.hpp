// Pages in the Tavrin personality for the asset tests: the body attributes a
// served Tavrin document carries, and a resource loader that serves the
// embedded files the way the shell's loader does, after folding the "." and
// ".." segments that the bundle's "../fonts/" sources produce.
#pragma once

#include <orvaneui/tavrin.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::test {

// "frameworks/css/../fonts/a.ttf" -> "frameworks/fonts/a.ttf"; ".." with
// nothing left to fold stays.
inline std::string lexically_normal(std::string_view path) {
    // Works as a stack of views into the caller's buffer, so no text is copied until the join
    // below. For "frameworks/css/../fonts/a.ttf" it holds frameworks and css, drops css at the
    // "..", then gains fonts and a.ttf.
    std::vector<std::string_view> kept;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        // The last segment has no slash after it, so the whole rest goes. Adding one to npos would
        // wrap to 0, remove nothing and loop forever.
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
        // Empty segments come from leading, doubled or trailing slashes, so "/a//b/" becomes "a/b"
        // and an absolute path turns relative.
        if (segment == "." || segment.empty()) continue;
        // A ".." that was kept must not be folded by the next one: "../../a" stays as it is, where
        // popping would leave just "a".
        if (segment == ".." && !kept.empty() && kept.back() != "..") {
            kept.pop_back();
            continue;
        }
        kept.push_back(segment);
    }
    std::string out;
    for (std::string_view segment : kept) {
        // Kept segments are never empty, so an empty result means this is the first one and needs
        // no separator. A path that folds away completely, such as "a/..", gives "".
        if (!out.empty()) out += '/';
        out.append(segment);
    }
    return out;
}

inline std::string embedded_asset(std::string_view url) { return tavrin::load(lexically_normal(url)); }

// A Tavrin page: the body attributes of a served Tavrin document with the
// given density ("" for none), plus any further attributes, around `markup`.
inline std::string tavrin_page(std::string_view markup, std::string_view density = "comfortable",
                               std::string_view more_attributes = "") {
    // The body tag stays open until the ">" is appended further down, so everything added before
    // that must be attribute text.
    std::string html = "<!doctype html><html><head><meta charset=\"utf-8\"></head><body class=\"tvr\" "
                       "data-orv-size=\"md\" data-orv-style=\"flat\" data-tvr-style=\"flat\"";
    // An empty density leaves both attributes out instead of writing them with empty values, so
    // the page shows what applies when none is set.
    if (!density.empty()) {
        html += " data-orv-density=\"" + std::string(density) + "\" data-tvr-density=\"" + std::string(density) + "\"";
    }
    // The trailing space separates these attributes from the caller's; with none given it merely
    // precedes the ">".
    html += " data-orv-framework=\"tavrin\" data-orv-framework-version=\"0.6.2\" ";
    // Attributes and markup go in unescaped, so the caller passes finished HTML.
    html.append(more_attributes);
    html += "><main id=\"orv-root\" class=\"orv-root\">";
    html.append(markup);
    html += "</main></body></html>";
    return html;
}

// Widget markup as the Tavrin personality writes it.
inline constexpr std::string_view kButton =
    R"(<button class="tvr-btn" data-orv-name="apply" type="button">Apply</button>)";
inline constexpr std::string_view kPrimaryButton =
    R"(<button class="tvr-btn tvr-btn--primary" data-orv-name="save" type="button">Save</button>)";
inline constexpr std::string_view kIconButton =
    R"(<button class="tvr-btn tvr-btn--icon tvr-btn--ghost" data-orv-name="gear" type="button"><i class="ti ti-cog"></i></button>)";
inline constexpr std::string_view kInputField =
    R"(<label class="tvr-field" data-orv-name="name" data-orv-widget="input" data-orv-type="text">)"
    R"(<span class="tvr-field__label">Name</span>)"
    R"(<input class="tvr-input" type="text" value="Ada" data-orv-name="name"></label>)";
// The checked state is written three times, as aria-checked on the field and on the inner box and
// as checked on the hidden input; a variant has to change them together.
inline constexpr std::string_view kCheckbox =
    R"(<div class="tvr-field" data-orv-name="wrap" data-orv-widget="checkbox" aria-checked="true">)"
    R"(<span class="tvr-field__label">Wrap</span>)"
    R"(<div class="tvr-check" role="checkbox" aria-checked="true">)"
    R"(<div class="tvr-check__box"><i class="ti ti-check"></i></div>)"
    R"(<input class="tvr-check__input" type="checkbox" style="display:none" checked="checked"></div></div>)";
inline constexpr std::string_view kToggle =
    R"(<div class="tvr-field" data-orv-name="live" data-orv-widget="toggle">)"
    R"(<span class="tvr-field__label">Live</span>)"
    R"(<div class="tvr-switch" role="switch"><input type="checkbox" style="display:none"></div></div>)";
// The choice stands both in the field's data-value and in aria-pressed on the matching button,
// here B.
inline constexpr std::string_view kButtonGroup =
    R"(<div class="tvr-field" data-orv-name="mode" data-orv-widget="button-group" data-value="B">)"
    R"(<span class="tvr-field__label">Mode</span><div class="tvr-btn-group">)"
    R"(<button class="tvr-btn" type="button" value="A">A</button>)"
    R"(<button class="tvr-btn" type="button" value="B" aria-pressed="true">B</button></div></div>)";
// The percentages follow from the value: (5 - 0) / (10 - 0) is 50%, used for the fill's width and
// the thumb's left edge. Another value has to change these along with aria-valuenow, value and
// data-value.
inline constexpr std::string_view kSlider =
    R"(<div class="tvr-field" data-orv-name="gain" data-orv-widget="slider" role="slider" aria-valuemin="0" )"
    R"(aria-valuemax="10" aria-valuenow="5"><span class="tvr-field__label">Gain</span>)"
    R"(<div class="tvr-slider" min="0" max="10" value="5" data-tvr-slider="" data-min="0" data-max="10" )"
    R"(data-value="5"><div class="tvr-slider__track"><div class="tvr-slider__fill" style="width:50%"></div>)"
    R"(<div class="tvr-slider__thumb" style="left:50%"></div></div></div></div>)";
// The name "pan" is on both the field and the knob inside it, so a lookup by name can match two
// elements.
inline constexpr std::string_view kKnob =
    R"(<div class="tvr-field" data-orv-name="pan" data-orv-widget="knob"><span class="tvr-field__label">Pan</span>)"
    R"(<div class="tvr-knob" data-tvr-knob="" role="slider" aria-valuemin="0" aria-valuemax="1" aria-valuenow="0.5" )"
    R"(data-min="0" data-max="1" data-value="0.5" value="0.5" data-orv-name="pan">)"
    R"(<div class="tvr-knob__cap"></div><div class="tvr-knob__value">0.5</div></div></div>)";

} // namespace orvaneui::test
