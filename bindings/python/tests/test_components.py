"""ComponentValidity and the typed widget components that View's typed
lookups return: the common members, the members gated by validity, the
flags, Slider.value and ColorField.color. (Their callbacks' runs are in
widget_callbacks_test.cpp.)"""

import gc
import os
import subprocess
import sys
import weakref

import pytest

import _orvaneui as o

CLASSES = [o.Button, o.Checkbox, o.TextField, o.Dropdown, o.Slider, o.ColorField, o.DockPanel, o.Foldout]


@pytest.fixture
def view():
    """A View after one pass of: a button "go", a textarea "notes", a slider
    "vol", a checkbox "cb", a paragraph "box" (a Container), an input "name"
    and a dropdown "pick"."""
    v = o.View()
    v.begin()
    v.button("Go", key="go")
    v.textarea("Notes", key="notes")
    v.slider("Volume", 0.5, key="vol")
    v.checkbox("Check", False, key="cb")
    v.paragraph("box", key="box")
    v.input("Name", "abc", key="name")
    v.dropdown("Pick", ["one", "two"], "two", key="pick")
    v.end()
    return v


def test_validity_enum():
    assert int(o.ComponentValidity.NotPresent) == 2
    assert (o.ComponentValidity.Valid == 0) is False
    assert o.ComponentValidity(1) == o.ComponentValidity.WrongType
    assert list(o.ComponentValidity.__members__) == ["Valid", "WrongType", "NotPresent"]


@pytest.mark.parametrize("cls", CLASSES)
def test_a_constructed_handle(cls):
    h = cls()
    assert not h and not h.valid and not h.attached
    assert h.validity == o.ComponentValidity.NotPresent
    assert (h.id, h.visible, h.text, h.attr("x", "fb")) == ("", True, "", "fb")
    h.visible = False
    h.text = "t"
    h.set_attr("a", "b")
    assert (h.visible, h.text, h.attr("a")) == (True, "", "")
    with pytest.raises(AttributeError):
        h.valid = True


def test_a_constructed_handle_per_class():
    b = o.Button()
    assert (b.label, b.enabled) == ("", False)
    b.label, b.enabled = "x", True
    b.on_click(print)
    assert not o.Checkbox().checked and o.TextField().value == "" and o.Dropdown().selected == ""
    assert o.Slider().value() == 0.0 and o.Slider().value(3) == 3.0 and o.Slider().value(fallback=2.5) == 2.5
    assert o.ColorField().color == "" and o.DockPanel().active_tab == "" and o.Foldout().open is False


def test_kind(view):
    assert o.Button().kind == o.WidgetKind.Root
    assert view.checkbox_at("go").kind == o.WidgetKind.Button
    assert view.foldout_at("box").kind == o.WidgetKind.Container


def test_wrong_type_gates_the_class_members_only(view):
    c = view.checkbox_at("go")
    assert c.attached and not c and not c.valid
    assert c.validity == o.ComponentValidity.WrongType and c.id == "go"
    assert c.checked is False
    c.checked = True
    assert c.attr("aria-checked", "absent") == "absent"
    c.visible = False
    assert c.attr("hidden", "absent") == "" and view.button_at("go").visible is False
    c.text = "Stop"
    assert view.button_at("go").label == "Stop"
    c.visible = True
    assert view.button_at("go").attr("hidden", "absent") == "absent"


def test_lookups_and_their_diagnostics(view):
    t = view.text_field_at("notes")
    assert t.validity == o.ComponentValidity.WrongType and t.value == ""
    assert view.diagnostics() == ['component<T>("notes"): widget exists but is not of the requested type']
    missing = view.slider_at("nothing")
    assert missing.validity == o.ComponentValidity.NotPresent and missing.id == "nothing"
    assert not missing.attached and missing.value(4) == 4.0
    assert len(view.diagnostics()) == 1
    valid = [view.button_at("go"), view.checkbox_at("cb"), view.text_field_at("name"), view.dropdown_at("pick"),
             view.slider_at("vol"), view.color_field_at("box"), view.dock_panel_at("box"), view.foldout_at("box")]
    assert [type(h) for h in valid] == CLASSES
    assert all(h and h.validity == o.ComponentValidity.Valid for h in valid)
    assert len(view.diagnostics()) == 1


def test_class_members_on_valid_handles(view):
    b = view.button_at("go")
    assert (b.label, b.enabled, b.text) == ("Go", True, "Go")
    b.enabled = False
    assert b.attr("disabled", "absent") == "" and b.enabled is False
    b.enabled = 1  # bool properties convert
    assert b.attr("disabled", "absent") == "absent"
    with pytest.raises(TypeError):
        b.enabled = "yes"

    t = view.text_field_at("name")
    assert t.value == ""  # the outer node; its inner input carries the value
    t.value = "xyz"
    assert t.attr("value") == "xyz"
    d = view.dropdown_at("pick")
    assert d.selected == "two"
    d.selected = "one"
    assert d.attr("data-value") == "one"
    p = view.dock_panel_at("box")
    p.active_tab = "files"
    assert p.active_tab == "files" == p.attr("data-active-tab")


def set_or_remove(ref, name, value):
    """Sets the attribute, or removes it for None."""
    if value is None:
        ref.remove_attr(name)
    else:
        ref.attr(name, value)


@pytest.mark.parametrize("value, checked, open_", [
    ("true", True, True), ("TRUE", False, True), ("1", False, True),
    ("false", False, False), ("", False, True), (None, False, True),
])
def test_text_flags(value, checked, open_):
    v = o.View()
    v.begin()
    cb = v.checkbox("Check", True, key="cb")
    box = v.paragraph("box", key="box")
    v.end()
    set_or_remove(cb, "aria-checked", value)
    set_or_remove(box, "aria-expanded", value)
    assert v.checkbox_at("cb").checked is checked
    assert v.foldout_at("box").open is open_


def test_flag_setters(view):
    cb, box = view.checkbox_at("cb"), view.foldout_at("box")
    cb.checked = True
    box.open = False
    assert (cb.attr("aria-checked"), box.attr("aria-expanded")) == ("true", "false")
    assert cb.checked is True and box.open is False
    cb.checked = None  # converts to False
    box.open = True
    assert (cb.attr("aria-checked"), box.attr("aria-expanded")) == ("false", "true")


@pytest.mark.parametrize("now, data, fallback, value", [
    ("42.5", None, 0.0, 42.5),
    (None, "0x10", 0.0, 16.0),
    ("12px", None, 0.0, 12.0),
    ("abc", "7", 5.0, 0.0),
    ("", " -2.5e1x", 0.0, -25.0),
    ("-inf", None, 0.0, float("-inf")),
    (None, None, 5.0, 5.0),
    ("", "", 5, 5.0),
])
def test_slider_value(now, data, fallback, value):
    v = o.View()
    v.begin()
    r = v.slider("Volume", 0.5, key="vol")
    v.end()
    set_or_remove(r, "aria-valuenow", now)
    set_or_remove(r, "data-value", data)
    s = v.slider_at("vol")
    assert s.value(fallback) == value and isinstance(s.value(fallback), float)


def test_color_field(view):
    c = view.color_field_at("box")
    assert c.color == ""
    c.set_attr("value", "#102030")
    c.set_attr("data-value", "")
    assert c.color == "#102030"
    c.color = "#ffffff"
    assert (c.color, c.attr("data-value"), c.attr("value")) == ("#ffffff", "#ffffff", "#102030")


def test_callbacks_take_only_callables_and_install_only_on_valid_handles(view):
    class Handler:
        def __call__(self, *args):
            pass

    b = view.button_at("go")
    with pytest.raises(TypeError):
        b.on_click(None)
    with pytest.raises(TypeError):
        view.slider_at("vol").on_change(5)

    first, second, stray = Handler(), Handler(), Handler()
    refs = [weakref.ref(first), weakref.ref(second), weakref.ref(stray)]
    assert b.on_click(callback=first) is None
    b.on_click(second)
    view.checkbox_at("go").on_change(stray)  # wrong type: released at once
    del first, second, stray
    gc.collect()
    assert [r() is None for r in refs] == [True, False, True]
    assert b.attr("data-orv-clickable") == "1"


def test_after_the_view_is_gone():
    v = o.View()
    v.begin()
    v.button("Go", key="go")
    v.end()
    b = v.button_at("go")
    del v
    gc.collect()
    assert not b and not b.valid and not b.attached
    assert b.validity == o.ComponentValidity.Valid and b.id == "go"
    assert (b.label, b.enabled, b.text, b.visible) == ("", False, "", True)
    b.label = "x"
    b.on_click(print)


def test_writing_the_current_value_sends_nothing():
    v = o.View()
    queue = o.RemotePatchQueue()
    v.begin(queue)
    v.button("Go", key="go")
    v.checkbox("Check", True, key="cb")
    v.end()
    queue.clear()
    b, cb = v.button_at("go"), v.checkbox_at("cb")
    b.label, b.enabled, b.visible, cb.checked, cb.text = "Go", True, True, True, cb.text
    b.set_attr("data-orv-name", "go")
    assert queue.size() == 0
    b.label = "Stop"
    cb.checked = False
    assert [p.op for p in queue.patches()] == [o.RemotePatchOp.SetText, o.RemotePatchOp.SetAttribute]


def test_slider_value_ignores_a_comma_locale(tmp_path):
    """Under LC_NUMERIC de_DE the C library reads "42.5" as 42; the slider
    does not."""
    locales = tmp_path / "locales"
    locales.mkdir()
    built = subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8", str(locales / "de_DE.UTF-8")],
                           capture_output=True, text=True)
    if built.returncode != 0:
        pytest.skip("localedef could not build de_DE: " + built.stderr)
    code = (
        "import ctypes, locale, _orvaneui as o\n"
        "locale.setlocale(locale.LC_NUMERIC, 'de_DE.UTF-8')\n"
        "strtod = ctypes.CDLL(None).strtod\n"
        "strtod.restype = ctypes.c_double\n"
        "strtod.argtypes = [ctypes.c_char_p, ctypes.c_void_p]\n"
        "v = o.View(); v.begin(); v.slider('Vol', 0.5, key='vol'); v.end()\n"
        "s = v.slider_at('vol'); s.set_attr('aria-valuenow', '42.5')\n"
        "print(strtod(b'42.5', None), s.value())\n"
    )
    env = dict(os.environ, LOCPATH=str(locales))
    result = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, env=env, timeout=120)
    assert result.returncode == 0, result.stderr
    assert result.stdout == "42.0 42.5\n"
