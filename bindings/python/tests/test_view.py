"""View from Python: construction, the pass, personality and diagnostics,
the content widgets and their identities (fixed call sites, keys), the
typed lookups and the keep-alive ties of the lists."""

import gc
import re
import sys

import pytest

import _orvaneui as o

FNV_PRIME = 0x100000001B3


def mixed_position(identity, position):
    """An id with the 1-based sibling position mixed in, as the builder does
    for a sibling whose id repeats an earlier one's."""
    for i in range(8):
        identity = ((identity ^ ((position >> (8 * i)) & 0xFF)) * FNV_PRIME) & (2**64 - 1)
    return identity


def one_pass(view, build, patches=None):
    view.begin(patches)
    try:
        return build(view)
    finally:
        view.end()


# --- the class, the pass, personality and diagnostics ---------------------------


def test_construction_and_theme():
    plain = o.View(o.ViewTheme.Plain)
    one_pass(plain, lambda v: v.button("Go", key="go"))
    tavrin = o.View()
    one_pass(tavrin, lambda v: v.button("Go", key="go"))
    assert plain.to_html_fragment() != tavrin.to_html_fragment()
    assert tavrin.to_html_fragment() == one_pass(o.View(theme=o.ViewTheme.Tavrin),
                                                 lambda v: (v.button("Go", key="go"), v)[1]).to_html_fragment()
    for bad in ((2,), ("Tavrin",), (o.ViewTheme.Plain, 1)):
        with pytest.raises(TypeError):
            o.View(*bad)
    later = o.View(o.ViewTheme.Plain)
    later.set_theme(o.ViewTheme.Tavrin)
    one_pass(later, lambda v: v.button("Go", key="go"))
    assert later.to_html_fragment() == tavrin.to_html_fragment()
    with pytest.raises(TypeError):
        later.set_theme(theme=o.ViewTheme.Plain)
    with pytest.raises(TypeError):
        later.set_theme(2)


def test_selector_returns_the_same_object_and_reports_bad_names():
    v = o.View()
    assert v.selector("accent", "blue") is v
    assert v.selector("", "x") is v
    assert v.diagnostics() == ["Invalid selector name: "]
    assert 'data-tvr-accent="blue"' in v.to_html_document()
    with pytest.raises(TypeError):
        v.selector(name="accent", value="red")


def test_diagnostics_are_a_new_list_and_clear_keeps_them():
    v = o.View()
    v.selector("", "x")
    first = v.diagnostics()
    first.append("mine")
    assert v.diagnostics() == ["Invalid selector name: "]
    one_pass(v, lambda v: v.button("x", key="b"))
    v.clear()
    assert v.to_html_fragment() == ""
    assert v.diagnostics() == ["Invalid selector name: "]
    v.clear_diagnostics()
    assert v.diagnostics() == []


def test_framework_version():
    v = o.View()
    assert v.framework_version() == ""
    v.set_framework_version("0.6.2")
    assert v.framework_version() == "0.6.2"
    assert 'data-orv-framework-version="0.6.2"' in v.to_html_document()
    v.set_framework_version(version=b"")
    assert v.framework_version() == ""
    # Text entering a View is made valid UTF-8.
    v.set_framework_version(b"\xff")
    assert v.framework_version() == "\ufffd"


def test_passes_record_into_the_outer_queue_only():
    q, q2, v = o.RemotePatchQueue(), o.RemotePatchQueue(), o.View()
    v.begin(q)
    v.begin(q2)
    v.button("x", key="b")
    v.end()
    v.end()
    assert q2.empty() and not q.empty()
    assert "b" in v.to_html_fragment()
    silent = o.View()
    one_pass(silent, lambda v: v.button("x", key="b"))
    assert silent.to_html_fragment() == v.to_html_fragment()
    with pytest.raises(TypeError):
        v.begin(q, q2)


# --- content widgets --------------------------------------------------------------


def test_heading_levels_are_clamped():
    v = o.View(o.ViewTheme.Plain)
    one_pass(v, lambda v: (v.heading(0, "low"), v.heading(9, "high"), v.heading(3, "mid", "big", "h")))
    html = v.to_html_fragment()
    assert re.search(r"<h1[^>]*>low</h1>", html)
    assert re.search(r"<h6[^>]*>high</h6>", html)
    assert re.search(r'<h3[^>]*class="big"[^>]*>mid</h3>', html)


# (call, expected WidgetKind) for every content widget, each with a key.
CONTENT = [
    (lambda v: v.heading(2, "Title", key="w"), o.WidgetKind.Heading),
    (lambda v: v.paragraph("text", key="w"), o.WidgetKind.Container),
    (lambda v: v.text("bare", key="w"), o.WidgetKind.Text),
    (lambda v: v.html("<b>raw</b>", key="w"), o.WidgetKind.RawHtml),
    (lambda v: v.button("Go", primary=True, key="w"), o.WidgetKind.Button),
    (lambda v: v.checkbox("Check", True, key="w"), o.WidgetKind.Checkbox),
    (lambda v: v.toggle("On", False, key="w"), o.WidgetKind.Checkbox),
    (lambda v: v.combo("Angle", 1.5, 0.5, "w", True), o.WidgetKind.Container),
    (lambda v: v.colorfield("Tint", "#ff0000", key="w"), o.WidgetKind.Container),
    (lambda v: v.input("Name", "abc", "email", key="w"), o.WidgetKind.TextInput),
    (lambda v: v.password("Secret", "pw", key="w"), o.WidgetKind.TextInput),
    (lambda v: v.textarea("Notes", "n", rows=5, key="w"), o.WidgetKind.TextArea),
    (lambda v: v.dropdown("Pick", ["a", "b"], "b", key="w"), o.WidgetKind.Dropdown),
    (lambda v: v.button_group("Mode", ("x", "y"), "y", key="w"), o.WidgetKind.ButtonGroup),
    (lambda v: v.virtual_string_list("w", ["a", "b"]), o.WidgetKind.VirtualList),
    (lambda v: v.slider("Vol", 0.25, -1.0, 1.0, key="w"), o.WidgetKind.Slider),
    (lambda v: v.knob("Pan", 0.0, -1.0, 1.0, True, key="w"), o.WidgetKind.Knob),
    (lambda v: v.color_field("Tint", "#00ff00", ["#000", "#fff"], key="w"), o.WidgetKind.Container),
]


@pytest.mark.parametrize("declare,kind", CONTENT)
def test_content_widgets_return_named_refs(declare, kind):
    v = o.View()
    ref = one_pass(v, declare)
    assert isinstance(ref, o.WidgetRef) and ref and ref.name() == "w"
    assert v.find_widget("w").id() == ref.id() != 0
    assert v.dock_panel_at("w").validity in (o.ComponentValidity.Valid, o.ComponentValidity.WrongType)
    assert v.diagnostics() in ([], ['component<T>("w"): widget exists but is not of the requested type'])
    if kind not in (o.WidgetKind.Text, o.WidgetKind.RawHtml):
        assert 'data-orv-name="w"' in v.to_html_fragment()
    del v
    gc.collect()
    assert not ref and ref.text_value() == ""


def test_widget_arguments_reach_the_markup():
    v = o.View(o.ViewTheme.Plain)
    one_pass(v, lambda v: (
        v.input("Name", "abc", key="name"),
        v.password("Secret", "pw", key="pw"),
        v.textarea("Notes", rows=7, key="notes"),
        v.dropdown("Pick", ["one", "two"], "two", key="pick"),
        v.checkbox("Check", True, key="cb"),
        v.slider("Vol", 0.25, max=2.0, key="vol"),
        v.html("<b id=raw>raw</b>"),
    ))
    html = v.to_html_fragment()
    for needle in ('type="text"', 'value="abc"', 'type="password"', 'rows="7"', "<b id=raw>raw</b>",
                   'value="0.25"', 'max="2"'):
        assert needle in html, needle
    assert v.checkbox_at("cb").checked
    assert v.dropdown_at("pick").selected == "two"


def test_bytes_arguments_and_required_bools():
    v = o.View()
    ref = one_pass(v, lambda v: v.button(b"bytes", key=bytearray(b"k")))
    assert ref.name() == "k"
    for call in (lambda: v.checkbox("x"), lambda: v.toggle("x"), lambda: v.button("x", nope=1), lambda: v.heading("1", "x"), lambda: v.dropdown("x", "ab", 1)):
        with pytest.raises(TypeError):
            call()


def test_combo_takes_key_before_linear():
    v = o.View()
    ref = one_pass(v, lambda v: v.combo("Angle", 90.0, 1.0, "angle", True))
    assert ref.name() == "angle"
    with pytest.raises(TypeError):
        v.combo("Angle", 90.0, 1.0, True, "angle")


# --- identities -----------------------------------------------------------------


def test_keyed_identities():
    v = o.View()
    v.begin(None)
    a = v.button("x", key="a")
    v.end()
    assert a.id() == 2989021131375054545
    v2 = o.View()
    first, second = one_pass(v2, lambda v: (v.button("x", key="row"), v.button("x", key="row")))
    assert (first.id(), second.id()) == (15426596674923790742, 5492453171981646868)
    assert v2.diagnostics() == ["Duplicate widget id: row"]


def test_an_underscore_key_gives_identity_without_a_name():
    v = o.View()
    ref = one_pass(v, lambda v: v.button("x", key="__row"))
    assert ref and ref.name() == ""
    assert not v.find_widget("__row")
    assert v.button_at("__row").validity == o.ComponentValidity.NotPresent
    assert v.diagnostics() == []


def test_keyless_identities_follow_method_parent_and_position():
    v = o.View()

    def build(v):
        a, b = v.button("A"), v.checkbox("B", False)
        loop = [v.button(str(i)) for i in range(2)]
        inner = []
        v.container(key="box", build=lambda v: inner.append(v.button("A")))
        return a, b, loop, inner[0]

    a, b, loop, inner = one_pass(v, build)
    assert a.id() != b.id()
    assert loop[0].id() == mixed_position(a.id(), 3)  # the same call site as "A", three siblings on
    assert loop[1].id() == mixed_position(a.id(), 4)
    assert inner.id() not in (a.id(), loop[0].id())
    again = one_pass(v, build)
    assert [r.id() for r in again[:2]] == [a.id(), b.id()]


def test_two_keyless_buttons_in_a_loop():
    v = o.View()
    first, second = one_pass(v, lambda v: [v.button("row") for _ in range(2)])
    assert second.id() == mixed_position(first.id(), 2)
    assert v.diagnostics() == []


def test_keyless_heading_keeps_its_node_across_passes():
    v, q = o.View(), o.RemotePatchQueue()
    first = one_pass(v, lambda v: v.heading(1, "Title"), q)
    q.clear()
    second = one_pass(v, lambda v: v.heading(1, "Title"), q)
    assert second.id() == first.id() and q.empty()
    one_pass(v, lambda v: v.heading(1, "Changed"), q)
    assert [p.op for p in q.patches()] == [o.RemotePatchOp.SetText]


def test_keyless_siblings_stay_apart_through_their_refs():
    q, v = o.RemotePatchQueue(), o.View()
    first, second = one_pass(v, lambda v: [v.button("same") for _ in range(2)], q)
    q.clear()
    second.text("changed")
    html = v.to_html_fragment()
    assert html.count(">same<") == 1 and html.count(">changed<") == 1
    assert html.index(">same<") < html.index(">changed<")
    assert first.text_value() == "same"
    ids = {p.id for p in q.patches()}
    assert ids == {"orv-%016x" % second.id()}
    assert [(p.op, p.value) for p in q.patches()] == [(o.RemotePatchOp.SetText, "changed")]


def test_keyless_siblings_stay_apart_in_the_served_document():
    v = o.View(o.ViewTheme.Plain)
    first, second = one_pass(v, lambda v: [v.button("same") for _ in range(2)])
    second.text("changed")
    body = v.to_html_document().split('<main id="orv-root" class="orv-root">')[1]
    assert body.startswith('<button type="button">same</button><button type="button">changed</button></main>')
    second.text("again")
    assert first.text_value() == "same" and second.text_value() == "again"


# --- typed lookups --------------------------------------------------------------


def test_typed_lookups():
    v = o.View()
    one_pass(v, lambda v: (v.password("Secret", key="pw"), v.input("Name", key="name"),
                           v.textarea("Notes", key="notes"), v.color_field("Tint", key="tint"),
                           v.colorfield("Chip", key="chip")))
    valid, wrong, absent = (o.ComponentValidity.Valid, o.ComponentValidity.WrongType,
                            o.ComponentValidity.NotPresent)
    assert v.text_field_at("pw").validity == valid
    assert v.text_field_at("name").validity == valid
    assert v.diagnostics() == []
    assert v.text_field_at("notes").validity == wrong
    assert v.diagnostics() == ['component<T>("notes"): widget exists but is not of the requested type']
    assert v.text_field_at("nobody").validity == absent
    assert len(v.diagnostics()) == 1
    assert v.color_field_at("tint").validity == valid
    assert v.color_field_at("pw").validity == valid  # a TextInput counts
    assert isinstance(v.foldout_at("x"), o.Foldout) and isinstance(v.button_at("x"), o.Button)
    with pytest.raises(TypeError):
        v.button_at()


# --- keep-alive ties and the View object ------------------------------------------


def test_lists_keep_their_objects_alive_once():
    v = o.View()
    provider = o.VirtualListProvider().on_item_count(lambda: 3).on_item_text(str)
    selection, checked = o.IndexSelection(), o.IndexSelection()

    def build(v):
        v.virtual_list("k", provider)
        v.virtual_string_list("s", ["a", "b"], 0, selection, checked)
        v.virtual_string_list("t", ["a"], selection=None, checked=checked)

    one_pass(v, build)
    counts = [sys.getrefcount(x) for x in (provider, selection, checked)]
    for _ in range(1000):
        one_pass(v, build)
    assert [sys.getrefcount(x) for x in (provider, selection, checked)] == counts
    del v
    gc.collect()
    assert [sys.getrefcount(x) for x in (provider, selection, checked)] == [c - 1 for c in counts]


def test_lists_keep_a_provider_given_inline():
    v = o.View()
    box = []
    import weakref

    def build(v):
        p = o.VirtualListProvider().on_item_count(lambda: 1).on_item_text(lambda i: "row")
        box.append(weakref.ref(p))
        v.virtual_list("k", p)

    one_pass(v, build)
    gc.collect()
    assert box[0]() is not None
    del v
    gc.collect()
    assert box[0]() is None


def test_none_provider():
    v = o.View()
    for call in (lambda: v.virtual_list("k", None), lambda: v.virtual_tree("k", None)):
        with pytest.raises(RuntimeError, match="^$"):
            call()
    assert v.to_html_fragment() == ""


def test_string_list_row_size_and_selection():
    v = o.View()
    items = ["r%d" % i for i in range(5)]
    one_pass(v, lambda v: v.virtual_string_list("k", items, item_size=0))
    assert 'data-item-size="24"' in v.to_html_fragment() or "24" in v.to_html_fragment()
    sel = o.IndexSelection()
    sel.apply(1, o.SelectMod.Replace)
    one_pass(v, lambda v: v.virtual_string_list("k", items, 0, sel))
    assert v.to_html_fragment().count('aria-selected="true"') == 1


# --- the stubs --------------------------------------------------------------------


def runtime_signatures(method):
    """Each overload's parameter names after self, as pybind11 reports them."""
    doc = method.__doc__
    lines = [line for line in doc.splitlines() if re.match(r"(\d+\. )?%s\(self" % method.__name__, line)]
    return [re.findall(r"(?:\(|, )(\w+):", line)[1:] for line in lines]


def test_view_stub_signatures_match_the_module():
    import ast
    import os
    with open(os.path.join(os.path.dirname(o.__file__), "_orvaneui.pyi"), encoding="utf-8") as f:
        tree = ast.parse(f.read())
    (view,) = [n for n in tree.body if isinstance(n, ast.ClassDef) and n.name == "View"]
    stubbed = {}
    for node in view.body:
        if isinstance(node, ast.FunctionDef) and node.name != "__init__":
            positional = ["arg%d" % i for i in range(len(node.args.posonlyargs) - 1)]
            named = [a.arg for a in node.args.args]
            names = positional if node.args.posonlyargs else named[1:]
            stubbed.setdefault(node.name, []).append(names)
            doc = ast.get_docstring(node, clean=False)
            runtime_doc = getattr(o.View, node.name).__doc__.splitlines()
            assert (doc is None and len(runtime_doc) <= 1 + 3 * (len(stubbed[node.name]) > 1)) or \
                doc in runtime_doc, node.name
    assert set(stubbed) == {n for n in vars(o.View) if not n.startswith("_")}
    for name, overloads in stubbed.items():
        assert runtime_signatures(getattr(o.View, name)) == overloads, name
