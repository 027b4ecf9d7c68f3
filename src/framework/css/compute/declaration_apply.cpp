// Dispatch of one parsed declaration to the group that owns its property.
#include "css/compute/declaration_apply.hpp"

#include "css/compute/declaration_apply_groups.hpp"

namespace orvaneui::detail {

void apply_lexbor_declaration(const lxb_css_rule_declaration_t* declaration, ResolvedStyle& style,
                              const ResolvedStyle* parent, bool apply_font_size, char* viewport_use,
                              double font_size, double viewport_width, double viewport_height) {
    if (declaration == nullptr) return;
    const std::uintptr_t id = declaration->type;
    const void* record = declaration->u.user;
    // Markers, ignored properties and ids beyond the table carry nothing to
    // apply; a missing record (a failed allocation) is skipped the same way.
    if (record == nullptr || id >= ORV_CSS_PROPERTY__LAST_ENTRY) return;

    DeclarationApply apply{style, parent, apply_font_size,
                           LengthContext{font_size, viewport_width, viewport_height, viewport_use}};
    if (apply_box_declaration(id, record, apply)) return;
    if (apply_color_declaration(id, record, apply)) return;
    if (apply_keyword_declaration(id, record, apply)) return;
    if (apply_text_declaration(id, record, apply)) return;
    apply_layer_declaration(id, record, apply);
}

} // namespace orvaneui::detail
