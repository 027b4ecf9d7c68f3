// A dock workspace page (support/dock_markup.hpp) loaded with the built-in
// controls at 1000 x 700 and driven through Document::dispatch, with lookups
// by data-orv-name.
#pragma once

#include "support/dispatch_page.hpp"
#include "support/dock_markup.hpp"

#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/dom_queries.hpp"
#include "orvaneui/document.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace orvaneui::test {

// A workspace page: the built-in controls attached, laid out at 1000 x 700.
class DockPage : public DispatchPage {
protected:
    void load_workspace(const std::string& html) {
        document.set_html(html);
        document.attach_script(DocumentScript::UiControls);
        document.layout(1000, 700, nullptr);
    }
    // The block whose element has this data-orv-name; -1 (and a failure) when none.
    int named(std::string_view name) {
        const auto& blocks = doc().blocks;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const std::optional<std::string_view> v = detail::block_attr_value(blocks[i], "data-orv-name");
            if (v && *v == name) return int(i);
        }
        ADD_FAILURE() << "no block named " << name;
        return -1;
    }
    lxb_dom_element_t* element(std::string_view name) { return detail::element_for_block(doc(), named(name)); }
    Rect named_rect(std::string_view name) {
        const int i = named(name);
        return i < 0 ? Rect{} : detail::block_rect(doc(), std::size_t(i));
    }
    std::string style_of(std::string_view name) { return detail::attr_string(element(name), "style"); }
};

} // namespace orvaneui::test
