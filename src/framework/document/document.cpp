#include "document/document_impl.hpp"
#include "document/document_id.hpp"

#include "orvaneui/memory.hpp"

#include "css/cascade/style_resolver.hpp"

#include <lexbor/html/interfaces/document.h>
#include <lexbor/style/html/interfaces/document.h>

namespace orvaneui {
namespace detail {

std::uint32_t take_document_id(std::atomic<std::uint32_t>& counter) {
    std::uint32_t id = counter.fetch_add(1, std::memory_order_relaxed);
    if (id == 0) id = counter.fetch_add(1, std::memory_order_relaxed);
    return id == 0 ? 1u : id;
}

std::uint32_t next_document_id() {
    static std::atomic<std::uint32_t> counter{1};
    return take_document_id(counter);
}

void destroy_html_document(DocumentImpl& doc) {
    doc.styles.stylesheets.clear();
    // These read indexes kept with the sheets, which may go below.
    doc.styles.rule_index.clear();
    doc.styles.extension_index.clear();
    doc.styles.generated_content_index.clear();
    // Every element goes; dropping them one by one from the map would be waste.
    doc.id_map.clear();
    doc.watched.clear();
    // Likewise the journal's entries, which name elements of the old tree.
    doc.journal.drop_entries();
    if (doc.html_document != nullptr) {
        lxb_html_document_css_destroy(doc.html_document);
        lxb_html_document_destroy(doc.html_document);
        doc.html_document = nullptr;
    }
    // No document refers to a kept sheet now; those it did not take go.
    doc.styles.sheet_cache.document_gone();
}

DocumentImpl::DocumentImpl() = default;

DocumentImpl::~DocumentImpl() {
    // The resolver refers to the lexbor document.
    styles.resolver.reset();
    destroy_html_document(*this);
}

} // namespace detail

// Document::Document is the assembly's (assembly/document_assembly.cpp): it
// installs the extensions of the layers above the document.

Document::~Document() = default;

Document::Document(Document&& other) noexcept : impl(std::move(other.impl)) {}

Document& Document::operator=(Document&& other) noexcept {
    if (this != &other) {
        std::unique_ptr<detail::DocumentImpl> previous = std::move(impl);
        impl = std::move(other.impl);
        previous.reset();
    }
    return *this;
}

} // namespace orvaneui
