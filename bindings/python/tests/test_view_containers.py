"""View from Python: containers filled by build callables, menus with their
borrowed builders, the docking workspace with stored content callables and
providers, DockHandle.toolbar, splitters, trees and bars; failures pass out
unchanged and leave the View balanced."""

import gc
import re
import sys

import pytest

import _orvaneui as o

# The binding layer's conversion message; a debug build (the sanitizer
# build) names the C++ type in place of the hint.
CAST_HINT = " to C++ type '?' (#define PYBIND11_DETAILED_ERROR_MESSAGES or compile in debug mode for details)"


def cast_error(python_type):
    prefix = re.escape("Unable to cast Python instance of type " + python_type)
    return r"^%s(%s| to C\+\+ type '[^']+')$" % (prefix, re.escape(CAST_HINT))


def one_pass(view, build, patches=None):
    view.begin(patches)
    try:
        return build(view)
    finally:
        view.end()


class Boom(Exception):
    pass


def raiser(error):
    def build(v):
        raise error
    return build


def children_of(html, name):
    """The markup inside the element named `name` (its first closing tag of
    the same element name after it, good enough for flat fixtures)."""
    m = re.search(r'<(\w+)[^>]*data-orv-name="%s"[^>]*>' % name, html)
    assert m, name
    depth, i, tag = 1, m.end(), m.group(1)
    for t in re.finditer(r"<(/?)%s\b[^>]*>" % tag, html[m.end():]):
        depth += -1 if t.group(1) else 1
        if depth == 0:
            return html[m.end():m.end() + t.start()]
    raise AssertionError("unclosed " + name)


# --- containers -------------------------------------------------------------------


def test_container_without_build_is_a_leaf():
    v = o.View()
    ref = one_pass(v, lambda v: (v.container(), v.button("after", key="after"))[0])
    assert ref and ref.id() != 0
    assert v.to_html_fragment().startswith('<div></div><button data-orv-name="after"')


def test_build_runs_once_with_the_same_object_inside_the_node():
    v = o.View()
    calls = []

    def build(view):
        calls.append(view)
        view.button("inside", key="inside")
        return "ignored"

    for method, args in (("container", ("cls", "box")), ("panel", ("box",)), ("element", ("section", "", "box")),
                         ("card", ("Title", "", "box")), ("foldout", ("Title", True, "box")),
                         ("toolbar", ("box",)), ("menu_bar", ("box",)), ("menu_item_custom", ("box",)),
                         ("dock_panel", ("Title", "tp", "", "box")), ("tree", ("box",)), ("status_bar", ("box",))):
        calls.clear()
        ref = one_pass(v, lambda v: (getattr(v, method)(*args, build=build), v.button("out", key="out"))[0])
        assert calls == [v] and calls[0] is v, method
        assert ref, method
        html = v.to_html_fragment()
        assert 'data-orv-name="inside"' in html and 'data-orv-name="out"' in html, method
        assert html.index('data-orv-name="inside"') < html.index('data-orv-name="out"'), method
        if method in ("container", "panel", "element", "card", "toolbar", "tree"):
            assert 'data-orv-name="inside"' in children_of(html, "box"), method
        assert v.find_widget("out").id() != 0


def test_build_none_opens_and_closes_at_once():
    for method, args in (("card", ("Title",)), ("foldout", ("Title",)), ("toolbar", ()), ("menu_bar", ()),
                         ("menu_item_custom", ()), ("dock_panel", ("T", "tp")), ("tree", ()), ("status_bar", ())):
        v = o.View()
        ref = one_pass(v, lambda v: (getattr(v, method)(*args, key="box"), v.button("out", key="out"))[0])
        assert ref, method
        assert 'data-orv-name="out"' not in children_of(v.to_html_fragment(), "box"), method


def test_card_title_comes_first():
    v = o.View(o.ViewTheme.Plain)
    one_pass(v, lambda v: v.card("Title", key="c", build=lambda v: v.paragraph("body")))
    inner = children_of(v.to_html_fragment(), "c")
    assert inner.index(">Title<") < inner.index(">body<")
    bare = o.View(o.ViewTheme.Plain)
    one_pass(bare, lambda v: v.card("Title", key="c"))
    assert ">Title<" in bare.to_html_fragment() and ">body<" not in bare.to_html_fragment()


def test_leaf_and_scope_forms_are_two_identities():
    for method, args in (("container", ()), ("panel", ()), ("element", ("div",))):
        v = o.View()
        leaf = one_pass(v, lambda v: getattr(v, method)(*args))
        scope = one_pass(v, lambda v: getattr(v, method)(*args, build=lambda v: None))
        assert leaf.id() != scope.id() and scope and not leaf, method
        keyed = one_pass(v, lambda v: getattr(v, method)(*args, key="k"))
        again = one_pass(v, lambda v: getattr(v, method)(*args, key="k", build=lambda v: None))
        assert keyed.id() == again.id() and keyed, method


def test_a_raising_build_passes_out_unchanged_and_closes_the_node():
    v = o.View()
    error = Boom("in foldout")
    v.begin()
    with pytest.raises(Boom) as caught:
        v.foldout("F", key="f", build=lambda v: (v.button("in", key="in"), raiser(error)(v)))
    assert caught.value is error
    v.button("next", key="next")
    v.end()
    html = v.to_html_fragment()
    assert 'data-orv-name="in"' in children_of(html, "f") or 'data-orv-name="in"' in html
    assert 'data-orv-name="next"' not in children_of(html, "f")
    assert v.find_widget("next").id() != 0


def test_a_build_that_is_no_callable():
    v = o.View()
    v.begin()
    with pytest.raises(TypeError):
        v.container(key="box", build=42)
    v.button("next", key="next")
    v.end()
    assert v.find_widget("box")
    assert 'data-orv-name="next"' not in children_of(v.to_html_fragment(), "box")


def test_element_tag_and_misuse():
    v = o.View(o.ViewTheme.Plain)
    ref = one_pass(v, lambda v: v.element("", key="e"))
    assert ref and v.to_html_fragment().startswith("<div")
    assert v.diagnostics() == ["View::element_ref requires a non-empty tag"]
    one_pass(v, lambda v: v.element("section", "wide", "s", lambda v: v.text("x")))
    assert re.match(r'<section [^>]*class="wide"', v.to_html_fragment())


def test_find_widget():
    v = o.View()
    one_pass(v, lambda v: v.container(key="box", build=lambda v: v.button("x", key="deep")))
    assert v.find_widget("deep") and v.find_widget("deep").name() == "deep"
    empty, pending = v.find_widget(""), v.find_widget("later")
    assert not empty and empty.name() == "" and empty.id() == 0
    assert not pending and pending.name() == "later"


def test_leaves():
    v = o.View(o.ViewTheme.Tavrin)
    refs = one_pass(v, lambda v: [
        v.canvas("scope", "c", key="canvas"), v.toolbar_separator(key="ts"), v.icon_button("plus", key="ib"),
        v.menu_item("Open", "folder", "Ctrl+O", key="mi"), v.menu_separator(key="ms"),
        v.menu_brand("App", "bolt", key="mb"), v.menu_spacer(key="sp"), v.menu_meta("v1", key="meta"),
        v.splitter(True, key="split"), v.tree_row("Row", True, 2, key="row")])
    assert all(refs) and [r.name() for r in refs] == ["canvas", "ts", "ib", "mi", "ms", "mb", "sp", "meta", "split",
                                                      "row"]
    html = v.to_html_fragment()
    for needle in ('data-orv-paint="scope"', "ti ti-plus", ">Open<", "Ctrl+O", ">App<", ">v1<",
                   "data-tvr-splitter", "row-resize", ">Row<"):
        assert needle in html, needle
    with pytest.raises(TypeError):
        v.tree_row("Row", depth="2")


# --- menus ------------------------------------------------------------------------


def test_menu_button_forms():
    v = o.View()
    calls = []

    def items(view):
        calls.append(view)
        view.menu_item("Open", key="open")

    by_id, positional, by_keyword = one_pass(v, lambda v: (
        v.menu_button("File", "m1", key="b1"),
        v.menu_button("Edit", items, key="b2"),
        v.menu_button("View", build=items, key="b3")))
    assert calls == [v, v] and all(c is v for c in calls)
    html = v.to_html_fragment()
    assert 'data-tvr-target="#m1"' in html
    assert 'data-tvr-target="#orv-menu-b2"' in html and 'id="orv-menu-b2"' in html
    assert 'id="orv-menu-b3"' in html
    assert by_id.name() == "b1" and positional.name() == "b2" and by_keyword.name() == "b3"
    for bad in ((lambda: v.menu_button("File", None)), (lambda: v.menu_button("File", 3)),
                (lambda: v.menu_button("File", menu_id=items))):
        with pytest.raises(TypeError):
            bad()


def test_menu_and_submenu():
    v = o.View()
    calls = []
    ref = one_pass(v, lambda v: v.menu("m", lambda v: (calls.append(v), v.menu_item("A", key="a"),
                                                     v.submenu("More", lambda v: v.menu_item("B", key="b"),
                                                               key="sub"))))
    assert calls == [v] and ref
    html = v.to_html_fragment()
    assert re.search(r'id="m"[^>]*hidden|hidden[^>]*id="m"', html)
    assert html.index('data-orv-name="a"') < html.index('data-orv-name="sub"') < html.index('data-orv-name="b"')
    before = v.to_html_fragment()
    with pytest.raises(TypeError):
        one_pass(v, lambda v: v.menu("m", None))
    with pytest.raises(TypeError):
        v.submenu("x", None)
    assert v.diagnostics() == []
    del before


def test_a_raising_borrowed_builder_leaves_the_view_balanced():
    for declare in (lambda v, b: v.menu("m", b), lambda v, b: v.menu_button("File", b, key="f"),
                    lambda v, b: v.submenu("More", b, key="s")):
        v = o.View()
        error = Boom("menu")
        v.begin()
        with pytest.raises(Boom) as caught:
            declare(v, lambda v: (v.menu_item("A", key="a"), raiser(error)(v)))
        assert caught.value is error
        after = v.button("next", key="next")
        v.end()
        html = v.to_html_fragment()
        assert html.rstrip().endswith("</button>") and after


def test_borrowed_builders_take_no_reference():
    v = o.View()

    def items(view):
        view.menu_item("x")

    count = sys.getrefcount(items)
    seen = []
    one_pass(v, lambda v: (v.menu("m", items), v.menu_button("F", items),
                           v.submenu("S", lambda v: seen.append(sys.getrefcount(items)))))
    assert sys.getrefcount(items) == count


# --- docking ---------------------------------------------------------------------


def workspace(view, panels, key="ws"):
    """document_view with a document and the (title, where, key) panels;
    returns the handles."""
    handles = {}

    def build(v):
        handles["doc"] = v.document(lambda v: v.paragraph("doc body", key="docbody"), "Doc")
        for title, where, key in panels:
            handles[key] = v.dockpanel(title, where(handles), lambda v, t=title: v.paragraph(t + " body"), key=key)

    view.document_view(key, build)
    return handles


def test_document_view_declares_and_emits():
    v = o.View()
    handles = {}
    content_calls = []

    def build(view):
        assert view is v
        loc = o.DockLocation.docked(o.Dock.Left)
        handles["files"] = view.dockpanel("Files", loc, lambda v: content_calls.append(v) or v.text("files body"),
                                          key="files")
        handles["doc"] = view.document(lambda v: v.text("doc body"))
        tab = o.DockLocation.tab()
        moved = tab.in_(handles["files"])
        assert moved is not tab
        handles["outline"] = view.dockpanel("Outline", moved, lambda v: v.text("outline body"), key="outline")
        handles["props"] = view.dockpanel("Props", tab, lambda v: v.text("props body"), key="props")
        assert content_calls == []  # content runs while the workspace is emitted

    ref = one_pass(v, lambda v: v.document_view("ws", build))
    assert ref and ref.name() == "ws"
    assert content_calls == [v]
    assert handles["files"].id == "files" and handles["doc"].id == "__document__"
    html = v.to_html_fragment()
    assert "files body" in html and "doc body" in html
    assert v.diagnostics() == []
    # The two tab locations name "files": their tabs share its pane.
    pane = html[html.index('data-orv-name="pane-files"'):html.index("</section>")]
    assert 'data-tvr-target="#outline-body"' in pane and 'data-tvr-target="#props-body"' in pane
    content_calls.clear()
    del v
    gc.collect()
    assert not handles["files"]


def test_dock_handle_toolbar():
    v = o.View()
    calls = []
    handles = {}

    def build(view):
        handles["files"] = view.dockpanel("Files", o.DockLocation.docked(o.Dock.Left),
                                          lambda v: v.text("files body"), key="files")
        view.document(lambda v: v.text("doc"))
        same = handles["files"].toolbar(lambda v: (calls.append(v), v.icon_button("gear", key="gear")))
        assert same is not handles["files"] and same.id == "files"

    one_pass(v, lambda v: v.document_view("ws", build))
    assert calls == [v] and v.find_widget("gear")
    late = []
    h = handles["files"]
    again = h.toolbar(lambda v: late.append(v))
    assert again is not h and again.id == "files" and late == []
    assert v.diagnostics() == ["DockHandle::toolbar() called outside document_view"]
    with pytest.raises(TypeError):
        h.toolbar(None)


def test_declarations_outside_document_view():
    v = o.View()
    calls = []
    handle = v.document(lambda v: calls.append(v))
    assert not handle and calls == []
    panel = v.dockpanel("P", o.DockLocation.docked(o.Dock.Left), lambda v: calls.append(v), key="p")
    assert not panel and calls == []
    assert v.diagnostics() == ["View::document() called outside document_view",
                               "View::dockpanel() called outside document_view"]
    with pytest.raises(RuntimeError, match="^$"):
        v.dockpanel("P", None, lambda v: None)
    with pytest.raises(TypeError):
        v.dockpanel("P", o.DockLocation(), None)
    with pytest.raises(TypeError):
        v.document(None)
    with pytest.raises(TypeError):
        v.document_view("ws", None)
    with pytest.raises(TypeError):
        v.document_view(build=lambda v: None)
    assert len(v.diagnostics()) == 2


def test_raising_content_passes_out_and_balances():
    for where in ("build", "content", "document"):
        v = o.View()
        error = Boom(where)

        def build(view):
            if where == "build":
                raise error
            view.document(raiser(error) if where == "document" else (lambda v: None))
            view.dockpanel("P", o.DockLocation.docked(o.Dock.Left),
                           raiser(error) if where == "content" else (lambda v: None), key="p")

        v.begin()
        with pytest.raises(Boom) as caught:
            v.document_view("ws", build)
        assert caught.value is error, where
        v.button("next", key="next")
        v.end()
        html = v.to_html_fragment()
        assert html.rstrip().endswith("</button>"), where
        assert v.find_widget("next"), where


def stored_count(fn):
    gc.collect()
    return sys.getrefcount(fn)


def test_stored_content_is_released_after_document_view():
    v = o.View()

    def content(view):
        view.text("c")

    before = stored_count(content)
    one_pass(v, lambda v: v.document_view("ws", lambda v: (v.document(content),
                                                             v.dockpanel("P", o.DockLocation.docked(o.Dock.Left),
                                                                         content, key="p"))))
    assert stored_count(content) == before


# Each provider: (setter, result, expected exception or None).
PROVIDERS = [
    ("set_dock_layout_provider", None, (RuntimeError, "^$")),
    ("set_dock_layout_provider", "x", (RuntimeError, cast_error("<class 'str'>"))),
    ("set_dock_layout_provider", o.DockLayout(), None),
    ("set_dock_placement_provider", None, (RuntimeError, "^$")),
    ("set_dock_placement_provider", "left", (RuntimeError, cast_error("<class 'str'>"))),
    ("set_dock_placement_provider", o.DockPlacement(), None),
    ("set_dock_size_provider", 2.5, (RuntimeError, cast_error("<class 'float'>"))),
    ("set_dock_size_provider", None, (RuntimeError, cast_error("<class 'NoneType'>"))),
    ("set_dock_size_provider", True, None),
    ("set_dock_size_provider", 0, None),
    ("set_dock_active_tab_provider", "", None),
    ("set_dock_active_tab_provider", 5, (RuntimeError, cast_error("<class 'int'>"))),
]


@pytest.mark.parametrize("setter,result,error", PROVIDERS)
def test_provider_results(setter, result, error):
    v = o.View()
    asked = []

    def provider(*args):
        asked.append(args)
        return result

    getattr(v, setter)(provider)

    v.begin()
    if error is None:
        workspace(v, [("Files", lambda h: o.DockLocation.docked(o.Dock.Left), "files")])
    else:
        with pytest.raises(error[0], match=error[1]):
            workspace(v, [("Files", lambda h: o.DockLocation.docked(o.Dock.Left), "files")])
    v.button("next", key="next")
    v.end()
    html = v.to_html_fragment()
    assert ("doc body" in html) == (error is None)
    assert html.endswith('<button data-orv-name="next" class="tvr-btn" type="button">next</button>')
    assert asked, setter
    assert all(a == () for a in asked) if setter == "set_dock_layout_provider" else all(
        len(a) == 1 and isinstance(a[0], str) for a in asked)


def test_size_provider_true_counts_as_one():
    sized = {}
    for result in (True, 1, 0):
        v = o.View()
        v.set_dock_size_provider(lambda pid, r=result: r)
        one_pass(v, lambda v: workspace(v, [("Files", lambda h: o.DockLocation.docked(o.Dock.Left, 200), "files")]))
        sized[result] = v.to_html_fragment()
    assert sized[True] == sized[1] != sized[0]


def test_active_tab_provider_picks_the_tab():
    def tabs(provider):
        v = o.View()
        if provider is not None:
            v.set_dock_active_tab_provider(provider)
        one_pass(v, lambda v: workspace(v, [
            ("Files", lambda h: o.DockLocation.docked(o.Dock.Left), "files"),
            ("Outline", lambda h: o.DockLocation.tab().in_(h["files"]), "outline")]))
        return v.to_html_fragment()

    primary = tabs(None)
    assert "Files body" in primary and "Outline body" not in primary
    assert tabs(lambda pane: "") == primary
    chosen = tabs(lambda pane: "outline")
    assert "Outline body" in chosen and "Files body" not in chosen


def test_a_raising_provider_passes_out_unchanged():
    v = o.View()
    error = Boom("provider")
    v.set_dock_placement_provider(raiser(error))
    with pytest.raises(Boom) as caught:
        one_pass(v, lambda v: workspace(v, [("Files", lambda h: o.DockLocation.docked(o.Dock.Left), "files")]))
    assert caught.value is error


def test_providers_are_replaced_and_released():
    v = o.View()

    def first():
        return o.DockLayout()

    def second():
        return o.DockLayout()

    base = stored_count(first)
    v.set_dock_layout_provider(first)
    assert stored_count(first) == base + 1
    v.set_dock_layout_provider(second)
    assert stored_count(first) == base
    for setter in ("set_dock_layout_provider", "set_dock_placement_provider", "set_dock_size_provider",
                   "set_dock_active_tab_provider"):
        with pytest.raises(TypeError):
            getattr(v, setter)(None)
        with pytest.raises(TypeError):
            getattr(v, setter)("not callable")
    assert stored_count(second) == base + 1
    del v
    assert stored_count(second) == base


def test_size_provider_none_leaves_the_installed_one():
    v = o.View()
    asked = []
    v.set_dock_size_provider(lambda pid: asked.append(pid) or 0)
    with pytest.raises(TypeError):
        v.set_dock_size_provider(None)
    one_pass(v, lambda v: workspace(v, [("Files", lambda h: o.DockLocation.docked(o.Dock.Left), "files")]))
    assert "files" in asked


def test_a_panel_id_that_is_no_utf8_fails_before_the_provider():
    v = o.View()
    asked = []
    v.set_dock_size_provider(lambda pid: asked.append(pid) or 0)
    v.begin()
    with pytest.raises(UnicodeDecodeError):
        v.document_view("ws", lambda v: (v.document(lambda v: None),
                                         v.dockpanel("P", o.DockLocation.docked(o.Dock.Left), lambda v: None,
                                                     key=b"\xff")))
    v.button("next", key="next")
    v.end()
    assert asked == []
    assert v.to_html_fragment().endswith('<button data-orv-name="next" class="tvr-btn" type="button">next</button>')
