// The UI thread's side of the devtools bridge (orvaneui/tools.hpp): answers
// the connected viewer's document requests from a live Document.
//
// The viewer may ask, each reply bounded in size:
//   "dom.document"             the root element's node object
//   "dom.children"             a node's element and non-blank text children,
//                              at most 512, then "truncated"
//   "dom.html"                 a node's markup (default: the root element's),
//                              at most 512 KiB
//   "css.box_model"            an element's box: rectangles, margins, borders,
//                              paddings, scroll offset, content height
//   "resource.stylesheets"     the link and style sheets and the user sheet
//   "resource.stylesheet_text" one sheet's text, at most 768 KiB; a link's
//                              text comes from the document's resource loader
// A node object carries its id, tag, child count, screen rectangle and
// attributes (a text node: its text, at most 160 bytes), never its children.
// Node ids are DomHandle numbers: they go stale when their node leaves the
// document, as handles do. Text typed into controls lives outside the DOM and
// is never part of a reply.
#pragma once

namespace orvaneui {

class Document;

// Answers every request queued since the last call, in arrival order, one
// reply each, from doc. With nothing queued it returns at once (one atomic
// read), so a frame loop may call it every frame. UI thread only.
void tools_pump(Document& doc);

} // namespace orvaneui
