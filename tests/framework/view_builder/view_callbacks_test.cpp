// Calls that change the pass, made from inside the callbacks a View runs
// during a widget call: every kind of callback, each call made once. The
// View holds references into its tree across its callbacks, so clear,
// begin and end are refused there (one diagnostic, nothing changed) and the
// other calls leave the pass sound.
#include "orvaneui/view.hpp"
#include "support/widget_attrs.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using test::attr_of;

// A call a callback makes on the View being built.
struct PassCall {
    const char* name;
    std::function<void(View&)> make;
    const char* refused; // the diagnostic, or null for a call that is allowed
};

// A sized list under the key "list" that an inner call reuses, with sizes of
// its own.
void nested_sized_list(View& v) {
    VirtualListProvider inner;
    inner.on_item_count = [] { return std::size_t(5); };
    inner.on_item_size = [](std::size_t) { return 100.0; };
    v.virtual_list("list", inner);
}

const std::vector<PassCall>& pass_calls() {
    static const std::vector<PassCall> calls = {
        {"clear", [](View& v) { v.clear(); }, "Illegal View::clear during a View callback"},
        {"begin", [](View& v) { v.begin(nullptr); }, "Illegal View::begin during a View callback"},
        {"begin_queue",
         [](View& v) {
             RemotePatchQueue queue;
             v.begin(&queue);
         },
         "Illegal View::begin during a View callback"},
        {"end", [](View& v) { v.end(); }, "Illegal View::end during a View callback"},
        {"set_theme", [](View& v) { v.set_theme(v.theme()); }, nullptr},
        {"clear_diagnostics", [](View& v) { v.clear_diagnostics(); }, nullptr},
        {"nested_list_same_key", nested_sized_list, nullptr},
    };
    return calls;
}

// Where the page calls back: `hook` runs inside the callback of that kind.
struct CallbackKind {
    const char* name;
    std::function<void(View&, const std::function<void(View&)>& hook)> build;
};

// The page every case builds: a heading, the sized list "list" (50 rows of
// 10 px, all built), the widget whose callback calls, a closing paragraph.
void page(View& v, const CallbackKind& kind, const std::function<void(View&)>& hook) {
    VirtualListProvider list;
    list.on_item_count = [] { return std::size_t(50); };
    list.on_item_size = [](std::size_t) { return 10.0; };
    list.on_item_text = [](std::size_t i) { return "row " + std::to_string(i); };
    v.begin(nullptr);
    v.heading(1, "title");
    {
        View::Scope box = v.container("box");
        if (std::string(kind.name).rfind("list_", 0) == 0) {
            kind.build(v, hook);
        } else {
            v.virtual_list("list", list);
            kind.build(v, hook);
        }
    }
    v.paragraph("after");
    v.end();
}

// The hook runs once, at the first callback of the kind.
std::function<void(View&)> once(const std::function<void(View&)>& call) {
    auto done = std::make_shared<bool>(false);
    return [call, done](View& v) {
        if (*done) return;
        *done = true;
        call(v);
    };
}

VirtualListProvider list_calling(const std::function<void(View&)>& hook, View& view, int which) {
    VirtualListProvider p;
    p.on_item_count = [hook, &view, which] {
        if (which == 0) hook(view);
        return std::size_t(50);
    };
    p.on_item_size = [hook, &view, which](std::size_t) {
        if (which == 1) hook(view);
        return 10.0;
    };
    p.on_item_text = [hook, &view, which](std::size_t i) {
        if (which == 2) hook(view);
        return "row " + std::to_string(i);
    };
    p.on_is_selected = [hook, &view, which](std::size_t) {
        if (which == 3) hook(view);
        return false;
    };
    if (which == 4) {
        p.on_build_item = [hook](View& v, std::size_t i) {
            hook(v);
            v.text("built " + std::to_string(i));
        };
    }
    return p;
}

const std::vector<CallbackKind>& callback_kinds() {
    static const std::vector<CallbackKind> kinds = {
        {"list_count", [](View& v, const auto& hook) {
             VirtualListProvider p = list_calling(hook, v, 0);
             v.virtual_list("list", p);
         }},
        {"list_size", [](View& v, const auto& hook) {
             VirtualListProvider p = list_calling(hook, v, 1);
             v.virtual_list("list", p);
         }},
        {"list_text", [](View& v, const auto& hook) {
             VirtualListProvider p = list_calling(hook, v, 2);
             v.virtual_list("list", p);
         }},
        {"list_selected", [](View& v, const auto& hook) {
             VirtualListProvider p = list_calling(hook, v, 3);
             v.virtual_list("list", p);
         }},
        {"list_build_item", [](View& v, const auto& hook) {
             VirtualListProvider p = list_calling(hook, v, 4);
             v.virtual_list("list", p);
         }},
        {"tree_depth", [](View& v, const auto& hook) {
             VirtualTreeProvider t;
             t.on_item_count = [] { return std::size_t(3); };
             t.on_depth = [hook, &v](std::size_t) {
                 hook(v);
                 return 1;
             };
             v.virtual_tree("tree", t);
         }},
        {"options_row", [](View& v, const auto& hook) {
             VirtualListOptions options;
             options.item_count = 4;
             v.virtual_list("options", options, [hook](View& inner, std::size_t) { hook(inner); });
         }},
        {"scroll_provider", [](View& v, const auto& hook) {
             v.set_scroll_provider([hook, &v](std::string_view, Axis) {
                 hook(v);
                 return View::ScrollGeometry{};
             });
             VirtualListProvider p = list_calling([](View&) {}, v, -1);
             v.virtual_list("scrolled", p);
             v.set_scroll_provider({});
         }},
        {"document_view_build", [](View& v, const auto& hook) {
             v.document_view("dock", [hook](View& d) {
                 hook(d);
                 d.document([](View& c) { c.text("doc"); });
             });
         }},
        {"dock_content", [](View& v, const auto& hook) {
             v.document_view("dock", [hook](View& d) {
                 d.document([hook](View& c) {
                     hook(c);
                     c.text("doc");
                 });
             });
         }},
        {"dock_size_provider", [](View& v, const auto& hook) {
             v.set_dock_size_provider([hook, &v](std::string_view) {
                 hook(v);
                 return 0;
             });
             v.document_view("dock", [](View& d) {
                 d.document([](View& c) { c.text("doc"); });
                 d.dockpanel("Side", DockLocation::docked(Dock::Left), [](View& c) { c.text("side"); });
             });
             v.set_dock_size_provider({});
         }},
        {"menu", [](View& v, const auto& hook) {
             v.menu("m", [hook](View& m) {
                 hook(m);
                 m.menu_item("Open", {}, {}, "open");
             });
         }},
        {"submenu", [](View& v, const auto& hook) {
             v.menu("m", [hook](View& m) {
                 m.submenu("More", [hook](View& s) {
                     hook(s);
                     s.menu_item("Deep", {}, {}, "deep");
                 });
             });
         }},
    };
    return kinds;
}

std::string page_html(const CallbackKind& kind, const std::function<void(View&)>& hook,
                      std::vector<std::string>* diagnostics = nullptr) {
    View v(ViewTheme::Tavrin);
    page(v, kind, hook);
    EXPECT_EQ(v.pass_depth(), 0);
    if (diagnostics != nullptr) *diagnostics = v.diagnostics();
    return v.to_html_fragment();
}

TEST(ViewCallbacks, PassCallsFromEveryCallbackAreRefusedOrHold) {
    for (const CallbackKind& kind : callback_kinds()) {
        std::vector<std::string> plain_diagnostics;
        const std::string plain = page_html(kind, [](View&) {}, &plain_diagnostics);
        for (const PassCall& call : pass_calls()) {
            SCOPED_TRACE(std::string(kind.name) + " x " + call.name);
            std::vector<std::string> diagnostics;
            const std::string html = page_html(kind, once(call.make), &diagnostics);
            if (call.refused != nullptr) {
                EXPECT_EQ(html, plain);
                std::vector<std::string> want = plain_diagnostics;
                want.push_back(call.refused);
                EXPECT_EQ(diagnostics, want);
            } else {
                EXPECT_NE(html.find("<p"), std::string::npos);
            }
        }
    }
}

// A sized list built under the key of the sized list whose provider is
// answering keeps apart from it: the outer list's spacers and rows are those
// it has without the inner one.
TEST(ViewCallbacks, NestedSizedListUnderTheSameKeyKeepsTheOuterSums) {
    const auto outer_list = [](View& v, bool nest) {
        bool done = !nest;
        VirtualListProvider p;
        p.on_item_count = [] { return std::size_t(50); };
        p.on_item_size = [&](std::size_t i) {
            if (i == 3 && !done) {
                done = true;
                nested_sized_list(v);
            }
            return 10.0;
        };
        v.begin(nullptr);
        {
            View::Scope outer = v.container("outer");
            v.virtual_list("list", p);
        }
        v.end();
    };
    View plain(ViewTheme::Tavrin);
    outer_list(plain, false);
    View nested(ViewTheme::Tavrin);
    outer_list(nested, true);
    // The inner list stands first in the outer one, opened while the outer
    // list measured its rows.
    const WidgetNode& want = plain.root().children[0].children[0];
    const WidgetNode& got = nested.root().children[0].children[0];
    ASSERT_EQ(got.children.size(), want.children.size() + 1);
    EXPECT_EQ(attr_of(got.children[0], "data-orv-widget"), "virtual-list");
    for (std::size_t i = 0; i < want.children.size(); ++i) {
        EXPECT_EQ(attr_of(got.children[i + 1], "style"), attr_of(want.children[i], "style")) << i;
    }
}

// A builder handed to WidgetRef::append runs outside a pass, with its node
// open: the same calls are refused there.
TEST(ViewCallbacks, AppendBuilderCannotClearBeginOrEnd) {
    for (const PassCall& call : pass_calls()) {
        if (call.refused == nullptr) continue;
        SCOPED_TRACE(call.name);
        View v(ViewTheme::Tavrin);
        v.begin(nullptr);
        WidgetRef box = v.container_ref("box", "box");
        v.end();
        box.append([&call](View& inner) {
            call.make(inner);
            inner.text("appended");
        });
        EXPECT_EQ(v.pass_depth(), 0);
        EXPECT_EQ(v.diagnostics(), std::vector<std::string>{call.refused});
        EXPECT_TRUE(static_cast<bool>(box));
        EXPECT_NE(v.to_html_fragment().find("appended"), std::string::npos);
    }
}

} // namespace
} // namespace orvaneui
