"""Document as a headless driver: an empty document, a loaded one mutated by
id, dispatch through the built-in controls, the caret and dock queries, and
the binding's parameters, docstrings and bad input."""

import gc
import math
import weakref

import pytest

import _orvaneui as o

STYLED_PAGE = ("<style>body{margin:0} #c{width:20px;height:20px;margin:0;display:block}"
               " #b{width:100px;height:50px;background:red}</style>"
               "<input type=checkbox id=c><div id=b class='x y' title=t></div>")


def event(kind, x=0, y=0):
    e = o.Event()
    e.type = kind
    e.pos.x, e.pos.y = x, y
    return e


def click(document, x, y):
    for kind in (o.EventType.MouseMove, o.EventType.MouseDown, o.EventType.MouseUp):
        document.dispatch(event(kind, x, y))


def loaded(html='<div id="a"></div>'):
    d = o.Document()
    d.set_html(html)
    return d


def own_doc(member):
    """The docstring without pybind11's signature line; None when there is none."""
    parts = member.__doc__.split("\n\n", 1)
    return parts[1].rstrip("\n") if len(parts) == 2 else None


def test_empty_document_answers_nothing():
    d = o.Document()
    hovered = d.hovered_info()
    assert hovered.valid is False
    assert (hovered.bounds.x, hovered.bounds.y, hovered.bounds.w, hovered.bounds.h) == (0, 0, 0, 0)
    assert d.hovered_info_chain() == [] and d.take_dirty_rects() == [] and d.dock_overrides() == []
    assert repr(d.caret_rect()) == "Rect(x=0, y=0, w=0, h=0)"
    assert (d.text_input_active(), d.text_editing_active(), d.has_active_animations()) == (False, False, False)
    handle = d.weak_handle_for_id("x")
    assert isinstance(handle, o.DomHandle) and not handle
    assert d.weak_handle_valid(handle) is False
    assert d.set_attribute_by_id("x", "", "v") is False
    assert d.remove_attribute_by_id("x", "a") is False
    assert d.set_text_by_id("x", "t") is False
    d.take_paint_dirty()
    assert d.take_paint_dirty() is False and d.take_dock_structure_changed() is False
    assert d.dock_layout().present is False
    assert d.hovered_cursor() == 0 and d.tick_caret_blink() is False
    d.reset_dock_state()
    d.clear_scripts()


@pytest.mark.parametrize("call, expected", [
    (lambda d: d.set_attribute_by_id("a", "", "v"), False),
    (lambda d: d.set_attribute_by_id("zz", "title", "v"), False),
    (lambda d: d.set_attribute_by_id("a", "title", "v"), True),
    (lambda d: d.remove_attribute_by_id("a", ""), False),
    (lambda d: d.remove_attribute_by_id("zz", "title"), False),
    (lambda d: d.set_text_by_id("zz", "t"), False),
    (lambda d: d.set_text_by_id("a", "t"), True),
    (lambda d: d.set_text_by_id(b"a", bytearray(b"t")), True),  # bytes pass unchanged
])
def test_mutations_by_id(call, expected):
    assert call(loaded()) is expected


def test_text_by_id_refuses_an_element_with_element_children():
    d = loaded('<div id="p"><span>x</span></div>')
    assert d.set_text_by_id("p", "t") is False


def test_weak_handles_follow_the_content():
    d = loaded()
    handle = d.weak_handle_for_id("a")
    assert handle and d.weak_handle_valid(handle) is True
    assert d.weak_handle_valid(handle=handle) is True
    d.set_html("<p></p>")
    assert d.weak_handle_valid(handle) is False
    assert o.Document().weak_handle_valid(loaded().weak_handle_for_id("a")) is False  # another document's


def test_takes_consume_what_they_report():
    d = loaded('<div id="a">x</div>')
    d.layout(800, 600)
    assert d.take_paint_dirty() is True and d.take_paint_dirty() is False
    assert d.set_text_by_id("a", "changed")
    rects = d.take_dirty_rects()
    assert rects and all(isinstance(r, o.Rect) for r in rects)
    assert d.take_dirty_rects() == []


def test_layout_parameters_and_content_size():
    d = loaded('<style>body{margin:0} #a{width:1200px;height:900px}</style><div id="a"></div>')
    d.layout(width=800)
    size = d.content_size()
    assert isinstance(size, o.Size) and (size.width, size.height) == (800, 900)
    d.layout(height=300, width=2000)
    assert (d.content_size().width, d.content_size().height) == (2000, 900)
    with pytest.raises(TypeError):
        d.layout(800.5)
    with pytest.raises(TypeError):
        d.layout(2**31)
    # The largest viewport and page lengths past any screen lay out inside
    # the layout's range (the sanitizer build stops on a float cast that
    # does not fit).
    d.set_html('<div id="a" style="width:1e308px;height:1e308px"></div>')
    d.layout(2**31 - 1, 2**31 - 1)
    assert d.content_size().width <= 2**24 and d.content_size().height <= 2**24


def test_user_stylesheet_and_a_base_that_does_not_convert():
    d = loaded('<style>body{margin:0}</style><div id="a"></div>')
    d.set_user_stylesheet("#a{height:700px}")
    d.layout(100, 100)
    assert d.content_size().height == 700
    for base in (5, 1.5, ["x"]):
        with pytest.raises(RuntimeError) as info:
            d.set_user_stylesheet("#a{height:1500px}", base)
        assert str(info.value).startswith("Unable to cast Python instance of type ")
    d.layout(100, 100)
    assert d.content_size().height == 700  # unchanged
    for base in ("frameworks/css/", b"raw/", bytearray(b"x/"), None):
        d.set_user_stylesheet(css="#a{height:300px}", base_url=base)
    d.reload_stylesheets()
    d.layout(100, 100)
    assert d.content_size().height == 300


@pytest.mark.parametrize("given, stored", [
    (-1, 0.0), (float("inf"), 0.0), (float("-inf"), 0.0), (float("nan"), 0.0), (530, 530.0), (12.5, 12.5),
])
def test_caret_blink_interval(given, stored):
    d = o.Document()
    d.set_caret_blink_interval(given)
    read = d.caret_blink_interval()
    assert type(read) is float and read == stored and not math.isnan(read)


def test_caret_blink_interval_by_keyword_and_refused_text():
    d = o.Document()
    d.set_caret_blink_interval(milliseconds=250)
    assert d.caret_blink_interval() == 250.0
    with pytest.raises(TypeError):
        d.set_caret_blink_interval("530")


def test_dispatch_returns_a_snapshot():
    d = loaded(STYLED_PAGE)
    d.layout(800, 600)
    e = o.Event()
    quiet = d.dispatch(e)
    assert isinstance(quiet, o.DispatchResult)
    assert (quiet.redraw_requested, quiet.invalidate_view, quiet.event_consumed) == (False, False, False)
    e.type, e.pos.x, e.pos.y = o.EventType.MouseMove, 10, 40
    moved = d.dispatch(event=e)
    assert moved.redraw_requested is True and quiet.redraw_requested is False
    e.type = getattr(o.EventType, "None")
    assert moved.redraw_requested is True  # the event changed, the result did not
    with pytest.raises(RuntimeError) as info:
        d.dispatch(None)
    assert str(info.value) == ""


def test_a_click_moves_the_hover_chain():
    d = loaded(STYLED_PAGE)
    d.layout(800, 600)
    click(d, 10, 40)
    chain = d.hovered_info_chain()
    assert [h.elem_id for h in chain][:1] == ["b"] and all(isinstance(h, o.HoverInfo) for h in chain)
    deepest = chain[0]
    assert (deepest.valid, deepest.tag, deepest.classes) == (True, "div", ["x", "y"])
    assert deepest.attrs == [("id", "b"), ("class", "x y"), ("title", "t")]
    assert repr(deepest.bounds) == "Rect(x=0, y=20, w=100, h=50)"
    assert d.hovered_info().elem_id == "b"
    click(d, 5, 5)
    assert d.hovered_info_chain()[0].elem_id == "c"
    assert chain[0].elem_id == "b"  # the earlier list holds snapshots


def test_cursor_and_animations_of_a_loaded_page():
    d = loaded("<style>body{margin:0} @keyframes k{from{opacity:0}to{opacity:1}}"
               " #a{width:50px;height:50px;cursor:pointer;animation:k 1s infinite}</style><div id=a></div>")
    d.layout(800, 600)
    assert d.has_active_animations() is True
    assert d.hovered_cursor() == 0
    d.dispatch(event(o.EventType.MouseMove, 5, 5))
    assert d.hovered_cursor() == 1  # pointer


def checked(document):
    return ("checked", "checked") in document.hovered_info().attrs


def test_scripts_switch_the_built_in_controls():
    d = loaded(STYLED_PAGE)
    d.layout(800, 600)
    click(d, 5, 5)
    assert not checked(d)  # no controls attached
    d.attach_script(o.DocumentScript.UiControls)
    click(d, 5, 5)
    assert checked(d)
    d.detach_script(o.DocumentScript.UiControls)
    click(d, 5, 5)
    assert checked(d)
    d.attach_script(o.DocumentScript.UiControls)
    click(d, 5, 5)
    assert not checked(d)
    d.clear_scripts()
    click(d, 5, 5)
    assert not checked(d)


def test_text_input_follows_focus():
    d = loaded("<style>body{margin:0} input{display:block;width:200px;height:30px}</style>"
               "<input id=t value=hello><input id=off disabled value=z><div id=a>x</div>")
    d.attach_script(o.DocumentScript.UiControls)
    d.layout(800, 600)
    click(d, 10, 10)
    assert (d.text_input_active(), d.text_editing_active()) == (True, True)
    caret = d.caret_rect()
    assert isinstance(caret, o.Rect)  # from the cached text layout only: none without a painter
    click(d, 10, 40)  # the disabled field takes focus but wants no text input
    assert (d.text_input_active(), d.text_editing_active()) == (False, True)
    click(d, 10, 200)
    assert (d.text_input_active(), d.text_editing_active()) == (False, False)


# Members registered without parameter names: positional only.
POSITIONAL_ONLY = [
    ("set_html", ("<p></p>",), "html"),
    ("set_attribute_by_id", ("a", "title", "v"), "id"),
    ("remove_attribute_by_id", ("a", "title"), "name"),
    ("set_text_by_id", ("a", "t"), "text"),
    ("attach_script", (o.DocumentScript.UiControls,), "script"),
    ("detach_script", (o.DocumentScript.UiControls,), "script"),
]


@pytest.mark.parametrize("name, arguments, keyword", POSITIONAL_ONLY)
def test_unnamed_parameters_are_positional_only(name, arguments, keyword):
    d = loaded()
    getattr(d, name)(*arguments)
    for word in (keyword, "arg%d" % (len(arguments) - 1)):
        with pytest.raises(TypeError, match="incompatible function arguments"):
            getattr(d, name)(*arguments[:-1], **{word: arguments[-1]})


@pytest.mark.parametrize("call", [
    lambda d: d.set_html(html="x"),
    lambda d: d.set_html(5),
    lambda d: d.set_html(),
    lambda d: d.set_attribute_by_id("a", 1, "v"),
    lambda d: d.set_text_by_id("a"),
    lambda d: d.attach_script(0),  # an enum takes only its members
    lambda d: d.attach_script(o.Dock.Left),
    lambda d: d.weak_handle_valid(o.Rect()),
    lambda d: d.weak_handle_for_id(ident="a"),
    lambda d: d.dispatch(o.Point()),
    lambda d: d.set_user_stylesheet("p{}", base="x"),
    lambda d: d.set_user_stylesheet(5),
    lambda d: d.hovered_info(1),
])
def test_mismatches_raise_before_anything_runs(call):
    d = loaded()
    d.layout(800, 600)
    d.take_paint_dirty()
    with pytest.raises(TypeError, match="incompatible function arguments"):
        call(d)
    assert d.take_paint_dirty() is False and d.weak_handle_valid(d.weak_handle_for_id("a"))


DOCSTRINGS = {
    "set_user_stylesheet": "Install the user stylesheet. base_url (optional) is the sheet's own location so its "
                           "relative url()s resolve like a <link>ed sheet's.",
    "dispatch": "Dispatch an event directly to this document and return a DispatchResult snapshot.",
    "hovered_info": "Return a HoverInfo snapshot for the deepest hovered element.",
    "hovered_info_chain": "Return HoverInfo snapshots from deepest hovered element toward the root.",
    "weak_handle_for_id": "Return an opaque weak handle for an element id. Invalid handles are empty and safe to "
                          "pass back to weak_handle_valid().",
    "weak_handle_valid": "Return whether a DomHandle still resolves inside this document.",
    "hovered_cursor": "Cursor the OS should display under the hovered element (0=default 1=pointer 2=text "
                      "3=crosshair 4=move 5=not-allowed 6=ew-resize 7=ns-resize 8=nwse-resize).",
    "text_input_active": "True while an editable text control is focused; the host should enable platform text "
                         "input / IME while this holds (see docs/IME_ARCHITECTURE.md).",
    "caret_rect": "Caret rectangle of the focused text control in document CSS points, for IME candidate-window "
                  "placement (w<=0 when no text control is focused).",
    "set_caret_blink_interval": "Set the caret visibility half-cycle in milliseconds; zero keeps the caret "
                                "continuously visible.",
    "tick_caret_blink": "Advance caret timing for a custom/headless Document driver. App hosts do this "
                        "automatically.",
    "text_editing_active": "True while a text control has keyboard focus \u2014 app-level keyboard shortcuts "
                           "should stand down.",
    "dock_layout": "Snapshot of the CURRENT dock arrangement, read live from the DOM. Opaque: pass it back via "
                   "View.set_dock_layout_provider so rebuilds replay the user's arrangement (tearoffs, splits) "
                   "instead of the declared seed.",
    "dock_overrides": "Runtime placement overrides recorded by dock gestures, as a list of (panel_id, "
                      "DockPlacement) pairs. Feed them back via View.set_dock_placement_provider.",
    "take_dock_structure_changed": "True once (consumes the flag) after a dock gesture restructured the DOM. Apps "
                                   "driving their own rebuild loop should rebuild the whole view when this fires.",
    "reset_dock_state": "Forget all runtime dock overrides and remembered active tabs (Reset Workspace). Rebuild "
                        "once WITHOUT wiring the dock providers so the declared seed layout wins.",
}

MEMBERS = ["__init__", "set_html", "set_user_stylesheet", "reload_stylesheets", "layout", "content_size",
           "set_attribute_by_id", "remove_attribute_by_id", "set_text_by_id", "take_dirty_rects", "take_paint_dirty",
           "has_active_animations", "attach_script", "detach_script", "clear_scripts", "dispatch", "hovered_info",
           "hovered_info_chain", "weak_handle_for_id", "weak_handle_valid", "hovered_cursor", "text_input_active",
           "caret_rect", "set_caret_blink_interval", "caret_blink_interval", "tick_caret_blink",
           "text_editing_active", "dock_layout", "dock_overrides", "take_dock_structure_changed",
           "reset_dock_state"]


def test_members_in_order_with_their_docstrings():
    assert [k for k in vars(o.Document) if k in MEMBERS or not k.startswith("_")] == MEMBERS
    assert {name: own_doc(getattr(o.Document, name)) for name in MEMBERS if name != "__init__"} == \
        {name: DOCSTRINGS.get(name) for name in MEMBERS if name != "__init__"}
    assert o.Document.__doc__ is None
    assert "\u2014" in o.Document.text_editing_active.__doc__  # the em dash itself, as UTF-8 source


@pytest.mark.parametrize("signature", [
    "set_html(self: _orvaneui.Document, arg0: str) -> None",
    "set_user_stylesheet(self: _orvaneui.Document, css: str, base_url: object = None) -> None",
    "layout(self: _orvaneui.Document, width: typing.SupportsInt | typing.SupportsIndex, "
    "height: typing.SupportsInt | typing.SupportsIndex = 0) -> None",
    "dispatch(self: _orvaneui.Document, event: _orvaneui.Event) -> _orvaneui.DispatchResult",
    "set_caret_blink_interval(self: _orvaneui.Document, milliseconds: typing.SupportsFloat | "
    "typing.SupportsIndex) -> None",
])
def test_signatures(signature):
    name = signature.split("(", 1)[0]
    assert getattr(o.Document, name).__doc__.split("\n", 1)[0] == signature


def test_document_has_no_copy_repr_or_new_attributes():
    d = o.Document()
    assert "Document object at 0x" in repr(d)
    with pytest.raises(AttributeError):
        d.extra = 1
    for name in ("__copy__", "__deepcopy__", "__getstate__"):
        assert name not in vars(o.Document)
    alive = weakref.ref(d)
    del d
    gc.collect()
    assert alive() is None  # owned and destroyed with its object


def test_app_document_keeps_its_app():
    app = o.App()
    d = app.document()
    del app
    gc.collect()
    d.set_html('<div id="a"></div>')
    assert d.weak_handle_valid(d.weak_handle_for_id("a"))
