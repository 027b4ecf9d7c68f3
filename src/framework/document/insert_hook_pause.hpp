// Switches the lexbor document's node-insertion callback off for a scope:
// code that rewrites the DOM directly and settles the whole document once
// afterwards (dock surgery, tree-row drops) wants no per-node reaction.
// The callback is restored when the scope ends, on every path.
#pragma once

#include "document/document_impl.hpp"

namespace orvaneui::detail {

class InsertHookPause {
public:
    explicit InsertHookPause(DocumentImpl& doc) : doc_(doc), saved_(doc.dom_hooks.inserted) {
        doc.dom_hooks.inserted = nullptr;
    }
    ~InsertHookPause() { doc_.dom_hooks.inserted = saved_; }
    InsertHookPause(const InsertHookPause&) = delete;
    InsertHookPause& operator=(const InsertHookPause&) = delete;

private:
    DocumentImpl& doc_;
    lxb_dom_node_cb_insertion_f saved_;
};

} // namespace orvaneui::detail
