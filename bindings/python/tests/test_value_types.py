"""Color, Size, Rect, Point and DomHandle: construction, attributes,
representations, conversions and instance rules."""

import gc
import weakref

import pytest

import _orvaneui as o


@pytest.mark.parametrize("value, text", [
    (o.Color(), "Color(r=0, g=0, b=0, a=255)"),
    (o.Color(1, 2, 3, 4), "Color(r=1, g=2, b=3, a=4)"),
    (o.Size(width=3), "Size(width=3, height=0)"),
    (o.Size(-1, 2**31 - 1), "Size(width=-1, height=2147483647)"),
    (o.Rect(-5, 2, 10, 0), "Rect(x=-5, y=2, w=10, h=0)"),
    (o.Rect(h=4, x=1), "Rect(x=1, y=0, w=0, h=4)"),
    (o.Point(1, 2), "Point(x=1, y=2)"),
    (o.Point(y=-2**31), "Point(x=0, y=-2147483648)"),
])
def test_representations(value, text):
    assert repr(value) == text
    assert str(value) == text


@pytest.mark.parametrize("args, kwargs, rgba", [
    ((300, 0, 0), {}, (44, 0, 0, 255)),
    ((-1,), {}, (255, 0, 0, 255)),
    ((256, 257, 2**31 - 1, -256), {}, (0, 1, 255, 0)),
    ((), {"g": 5, "a": 7}, (0, 5, 0, 7)),
    ((True,), {}, (1, 0, 0, 255)),
])
def test_color_constructor_keeps_the_low_eight_bits(args, kwargs, rgba):
    c = o.Color(*args, **kwargs)
    assert (c.r, c.g, c.b, c.a) == rgba


@pytest.mark.parametrize("make", [
    lambda: o.Color(3.0),
    lambda: o.Color("1"),
    lambda: o.Color(2**31),
    lambda: o.Color(None),
    lambda: o.Color(1, 2, 3, 4, 5),
    lambda: o.Color(red=1),
    lambda: o.Color(1, r=1),
    lambda: o.Size(2**31),
    lambda: o.Size(1.5),
    lambda: o.Rect(0, 0, 0, -2**31 - 1),
    lambda: o.Point("1", 2),
    lambda: o.DomHandle(1),
])
def test_constructor_mismatch(make):
    with pytest.raises(TypeError) as info:
        make()
    assert "__init__(): incompatible constructor arguments. The following argument types are supported:\n" \
        in str(info.value)
    assert "\nInvoked with: " in str(info.value)


def test_attributes_read_and_write():
    c, s, r, p = o.Color(), o.Size(), o.Rect(), o.Point()
    c.r, c.g, c.b, c.a = 0, 128, 255, 1
    s.width, s.height = -7, 2**31 - 1
    r.x, r.y, r.w, r.h = 1, -2, 3, -2**31
    p.x, p.y = 9, 8
    assert repr(c) == "Color(r=0, g=128, b=255, a=1)"
    assert repr(s) == "Size(width=-7, height=2147483647)"
    assert repr(r) == "Rect(x=1, y=-2, w=3, h=-2147483648)"
    assert repr(p) == "Point(x=9, y=8)"


@pytest.mark.parametrize("target, name, value", [
    (o.Color(), "r", 300),
    (o.Color(), "g", -1),
    (o.Color(), "b", 1.0),
    (o.Color(), "a", "1"),
    (o.Size(), "width", 2**31),
    (o.Rect(), "h", 0.5),
    (o.Point(), "x", None),
])
def test_attribute_write_mismatch_leaves_the_value(target, name, value):
    before = repr(target)
    with pytest.raises(TypeError, match="incompatible function arguments"):
        setattr(target, name, value)
    assert repr(target) == before


def test_no_value_equality():
    a, b = o.Point(1, 2), o.Point(1, 2)
    assert a != b and not (a == b)
    assert a == a
    assert o.Color() != o.Color()
    assert len({o.Size(), o.Size()}) == 2  # hashed by identity


def test_dom_handle():
    h = o.DomHandle()
    assert not h
    assert (h.document_id, h.node_slot, h.generation) == (0, 0, 0)
    for name in ("document_id", "node_slot", "generation"):
        with pytest.raises(AttributeError):
            setattr(h, name, 1)
    assert repr(h).startswith("<_orvaneui.DomHandle object at 0x")


def test_docstrings():
    assert o.Point.__doc__ == "Integer point in OrvaneUI CSS/layout coordinates."
    assert o.DomHandle.__doc__ == ("Opaque weak handle to a native DOM node. It never owns the node; check "
                                   "Document.weak_handle_valid(handle) before relying on it.")
    for cls in (o.Color, o.Size, o.Rect):
        assert cls.__doc__ is None


@pytest.mark.parametrize("cls", [o.Color, o.Size, o.Rect, o.Point, o.DomHandle])
def test_instances_take_no_new_attributes(cls):
    value = cls()
    with pytest.raises(AttributeError):
        value.extra = 1
    with pytest.raises(AttributeError):
        value.extra
    assert not hasattr(value, "__dict__")


def test_subclass_is_accepted_where_the_base_is_expected():
    class Accent(o.Color):
        def __init__(self):
            super().__init__(255, 128)
            self.label = "accent"  # a Python subclass has its own __dict__

    accent = Accent()
    assert isinstance(accent, o.Color)
    assert (accent.r, accent.g, accent.label) == (255, 128, "accent")
    assert repr(accent) == "Color(r=255, g=128, b=0, a=255)"

    class Anchor(o.Point):
        pass

    e = o.Event()
    e.pos = Anchor(3, 4)
    assert (e.pos.x, e.pos.y) == (3, 4)
    assert type(e.pos) is o.Point


def test_instances_are_released():
    values = [o.Color(), o.Size(), o.Rect(), o.Point(), o.DomHandle()]
    refs = [weakref.ref(v) for v in values]
    del values
    gc.collect()
    assert all(r() is None for r in refs)
