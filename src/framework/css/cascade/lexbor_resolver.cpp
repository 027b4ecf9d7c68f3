// The style resolver over lexbor's cascade: lexbor matches the rules and
// reports each element's declarations with their priorities; the order of
// application, var()/calc() and the conversion into style records are ours.
#include "css/cascade/style_resolver.hpp"
#include "css/cascade/cascade_order.hpp"

#include "css/text/calc_evaluation.hpp"
#include "css/compute/cascade_group.hpp"
#include "css/text/css_function_name.hpp"
#include "css/compute/declaration_apply.hpp"
#include "css/compute/empty_custom_properties.hpp"
#include "css/compute/style_field_classes.hpp"
#include "css/grammar/property_ids.hpp"
#include "css/text/var_substitution.hpp"

#include <lexbor/css/css.h>
#include <lexbor/css/declaration.h>
#include <lexbor/style/dom/interfaces/element.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvaneui::detail {

namespace {

std::string_view str_view(const lexbor_str_t& s) {
    return s.data != nullptr ? std::string_view(reinterpret_cast<const char*>(s.data), s.length)
                             : std::string_view();
}

// The property and text of an unparsed declaration that var()/calc() may
// rescue; false for any other declaration.
bool raw_var_or_calc(const lxb_css_rule_declaration_t* declaration, std::uintptr_t& property,
                     std::string_view& text) {
    if (declaration->type != ORV_CSS_PROPERTY__UNDEF || declaration->u.undef == nullptr) return false;
    property = declaration->u.undef->type;
    text = str_view(declaration->u.undef->value);
    return property != ORV_CSS_PROPERTY__UNDEF && !text.empty() && mentions_var_or_calc(text);
}

template <typename T>
bool sorts_before(const T& a, const T& b) {
    return a.key < b.key;
}

// What one style walk collects for one element.
struct WalkResult {
    const lxb_html_document_t* document = nullptr;
    std::vector<CascadeEntry> entries;
    // Unparsed var()/calc() declarations in the walk's order.
    std::vector<RawDeclaration> raws;
    std::vector<std::pair<std::string, std::string>> customs;
};

lxb_status_t collect_declaration(lxb_dom_element_t*, const lxb_css_rule_declaration_t* declaration,
                                 void* ctx, lxb_css_selector_specificity_t priority, bool is_weak) {
    auto& walk = *static_cast<WalkResult*>(ctx);
    if (declaration == nullptr) return LXB_STATUS_OK;
    std::uintptr_t property = 0;
    std::string_view text;
    if (raw_var_or_calc(declaration, property, text)) {
        // lexbor files every unparsed declaration under one key, so all but one
        // arrive weak whatever property they were written for; each keeps its
        // own priority and the sort decides.
        const CascadeKey key{priority, declaration_sheet_rank(walk.document, declaration),
                             property_cascade_group(property)};
        walk.raws.push_back(RawDeclaration{key, property, std::string(text)});
        return LXB_STATUS_OK;
    }
    if (is_weak) return LXB_STATUS_OK;
    if (declaration->type == ORV_CSS_PROPERTY__CUSTOM) {
        if (declaration->u.custom == nullptr) return LXB_STATUS_OK;
        std::string name(str_view(declaration->u.custom->name));
        std::string value(str_view(declaration->u.custom->value));
        for (auto& [known, known_value] : walk.customs) {
            if (known == name) {
                known_value = std::move(value);
                return LXB_STATUS_OK;
            }
        }
        walk.customs.emplace_back(std::move(name), std::move(value));
        return LXB_STATUS_OK;
    }
    if (declaration->type == ORV_CSS_PROPERTY__UNDEF) return LXB_STATUS_OK;
    const CascadeKey key{priority, declaration_sheet_rank(walk.document, declaration),
                         property_cascade_group(declaration->type)};
    walk.entries.push_back({key, declaration});
    return LXB_STATUS_OK;
}

// The raw declarations in source order within equal priorities: the walk
// reports them by priority descending, later declarations first.
std::vector<RawDeclaration> raws_in_source_order(WalkResult& walk) {
    std::vector<RawDeclaration> out;
    out.reserve(walk.raws.size());
    for (auto it = walk.raws.rbegin(); it != walk.raws.rend(); ++it) out.push_back(std::move(*it));
    return out;
}

void reset_non_inherited(ResolvedStyle& style) {
    style.computed = inherited_part(style.computed);
    style.animated = inherited_part(style.animated);
    style.animation = ResolvedStyle::CssAnimation{};
    style.box_shadows.reset();
    style.gradient_stops.reset();
    style.background_layers.reset();
}

bool has_qualified_name(lxb_dom_element_t* element, std::string_view name) {
    std::size_t length = 0;
    const lxb_char_t* qualified = lxb_dom_element_qualified_name(element, &length);
    return qualified != nullptr &&
           std::string_view(reinterpret_cast<const char*>(qualified), length) == name;
}

double em_basis_of(const ResolvedStyle& style) {
    return style.computed.font_size == 0 ? 16.0 : double(style.computed.font_size);
}

class LexborResolver final : public StyleResolver {
public:
    LexborResolver(lxb_html_document_t* document, int viewport_width, int viewport_height)
        : document_(document), viewport_width_(viewport_width), viewport_height_(viewport_height) {
        parser_ = lxb_css_parser_create();
        if (parser_ != nullptr && lxb_css_parser_init(parser_, nullptr) != LXB_STATUS_OK) {
            parser_ = lxb_css_parser_destroy(parser_, true);
        }
        memory_ = lxb_css_memory_create();
        if (memory_ != nullptr && lxb_css_memory_init(memory_, 128) != LXB_STATUS_OK) {
            memory_ = lxb_css_memory_destroy(memory_, true);
        }
        if (parser_ != nullptr && memory_ != nullptr) lxb_css_parser_memory_set(parser_, memory_);
        cache_.max_load_factor(1.0f);
    }

    ~LexborResolver() override {
        if (memory_ != nullptr) lxb_css_memory_destroy(memory_, true);
        if (parser_ != nullptr) lxb_css_parser_destroy(parser_, true);
    }

    LexborResolver(const LexborResolver&) = delete;
    LexborResolver& operator=(const LexborResolver&) = delete;

    ResolvedStyle resolve(lxb_dom_element_t* element, const ResolvedStyle& parent) override {
        return resolve_keeping(element, parent, true);
    }
    ResolvedStyle resolve_once(lxb_dom_element_t* element, const ResolvedStyle& parent) override {
        return resolve_keeping(element, parent, false);
    }
    void apply_declarations(const lxb_css_rule_declaration_list_t* list,
                            ResolvedStyle& style) override;

    void invalidate_cache(lxb_dom_element_t*) override { drop_cache(); }
    void clear_cache() override { drop_cache(); }

    ViewportFlags viewport_dependency() const override { return viewport_flags_; }

    void set_viewport(int width, int height) override {
        viewport_width_ = width;
        viewport_height_ = height;
        raw_parses_.clear(); // calc() read the old size
    }

private:
    void apply_parsed(const lxb_css_rule_declaration_t* declaration, ResolvedStyle& style,
                      const ResolvedStyle* parent, bool font_size_allowed, double em_basis) {
        apply_lexbor_declaration(declaration, style, parent, font_size_allowed,
                                 viewport_flags_.data(), em_basis, viewport_width_,
                                 viewport_height_);
    }

    // var() from the style's own map (null: none), then calc(), then a
    // fresh parse.
    void apply_raw(std::uintptr_t property, std::string_view text,
                   const std::shared_ptr<const CustomPropertyMap>& properties, ResolvedStyle& style,
                   const ResolvedStyle* parent, bool font_size_allowed, double em_basis) {
        const lxb_css_rule_declaration_list_t* list = raw_parse(property, text, properties, em_basis);
        if (list == nullptr) return;
        for (const lxb_css_rule_t* rule = list->first; rule != nullptr; rule = rule->next) {
            if (rule->type != LXB_CSS_RULE_DECLARATION) continue;
            apply_parsed(lxb_css_rule_declaration(rule), style, parent, font_size_allowed, em_basis);
        }
    }
    void apply_raw(const RawDeclaration& raw, const std::shared_ptr<const CustomPropertyMap>& properties,
                   ResolvedStyle& style, const ResolvedStyle* parent, bool font_size_allowed,
                   double em_basis) {
        apply_raw(raw.property(), raw.text, properties, style, parent, font_size_allowed, em_basis);
    }

    // The parse of a raw declaration's text after var() and calc(), kept by
    // (map, property, em basis, text): siblings of one kind share their map
    // and write the same raw declarations. Null when nothing parsed.
    const lxb_css_rule_declaration_list_t* raw_parse(std::uintptr_t property, std::string_view text,
                                                     const std::shared_ptr<const CustomPropertyMap>& properties,
                                                     double em_basis);
    // The parse of "name:value" for the property; null when nothing parsed.
    const lxb_css_rule_declaration_list_t* reparse_declaration(std::uintptr_t property, std::string_view value);
    // The parse of "name:value" in memory_, kept: a page repeats the same
    // substituted values across its elements. Null when nothing parsed.
    const lxb_css_rule_declaration_list_t* parsed_declaration(std::string text);

    // The inherited map with the element's own custom properties written
    // over it. Elements of one kind under one parent write the same ones, so
    // they share one map instead of a copy each.
    std::shared_ptr<const CustomPropertyMap> with_customs(
        const std::shared_ptr<const CustomPropertyMap>& inherited,
        std::vector<std::pair<std::string, std::string>>& customs);

    lxb_html_document_t* document_;
    int viewport_width_;
    int viewport_height_;
    lxb_css_parser_t* parser_ = nullptr;
    lxb_css_memory_t* memory_ = nullptr;
    ViewportFlags viewport_flags_{0, 0};
    // Parses in memory_ by their text, bounded: past the bound the memory
    // starts over (no parse is in use between two declarations).
    static constexpr std::size_t kMaxParsed = 4096;
    std::unordered_map<std::string, const lxb_css_rule_declaration_list_t*> parsed_;
    // raw_parse's answers, emptied with parsed_ (they point into memory_)
    // and when the viewport changes. Each keeps its map alive, so the map's
    // address names it alone.
    struct RawParse {
        std::shared_ptr<const CustomPropertyMap> properties;
        const lxb_css_rule_declaration_list_t* list = nullptr;
    };
    std::unordered_map<std::string, RawParse> raw_parses_;
    std::string raw_key_; // reused key buffer
    // Maps made by with_customs by (inherited map, own properties); each
    // entry keeps its inherited map alive, so its address names it alone.
    struct CustomsEntry {
        std::shared_ptr<const CustomPropertyMap> inherited;
        std::shared_ptr<const CustomPropertyMap> result;
    };
    static constexpr std::size_t kMaxCustoms = 1024;
    std::unordered_map<std::string, CustomsEntry> customs_;
    // A full load caches every element, and freeing them all would make the
    // first change after a load cost as much as the page is large. So a drop
    // of a large cache only moves to the next generation: older entries no
    // longer answer and are overwritten when their element is resolved again.
    // The map is emptied for real while small, or when elements that come
    // and go have left it twice as large as one generation ever filled it.
    ResolvedStyle resolve_keeping(lxb_dom_element_t* element, const ResolvedStyle& parent, bool keep);

    void drop_cache() {
        constexpr std::size_t kSmall = 1024;
        if (cache_.size() <= kSmall || cache_.size() > 2 * largest_generation_) {
            if (cache_.size() * 16 < cache_.bucket_count()) {
                for (auto it = cache_.begin(); it != cache_.end();) it = cache_.erase(it);
            } else {
                cache_.clear();
            }
            largest_generation_ = 0;
        }
        ++generation_;
        generation_size_ = 0;
    }

    struct CacheEntry {
        std::uint64_t generation = 0;
        ResolvedStyle style;
    };
    std::unordered_map<lxb_dom_element_t*, CacheEntry> cache_;
    std::uint64_t generation_ = 1;
    std::size_t generation_size_ = 0;    // entries written in this generation
    std::size_t largest_generation_ = 0; // the most written in one since the map was last emptied
};

const lxb_css_rule_declaration_list_t* LexborResolver::raw_parse(
    std::uintptr_t property, std::string_view text, const std::shared_ptr<const CustomPropertyMap>& properties,
    double em_basis) {
    raw_key_.clear();
    const CustomPropertyMap* map = properties.get();
    raw_key_.append(reinterpret_cast<const char*>(&map), sizeof map);
    raw_key_.append(reinterpret_cast<const char*>(&property), sizeof property);
    raw_key_.append(reinterpret_cast<const char*>(&em_basis), sizeof em_basis);
    raw_key_.append(text);
    if (const auto hit = raw_parses_.find(raw_key_); hit != raw_parses_.end()) return hit->second.list;

    const std::string substituted =
        substitute_var_references(text, map != nullptr ? *map : empty_custom_properties(), 0);
    const std::string evaluated =
        evaluate_calc(substituted, viewport_flags_.data(), em_basis, viewport_width_, viewport_height_);
    const lxb_css_rule_declaration_list_t* list = reparse_declaration(property, evaluated);
    if (raw_parses_.size() >= kMaxParsed) raw_parses_.clear();
    raw_parses_.emplace(raw_key_, RawParse{properties, list});
    return list;
}

const lxb_css_rule_declaration_list_t* LexborResolver::reparse_declaration(std::uintptr_t property,
                                                                           std::string_view value) {
    if (value.empty() || parser_ == nullptr || memory_ == nullptr) return nullptr;
    // Markers and ids past the table have no name to write.
    if (property <= ORV_CSS_PROPERTY__CUSTOM || property >= ORV_CSS_PROPERTY__LAST_ENTRY) return nullptr;
    const lxb_css_entry_data_t* row = lxb_css_property_by_id(property);
    if (row == nullptr || row->name == nullptr || row->length == 0) return nullptr;

    std::string text(reinterpret_cast<const char*>(row->name), row->length);
    text.push_back(':');
    text.append(value);
    return parsed_declaration(std::move(text));
}

std::shared_ptr<const CustomPropertyMap> LexborResolver::with_customs(
    const std::shared_ptr<const CustomPropertyMap>& inherited,
    std::vector<std::pair<std::string, std::string>>& customs) {
    // The key: the inherited map's address, then each name and value with
    // its length, so no two lists share a key.
    std::string key;
    const auto address = reinterpret_cast<std::uintptr_t>(inherited.get());
    key.append(reinterpret_cast<const char*>(&address), sizeof address);
    for (const auto& [name, value] : customs) {
        for (const std::string* part : {&name, &value}) {
            const std::size_t length = part->size();
            key.append(reinterpret_cast<const char*>(&length), sizeof length).append(*part);
        }
    }
    if (const auto hit = customs_.find(key); hit != customs_.end()) return hit->second.result;

    auto own = inherited ? std::make_shared<CustomPropertyMap>(*inherited) : std::make_shared<CustomPropertyMap>();
    for (auto& [name, value] : customs) (*own)[std::move(name)] = std::move(value);
    if (customs_.size() >= kMaxCustoms) customs_.clear();
    customs_.emplace(std::move(key), CustomsEntry{inherited, own});
    return own;
}

const lxb_css_rule_declaration_list_t* LexborResolver::parsed_declaration(std::string text) {
    if (const auto hit = parsed_.find(text); hit != parsed_.end()) return hit->second;
    if (parsed_.size() >= kMaxParsed) {
        parsed_.clear();
        raw_parses_.clear();
        lxb_css_memory_clean(memory_);
    }
    const lxb_css_rule_declaration_list_t* list = lxb_css_declaration_list_parse(
        parser_, reinterpret_cast<const lxb_char_t*>(text.data()), text.size());
    parsed_.emplace(std::move(text), list);
    return list;
}

ResolvedStyle LexborResolver::resolve_keeping(lxb_dom_element_t* element, const ResolvedStyle& parent, bool keep) {
    if (element != nullptr) {
        if (const auto hit = cache_.find(element); hit != cache_.end() && hit->second.generation == generation_) {
            return hit->second.style;
        }
    }

    ResolvedStyle result = parent;
    reset_non_inherited(result);
    if (element == nullptr) return result;

    if (has_qualified_name(element, "textarea")) {
        result.computed.cursor = ComputedStyle::Cursor::Text;
        result.computed.overflow = ComputedStyle::Overflow::Auto;
    } else if (has_qualified_name(element, "input")) {
        result.computed.white_space = ComputedStyle::WhiteSpace::Pre;
    }

    WalkResult walk;
    walk.document = document_;
    // With the weak ones: see collect_declaration.
    lxb_dom_element_style_walk(element, collect_declaration, &walk, true);

    if (!walk.customs.empty()) result.custom_properties = with_customs(result.custom_properties, walk.customs);

    std::vector<CascadeEntry>& entries = walk.entries;
    std::vector<RawDeclaration> raws = raws_in_source_order(walk);
    std::stable_sort(entries.begin(), entries.end(), sorts_before<CascadeEntry>);
    std::stable_sort(raws.begin(), raws.end(), sorts_before<RawDeclaration>);

    // Held: the passes below may replace the style's map.
    const std::shared_ptr<const CustomPropertyMap> properties = result.custom_properties;
    auto is_font_size = [](std::uintptr_t p) { return p == ORV_CSS_PROPERTY_FONT_SIZE; };
    auto is_font = [](std::uintptr_t p) { return p == ORV_CSS_PROPERTY_FONT; };
    auto is_color = [](std::uintptr_t p) { return p == ORV_CSS_PROPERTY_COLOR; };

    // Pass 1: font sizes, against the inherited size.
    const double inherited_em = em_basis_of(result);
    apply_in_cascade_order(
        entries, raws, [&](std::uintptr_t p) { return is_font(p) || is_font_size(p); },
        [&](const CascadeEntry& e) { apply_parsed(e.declaration, result, &parent, true, inherited_em); },
        [&](const RawDeclaration& r) { apply_raw(r, properties, result, &parent, true, inherited_em); });

    // Pass 2: colour, so currentcolor below sees the final one. A colour
    // written with var() takes its place by priority like any other.
    const double em = em_basis_of(result);
    apply_in_cascade_order(
        entries, raws, is_color,
        [&](const CascadeEntry& e) { apply_parsed(e.declaration, result, &parent, true, em); },
        [&](const RawDeclaration& r) { apply_raw(r, properties, result, &parent, true, em); });

    // Pass 3: everything else against the final font size. The font
    // shorthand runs again without its size to redo line height and weight.
    apply_in_cascade_order(
        entries, raws, [&](std::uintptr_t p) { return !is_color(p) && !is_font_size(p); },
        [&](const CascadeEntry& e) { apply_parsed(e.declaration, result, &parent, !is_font(e.property()), em); },
        [&](const RawDeclaration& r) { apply_raw(r, properties, result, &parent, !is_font(r.property()), em); });

    if (!keep) return result;
    CacheEntry& entry = cache_[element];
    if (entry.generation != generation_) {
        entry.generation = generation_;
        largest_generation_ = std::max(largest_generation_, ++generation_size_);
    }
    entry.style = result;
    return result;
}

void LexborResolver::apply_declarations(const lxb_css_rule_declaration_list_t* list,
                                        ResolvedStyle& style) {
    if (list == nullptr) return;
    const double em = em_basis_of(style); // fixed for the whole list
    for (const lxb_css_rule_t* rule = list->first; rule != nullptr; rule = rule->next) {
        if (rule->type != LXB_CSS_RULE_DECLARATION) continue;
        const lxb_css_rule_declaration_t* declaration = lxb_css_rule_declaration(rule);
        std::uintptr_t property = 0;
        std::string_view text;
        if (raw_var_or_calc(declaration, property, text)) {
            // The map is looked up per declaration: a custom property earlier
            // in the list is visible to the ones after it.
            const auto holder = style.custom_properties;
            apply_raw(property, text, holder, style, nullptr, true, em);
        } else if (declaration->type == ORV_CSS_PROPERTY__UNDEF) {
            continue;
        } else if (declaration->type == ORV_CSS_PROPERTY__CUSTOM) {
            if (declaration->u.custom == nullptr) continue;
            auto own = style.custom_properties
                           ? std::make_shared<CustomPropertyMap>(*style.custom_properties)
                           : std::make_shared<CustomPropertyMap>();
            (*own)[std::string(str_view(declaration->u.custom->name))] =
                std::string(str_view(declaration->u.custom->value));
            style.custom_properties = std::move(own);
        } else {
            apply_parsed(declaration, style, nullptr, true, em);
        }
    }
}

} // namespace

std::unique_ptr<StyleResolver> make_lexbor_resolver(lxb_html_document_t* document,
                                                    int viewport_width, int viewport_height) {
    return std::make_unique<LexborResolver>(document, viewport_width, viewport_height);
}

} // namespace orvaneui::detail
