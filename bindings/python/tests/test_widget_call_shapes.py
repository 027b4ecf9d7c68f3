"""The View's widget calls made in every shape a caller may write them: by
position, by keyword, with defaults, with values that need converting and
with wrong ones. A View's own widget calls answer exactly as the same calls
on a subclass of View do (which pybind11's dispatch always takes): the same
markup, WidgetRefs and errors. And the WidgetRef objects the calls return
stay as their holders left them, whatever later calls return."""

import gc
import re
import sys
import weakref

import pytest

import _orvaneui as o


class SubView(o.View):
    pass


KEY = {"key": "w"}
NAME_KEY = {"".join(["k", "ey"]): "w"}  # a keyword name made at run time, not interned

# (name, the call on a View); each either builds a widget named "w" or raises.
SHAPES = [
    ("heading", lambda v: v.heading(2, "Title", key="w")),
    ("heading_positional", lambda v: v.heading(3, "Title", "big", "w")),
    ("heading_keywords", lambda v: v.heading(text="T", level=1, key="w", classes="c")),
    ("heading_level_bool", lambda v: v.heading(True, "T", key="w")),
    ("heading_level_float", lambda v: v.heading(2.0, "T", key="w")),
    ("heading_level_huge", lambda v: v.heading(2 ** 40, "T", key="w")),
    ("paragraph", lambda v: v.paragraph("text", key="w")),
    ("paragraph_bytes", lambda v: v.paragraph(b"by\xfftes", bytearray(b"c"), b"w")),
    ("paragraph_keyword_unpacked", lambda v: v.paragraph("text", **NAME_KEY)),
    ("paragraph_no_text", lambda v: v.paragraph(key="w")),
    ("paragraph_none", lambda v: v.paragraph(None, key="w")),
    ("paragraph_int", lambda v: v.paragraph(5, key="w")),
    ("paragraph_surrogate", lambda v: v.paragraph("a\ud800", key="w")),
    ("paragraph_twice", lambda v: v.paragraph("a", text="b")),
    ("paragraph_unknown_keyword", lambda v: v.paragraph("a", colour="red")),
    ("paragraph_too_many", lambda v: v.paragraph("a", "b", "w", "extra")),
    ("text", lambda v: v.text("bare", key="w")),
    ("html", lambda v: v.html("<b>raw</b>", "w")),
    ("button", lambda v: v.button("Go", key="w")),
    ("button_primary", lambda v: v.button("Go", True, "w")),
    ("button_primary_int", lambda v: v.button("Go", 1, key="w")),
    ("button_primary_none", lambda v: v.button("Go", None, key="w")),
    ("checkbox", lambda v: v.checkbox("Check", True, key="w")),
    ("checkbox_missing", lambda v: v.checkbox("Check", key="w")),
    ("toggle", lambda v: v.toggle(label="On", on=False, key="w")),
    ("combo", lambda v: v.combo("Angle", 1.5, 0.5, "w", True)),
    ("combo_defaults", lambda v: v.combo("Angle", 2, key="w")),
    ("colorfield", lambda v: v.colorfield("Tint", "#ff0000", key="w")),
    ("input", lambda v: v.input("Name", "abc", "email", key="w")),
    ("password", lambda v: v.password("Secret", value="pw", key="w")),
    ("textarea", lambda v: v.textarea("Notes", "n", rows=5, key="w")),
    ("textarea_rows_float", lambda v: v.textarea("Notes", rows=5.0, key="w")),
    ("slider", lambda v: v.slider("Vol", 0.25, -1.0, 1.0, key="w")),
    ("slider_ints", lambda v: v.slider("Vol", 1, 0, 10, key="w")),
    ("slider_huge_int", lambda v: v.slider("Vol", 10 ** 400, key="w")),
    ("slider_str", lambda v: v.slider("Vol", "0.5", key="w")),
    ("slider_float_subclass", lambda v: v.slider("Vol", type("F", (float,), {})(0.5), key="w")),
    ("slider_bool", lambda v: v.slider("Vol", True, key="w")),
    ("knob", lambda v: v.knob("Pan", 0.0, -1.0, 1.0, True, key="w")),
    ("knob_keywords", lambda v: v.knob(value=0.5, label="Pan", bipolar=False, max=2.0, key="w")),
    ("string_list", lambda v: v.virtual_string_list("w", ["a", "b"], 30, o.IndexSelection(), None, "c")),
    ("string_list_keywords", lambda v: v.virtual_string_list(items=("a",), key="w", checked=o.IndexSelection())),
    ("string_list_selection_wrong", lambda v: v.virtual_string_list("w", ["a"], selection=5)),
    ("string_list_str", lambda v: v.virtual_string_list("w", "abc")),
]


def outcome(view_class, shape):
    """(markup, diagnostics, the ref's name and validity) after the call in
    a pass, or (type, message) of what it raised."""
    view = view_class()
    view.begin()
    try:
        ref = shape(view)
    except Exception as e:  # compared below, whatever it is
        view.end()
        return type(e), re.sub(r"<[\w.]+ object at 0x[0-9a-f]+>", "<object>", str(e))
    view.paragraph("after")
    view.end()
    return view.to_html_fragment(), view.diagnostics(), ref.name(), ref.valid(), ref.id()


@pytest.mark.parametrize("name, shape", SHAPES, ids=[s[0] for s in SHAPES])
def test_a_view_answers_every_call_shape_as_the_general_dispatch_does(name, shape):
    fast = outcome(o.View, shape)
    assert fast == outcome(SubView, shape)
    assert fast == outcome(o.View, shape)  # and again, with the objects reused


def test_unbound_calls_and_views_that_are_gone():
    for call in (lambda: o.View.paragraph(None, "x"), lambda: o.View.button("not a view", "x"),
                 lambda: o.View.slider(o.View(), "x", value=0.5, key="w")):
        try:
            call()
        except TypeError:
            pass
    kept = []
    app = o.App()
    app.set_view(lambda v: kept.append(v))
    del app
    gc.collect()
    with pytest.raises(RuntimeError, match="the View behind this object no longer exists"):
        kept[0].button("x", key="w")


def test_returned_refs_stay_as_their_holders_left_them():
    view = o.View()
    view.begin()
    held = [view.paragraph("p%d" % i, key="p%d" % i) for i in range(40)]
    weak = weakref.ref(view.button("b", key="b"))
    weakly_held = view.button("c", key="c")
    watcher = weakref.ref(weakly_held)
    for i in range(100):
        view.slider("s", 0.5, key="s%d" % i)  # refs dropped at once
    assert [r.name() for r in held] == ["p%d" % i for i in range(40)]
    assert weak() is None  # a ref dropped once stays dropped
    assert watcher() is weakly_held and weakly_held.name() == "c"
    renamed = view.checkbox("x", True, key="x").named("y")
    for i in range(20):
        view.text("t", key="t%d" % i)
    assert renamed.name() == "y"
    view.end()
    assert [sys.getrefcount(held[i]) for i in range(3)] == [2, 2, 2]  # the list's and the argument
    del view
    gc.collect()
    assert not held[0] and held[0].text_value() == ""
