/*
 * Checks names byte by byte and lowers ASCII capitals; an element name must pass the attribute
 * name test too.
 */
#include "document/markup_names.hpp"

#include "core/ascii.hpp"

#include <algorithm>

namespace orvaneui::detail {

namespace {

bool is_name_char(unsigned char c) {
    // Because c is unsigned, bytes from 0x80 up, as in UTF-8 names, pass here instead of counting
    // as negative.
    if (c <= 0x20 || c == 0x7f) return false;
    switch (c) {
    case '"':
    case '\'':
    case '<':
    case '>':
    case '/':
    case '=': return false;
    default: return true;
    }
}

} // namespace

bool is_valid_attribute_name(std::string_view name) {
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](char c) { return is_name_char(static_cast<unsigned char>(c)); });
}

bool is_valid_element_name(std::string_view name) {
    if (name.empty()) return false;
    const char first = name.front();
    if (!((first >= 'a' && first <= 'z') || ascii_is_upper(first))) return false;
    return is_valid_attribute_name(name);
}

std::string_view ascii_lower_name(std::string_view name, std::string& storage) {
    // The result views either the caller's bytes or storage, so both must outlive it: "id" comes
    // back as is, "ID" through storage.
    if (std::none_of(name.begin(), name.end(), ascii_is_upper)) return name;
    storage.assign(name);
    for (char& c : storage) {
        if (ascii_is_upper(c)) c = static_cast<char>(c - 'A' + 'a');
    }
    return storage;
}

} // namespace orvaneui::detail
