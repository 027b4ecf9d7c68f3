"""DockPlacement, DockLayout, DockHandle and DockLocation as Python sees them
without a View (python_embedded_test reads the locations natively and drives
handles of a native View)."""

import pytest

import _orvaneui as o

PLACEMENT_FIELDS = [("present", False), ("floating", False), ("parent", ""), ("side", 0), ("size", 0), ("x", 0),
                    ("y", 0), ("w", 0), ("h", 0)]


def own_doc(member):
    parts = member.__doc__.split("\n\n", 1)
    return parts[1].rstrip("\n") if len(parts) == 2 else None


def test_placement_reads_empty_and_takes_values_back():
    p = o.DockPlacement()
    assert [(name, getattr(p, name)) for name, _ in PLACEMENT_FIELDS] == PLACEMENT_FIELDS
    assert [k for k in vars(o.DockPlacement) if not k.startswith("_")] == [name for name, _ in PLACEMENT_FIELDS]
    p.parent, p.side, p.present, p.floating = "p1", 4, True, 1
    p.x, p.y, p.w, p.h, p.size = -5, 6, 2**31 - 1, -2**31, 240
    assert (p.parent, p.side, p.present, p.floating) == ("p1", 4, True, True)
    assert (p.x, p.y, p.w, p.h, p.size) == (-5, 6, 2**31 - 1, -2**31, 240)
    p.parent = b"raw"
    p.side = o.Dock.Tab  # an int through its __index__
    assert (p.parent, p.side) == ("raw", 4)


@pytest.mark.parametrize("name, value", [
    ("side", 2**31), ("side", 1.0), ("parent", 5), ("parent", None), ("present", "yes"),
    ("x", "1"),
])
def test_placement_refuses_what_does_not_convert(name, value):
    p = o.DockPlacement()
    with pytest.raises(TypeError, match="incompatible function arguments"):
        setattr(p, name, value)
    assert getattr(p, name) == dict(PLACEMENT_FIELDS)[name]


def test_layout_is_opaque_and_read_only():
    layout = o.DockLayout()
    assert layout.present is False
    with pytest.raises(AttributeError):
        layout.present = True
    with pytest.raises(AttributeError):
        layout.root = None
    assert [k for k in vars(o.DockLayout) if not k.startswith("_")] == ["present"]


def test_handle_has_no_constructor():
    with pytest.raises(TypeError) as info:
        o.DockHandle()
    assert str(info.value) == "_orvaneui.DockHandle: No constructor defined!"
    assert [k for k in vars(o.DockHandle) if not k.startswith("_") or k == "__bool__"] == ["id", "__bool__", "toolbar"]
    assert vars(o.DockHandle)["id"].fset is None


def test_location_builders_give_new_objects_and_chain_on_the_same():
    docked = o.DockLocation.docked(o.Dock.Left)
    assert isinstance(docked, o.DockLocation) and o.DockLocation.docked(o.Dock.Left) is not docked
    assert docked.sized(0) is docked and docked.sized(px=240) is docked
    assert docked.tearout_size((640, 480)) is docked and docked.tearout_size(px=[1, 2]) is docked
    chained = o.DockLocation.docked(side=o.Dock.Right, px=120).sized(200)
    assert isinstance(chained, o.DockLocation)
    for made in (o.DockLocation(), o.DockLocation.tab(),
                 o.DockLocation.floating(o.DockCorner.TopRight, [10, 20], (300, 200)),
                 o.DockLocation.tearoff(o.DockCorner.BottomRight, (0, 0), (1, 1))):
        assert type(made) is o.DockLocation


@pytest.mark.parametrize("call", [
    lambda: o.DockLocation.floating(o.DockCorner.TopRight, [1, 2, 3], (300, 200)),
    lambda: o.DockLocation.floating(o.DockCorner.TopRight, "ab", (300, 200)),
    lambda: o.DockLocation.floating(o.DockCorner.TopRight, (1,), (300, 200)),
    lambda: o.DockLocation.floating(o.DockCorner.TopRight, (1.5, 2), (300, 200)),
    lambda: o.DockLocation.floating(o.DockCorner.TopRight, (1, 2), None),
    lambda: o.DockLocation.floating(1, (1, 2), (3, 4)),
    lambda: o.DockLocation.tearoff(o.DockCorner.TopLeft, (1, 2), (3, 2**31)),
    lambda: o.DockLocation.tearoff(o.DockCorner.TopLeft, {1, 2}, (3, 4)),
    lambda: o.DockLocation.docked(0),
    lambda: o.DockLocation.docked(o.DockCorner.TopLeft),
    lambda: o.DockLocation.docked(o.Dock.Left, 1.0),
    lambda: o.DockLocation.docked(o.Dock.Left, where=1),
    lambda: o.DockLocation().sized("1"),
    lambda: o.DockLocation().tearout_size(5),
    lambda: o.DockLocation().tearout_size((1, 2, 3)),
    lambda: o.DockLocation().in_(o.DockLocation()),
    lambda: o.DockLocation().in_(5),
    lambda: o.DockLocation.tab(1),
])
def test_location_refuses_what_does_not_convert(call):
    with pytest.raises(TypeError, match="incompatible function arguments"):
        call()


def test_in_requires_a_handle():
    with pytest.raises(RuntimeError) as info:
        o.DockLocation.tab().in_(None)
    assert str(info.value) == ""


def test_docstrings():
    docs = {
        (o.DockLocation, "docked"): "Docked on a side of the document (or of .in_(panel)).",
        (o.DockLocation, "tab"): "A tab sharing another panel's pane (chain .in_(panel)).",
        (o.DockLocation, "floating"): "Floating, anchored to a corner; pos counts inward from that corner, size is "
                                      "(w, h) px.",
        (o.DockLocation, "tearoff"): None,
        (o.DockLocation, "in_"): "Place relative to another declared panel (chainable).",
        (o.DockLocation, "sized"): None,
        (o.DockLocation, "tearout_size"): None,
        (o.DockHandle, "toolbar"): "Declare this pane's tab toolbar; build fills the strip.",
        (o.DockHandle, "__bool__"): None,
    }
    assert {key: own_doc(getattr(*key)) for key in docs} == docs
    for cls in (o.DockPlacement, o.DockLayout, o.DockHandle, o.DockLocation):
        assert cls.__doc__ is None
    assert [k for k in vars(o.DockLocation) if not k.startswith("_") or k == "__init__"] == \
        ["__init__", "docked", "tab", "floating", "tearoff", "in_", "sized", "tearout_size"]
    for name in ("docked", "tab", "floating", "tearoff"):
        assert isinstance(vars(o.DockLocation)[name], staticmethod)


def test_no_new_attributes():
    for value in (o.DockPlacement(), o.DockLayout(), o.DockLocation()):
        with pytest.raises(AttributeError):
            value.extra = 1
