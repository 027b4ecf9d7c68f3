/*
 * Walks the lexbor attribute chain behind each block that has an element and traces the chains
 * whose links disagree. The sweep asks for the first problem of a chain, counts it, and has the
 * details printed for the early ones. Both the test and the printout follow raw next pointers, so
 * each has its own cap on steps.
 */
#include "document/attr_list_check.hpp"

#include "core/env_switch.hpp"
#include "core/trace_line.hpp"
#include "document/document_impl.hpp"

#include <lexbor/dom/interfaces/attr.h>
#include <lexbor/dom/interfaces/element.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace orvaneui::detail {
namespace {

// A chain of 64 attributes passes; a 65th stops the walk and is itself reported.
constexpr std::size_t kMaxAttributes = 64;
constexpr std::size_t kDetailedReports = 3;
constexpr std::size_t kAttributeLines = 8;

bool attr_check_on() {
    static const bool on = env_is_set("ORVANEUI_ATTR_CHECK");
    return on;
}

// The first problem of the element's list, tested in a fixed order; null
// for a sound list.
const char* attr_list_problem(const lxb_dom_element_t* element) {
    const lxb_dom_attr_t* first = element->first_attr;
    const lxb_dom_attr_t* last = element->last_attr;
    // An empty list has both ends null, skips the loop and counts as sound.
    if ((first == nullptr) != (last == nullptr)) return "first/last nullness mismatch";
    const lxb_dom_attr_t* previous = nullptr;
    std::size_t count = 0;
    for (const lxb_dom_attr_t* attr = first; attr != nullptr; previous = attr, attr = attr->next) {
        if (++count > kMaxAttributes) return "chain too long/cyclic";
        // This also catches a short loop: in A, B, C and back to B, the second visit expects C as
        // B's prev but finds A. The step cap is left to bound longer chains.
        if (attr->prev != previous) return "prev link broken";
        if (attr->owner != element) return "owner mismatch";
        if (attr->next == nullptr && last != attr) return "last_attr mismatch";
    }
    return nullptr;
}

// The %p conversion expects a void pointer, so typed pointers are converted here before they are
// passed on.
const void* address(const void* p) { return p; }

void report(std::string_view label, std::size_t index, const Block& block, const lxb_dom_element_t* element,
            const char* problem) {
    std::string classes;
    for (const std::string& token : block.classes) {
        classes += token;
        classes += ' ';
    }
    const lxb_dom_node_t* node = lxb_dom_interface_node(element);
    trace_printf("[attrcheck:%.*s] CORRUPT block=%zu tag=%s id=%s cls=%s elem=%p ntype=%d nlocal=%u first=%p "
                 "last=%p: %s\n",
                 int(label.size()), label.data(), index, block.tag.c_str(), block.id.c_str(), classes.c_str(),
                 address(element), int(node->type), unsigned(node->local_name), address(element->first_attr),
                 address(element->last_attr), problem);
    const lxb_dom_attr_t* attr = element->first_attr;
    // The line limit also ends the printout of a looping chain, which never reaches null.
    for (std::size_t k = 0; attr != nullptr && k < kAttributeLines; ++k, attr = attr->next) {
        const bool has_value = attr->value != nullptr && attr->value->data != nullptr;
        const char* value = has_value ? reinterpret_cast<const char*>(attr->value->data) : "<null>";
        // The printed length is bounded explicitly: at most 32 bytes of a value, or the 6
        // characters of the null marker.
        const int value_length = has_value ? int(std::min<std::size_t>(attr->value->length, 32)) : 6;
        trace_printf("    attr[%zu]=%p name=%u owner=%p%s prev=%p next=%p value=%.*s\n", k, address(attr),
                     unsigned(attr->node.local_name), address(attr->owner),
                     attr->owner == element ? "(self)" : "(OTHER)", address(attr->prev), address(attr->next),
                     value_length, value);
    }
}

} // namespace

void debug_validate_attr_lists(const DocumentImpl& doc, std::string_view label) {
    if (!attr_check_on()) return;
    std::size_t corrupt = 0;
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
        const Block& block = doc.blocks[i];
        const lxb_dom_element_t* element = doc.styles.style_store.element_of(block.element);
        if (element == nullptr) continue;
        const char* problem = attr_list_problem(element);
        if (problem == nullptr) continue;
        // Damage past the detailed reports is still counted: 5 bad lists give 3 reports and a
        // summary of 5.
        if (++corrupt <= kDetailedReports) report(label, i, block, element, problem);
    }
    // Printed even when nothing is corrupt, which shows that the sweep ran. The swept number is
    // the whole block list, including blocks skipped for want of an element.
    trace_printf("[attrcheck:%.*s] swept %zu blocks, %zu corrupt\n", int(label.size()), label.data(),
                 doc.blocks.size(), corrupt);
}

} // namespace orvaneui::detail
