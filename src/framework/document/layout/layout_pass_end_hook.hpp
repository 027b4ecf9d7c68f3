// What runs at the end of every layout pass on behalf of a layer above
// layout: docking installs its state trace here.
#pragma once

namespace orvaneui::detail {

struct DocumentImpl;

// Called once per finished pass with the laid-out document; when a pass asks
// for a re-run, only the inner run calls it.
using LayoutPassEndHook = void (*)(DocumentImpl& doc);

// Installs the hook for every document (null removes it). Call before
// documents are laid out, in practice during static initialisation.
void set_layout_pass_end_hook(LayoutPassEndHook hook);

// Runs the installed hook; nothing when none is installed.
void run_layout_pass_end_hook(DocumentImpl& doc);

} // namespace orvaneui::detail
