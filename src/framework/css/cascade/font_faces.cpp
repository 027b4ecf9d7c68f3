/*
 * Finds @font-face rules in CSS text and loads their fonts into the painter. Scanning turns each
 * complete rule into a record with a family, weight, slant and list of sources whose URLs are
 * already resolved against the base. Registration later goes through the records, fetches the
 * candidate URLs in order and stops at the first one the painter accepts. Two flags on each record
 * keep the outcome, so the registration can be called repeatedly and only tries records that have
 * none yet.
 */
#include "css/cascade/font_faces.hpp"

#include "core/ascii.hpp"

#include "core/env_switch.hpp"
#include "core/trace_line.hpp"
#include "css/text/css_text_scan.hpp"
#include "css/text/declaration_text.hpp"
#include "css/text/raw_css_value.hpp"
#include "orvaneui/painter.hpp"


namespace orvaneui::detail {

namespace {

// Empty gives 400, "bold" 700, "normal" 400; otherwise the leading digits,
// below 1 giving 400 and capped at 1000.
std::int32_t font_face_weight(std::string_view value) {
    if (value == "bold") return 700;
    std::int32_t n = 0;
    for (std::size_t i = 0; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        n = n * 10 + (value[i] - '0');
        // Returning as soon as the cap is reached also keeps a long run of digits from overflowing
        // n.
        if (n >= 1000) return 1000;
    }
    return n < 1 ? 400 : n;
}

std::string font_face_family(std::string_view value) {
    // Only the first family of a list names the face. front() needs at least one piece, so the
    // split has to return one for an empty value too.
    std::string_view first = split_at_top_level_commas(value).front();
    if (const std::size_t bang = first.find('!'); bang != std::string_view::npos) first = first.substr(0, bang);
    return unquote_css_string(std::string(trim_css_ws(first)));
}

std::vector<FontFaceSource> font_face_sources(std::string_view src, std::string_view base) {
    std::vector<FontFaceSource> sources;
    for (std::string_view item : split_at_top_level_commas(src)) {
        item = trim_css_ws(item);
        // With the base "css/", the item url(a.ttf) format(truetype) becomes the URL "css/a.ttf"
        // with the format "truetype". The order of the src list is kept, as it decides which
        // source is tried first.
        std::string url = css_function_argument(item, "url");
        if (url.empty()) continue; // local(...) and the like
        sources.push_back({resolve_font_source_url(url, base), css_function_argument(item, "format")});
    }
    return sources;
}

bool ends_with(std::string_view text, std::string_view suffix) {
    // The length test comes first because substr throws when its start lies past the end.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The URL without its query or fragment.
std::string_view url_path(std::string_view url) { return url.substr(0, url.find_first_of("#?")); }

// A known format is accepted whatever the URL looks like. A missing or other format does not
// refuse the source but leaves the decision to the file extension, read without query or fragment
// and in lower case.
bool readable_font_source(const FontFaceSource& source) {
    const std::string format = ascii_lowercase_copy(source.format);
    if (format == "ttf" || format == "otf" || format == "truetype" || format == "opentype" ||
        format == "collection" || format == "woff") {
        return true;
    }
    const std::string path = ascii_lowercase_copy(url_path(source.url));
    return ends_with(path, ".ttf") || ends_with(path, ".otf") || ends_with(path, ".ttc") || ends_with(path, ".woff");
}

bool font_trace_on() {
    // Read once, on the first call; changing the environment variable afterwards has no effect.
    static const bool on = env_is_set("ORVANEUI_FONT_TRACE");
    return on;
}

} // namespace

// Looks at the first occurrence of the name, in any letter case, and allows whitespace before the
// parenthesis. A missing name, a missing '(' and an unclosed one all give an empty string, the
// same as an empty argument, so callers treat empty as absent.
std::string css_function_argument(std::string_view text, std::string_view name) {
    const std::size_t at = find_ignoring_case(text, name);
    if (at == std::string_view::npos) return {};
    std::size_t open = at + name.size();
    while (open < text.size() && is_css_ws(text[open])) ++open;
    if (open >= text.size() || text[open] != '(') return {};
    const std::size_t close = find_matching_close(text, open, '(', ')');
    if (close == std::string_view::npos) return {};
    return unquote_css_string(std::string(trim_css_ws(text.substr(open + 1, close - open - 1))));
}

std::string resolve_font_source_url(std::string_view url, std::string_view base) {
    // These forms already say where the file is: a scheme, a data or file URL, a leading slash or
    // backslash, or a drive letter such as "C:".
    const bool stays = base.empty() || url.find("://") != std::string_view::npos ||
                       starts_with_ignoring_case(url, "data:") || starts_with_ignoring_case(url, "file:") ||
                       (!url.empty() && (url[0] == '/' || url[0] == '\\')) ||
                       (url.size() >= 2 && ((url[0] >= 'a' && url[0] <= 'z') || (url[0] >= 'A' && url[0] <= 'Z')) &&
                        url[1] == ':');
    if (stays) return std::string(url);
    // Plain joining, with no separator added and no ".." resolved: the base must end in its own
    // slash, since "css" and "a.ttf" would give "cssa.ttf".
    std::string out(base);
    out.append(url);
    return out;
}

// Appends to `rules` and keeps what is there, so several sheets can be scanned into one list, each
// with its own base.
void scan_font_face_rules(std::string_view css, std::string_view base, std::vector<FontFaceRule>& rules) {
    constexpr std::string_view at_rule = "@font-face";
    std::size_t from = 0;
    while (true) {
        const std::size_t at = find_ignoring_case(css, at_rule, from);
        if (at == std::string_view::npos) return;
        const std::size_t open = css.find('{', at + at_rule.size());
        if (open == std::string_view::npos) return;
        // Matched by nesting rather than by the next '}', so the body runs to the brace that
        // closes this rule.
        const std::size_t close = find_matching_close(css, open, '{', '}');
        if (close == std::string_view::npos) return; // an unfinished rule ends the scan
        const std::string_view body = css.substr(open + 1, close - open - 1);

        FontFaceRule rule;
        rule.family = font_face_family(find_decl_value(body, "font-family"));
        rule.weight = font_face_weight(find_decl_value(body, "font-weight"));
        const std::string style = find_decl_value(body, "font-style");
        // A search rather than a comparison, so "oblique 10deg" counts as italic too.
        rule.italic = (find_ignoring_case(style, "italic") != std::string_view::npos ||
                       find_ignoring_case(style, "oblique") != std::string_view::npos)
                          ? 1
                          : 0;
        rule.sources = font_face_sources(find_decl_value(body, "src"), base);
        // A face without a family cannot be asked for and one without a URL cannot be loaded, so
        // either is dropped here.
        if (!rule.family.empty() && !rule.sources.empty()) rules.push_back(std::move(rule));
        from = close + 1;
    }
}

// Lists the declared sources that look readable first and the guessed .ttf neighbours after them,
// so a guess is fetched only once the declared ones have failed.
std::vector<FontFaceSource> font_face_candidates(const FontFaceRule& rule) {
    std::vector<FontFaceSource> candidates;
    for (const FontFaceSource& source : rule.sources) {
        if (readable_font_source(source)) candidates.push_back(source);
    }
    // Many sheets list only .woff2 or .eot; a .ttf next to it is worth a try.
    for (const FontFaceSource& source : rule.sources) {
        // A data URL carries its content itself and has no neighbouring file.
        if (starts_with_ignoring_case(source.url, "data:")) continue;
        const std::string_view path = url_path(source.url);
        const std::size_t dot = path.rfind('.');
        if (dot == std::string_view::npos) continue;
        const std::size_t slash = path.find_last_of("/\\");
        // The last dot belongs to a directory, as in "v1.2/font", so the file has no extension to
        // replace.
        if (slash != std::string_view::npos && dot < slash) continue;
        const std::string extension = ascii_lowercase_copy(path.substr(dot));
        if (extension == ".ttf" || extension == ".otf" || extension == ".ttc") continue;
        std::string url(path.substr(0, dot));
        url.append(".ttf");
        // Puts the query or fragment back: "a.woff2?v=3" has the path "a.woff2" and becomes
        // "a.ttf?v=3".
        url.append(std::string_view(source.url).substr(path.size()));
        candidates.push_back({std::move(url), "truetype"});
    }
    return candidates;
}

void register_font_faces(std::vector<FontFaceRule>& rules, const ResourceLoader& loader, Painter& painter,
                         bool trace) {
    // Returns without marking the rules as failed, so they are still tried if a later call brings
    // a loader.
    if (!loader) {
        if (trace && !rules.empty()) {
            trace_printf("[font] %zu @font-face rules but NO resource loader \xE2\x80\x94 none can load\n",
                         rules.size());
        }
        return;
    }
    for (FontFaceRule& rule : rules) {
        // Either flag settles a rule for good; without this test each call would fetch its fonts
        // again.
        if (rule.loaded != 0 || rule.failed != 0) continue;
        for (const FontFaceSource& candidate : font_face_candidates(rule)) {
            if (candidate.url.empty()) continue;
            const std::string bytes = loader(candidate.url);
            if (trace) {
                trace_printf("[font] '%s' w%d src '%s' (%s): %zu bytes\n", rule.family.c_str(),
                             static_cast<int>(rule.weight), candidate.url.c_str(), candidate.format.c_str(),
                             bytes.size());
            }
            // Empty bytes count as a failed fetch, and the next candidate is tried.
            if (bytes.empty()) continue;
            // Borrows `bytes`, which lives only for this pass of the loop, so the painter has to
            // copy whatever it keeps after the call returns.
            const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            if (painter.register_font_face(rule.family, rule.weight, rule.italic != 0, data)) {
                rule.loaded = 1;
                if (trace) {
                    trace_printf("[font] '%s' w%d REGISTERED\n", rule.family.c_str(),
                                 static_cast<int>(rule.weight));
                }
                break;
            }
            if (trace) {
                trace_printf("[font] '%s' w%d register FAILED\n", rule.family.c_str(),
                             static_cast<int>(rule.weight));
            }
        }
        // Reached with loaded still 0 when every candidate failed or there were none.
        if (rule.loaded == 0) {
            rule.failed = 1;
            if (trace) {
                trace_printf("[font] '%s' w%d NOT LOADED (%zu sources)\n", rule.family.c_str(),
                             static_cast<int>(rule.weight), rule.sources.size());
            }
        }
    }
}

// The entry point that takes its trace setting from the environment instead of from the caller.
void ensure_font_faces_registered(std::vector<FontFaceRule>& rules, const ResourceLoader& loader,
                                  Painter& painter) {
    register_font_faces(rules, loader, painter, font_trace_on());
}

} // namespace orvaneui::detail
