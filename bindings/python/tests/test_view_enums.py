"""The docking and view enums: Dock, DockCorner, ViewTheme, WidgetKind,
DocumentScript and RemotePatchOp, pybind11's classic enums without
docstrings of their own."""

import pickle

import pytest

import _orvaneui as o

# (enum, members in value order, the largest value its width takes, the smallest)
ENUMS = [
    (o.Dock, ["Left", "Right", "Top", "Bottom", "Tab"], 2**31 - 1, -2**31),
    (o.DockCorner, ["TopLeft", "TopRight", "BottomLeft", "BottomRight"], 2**31 - 1, -2**31),
    (o.ViewTheme, ["Plain", "Bootstrap", "Tavrin"], 2**31 - 1, -2**31),
    (o.WidgetKind, ["Root", "Container", "Text", "RawHtml", "Heading", "Panel", "Button", "Checkbox", "Slider",
                    "Knob", "TextInput", "TextArea", "Dropdown", "ButtonGroup", "VirtualList", "Card"],
     2**31 - 1, -2**31),
    (o.DocumentScript, ["UiControls"], 2**31 - 1, -2**31),
    (o.RemotePatchOp, ["CreateElement", "CreateText", "Remove", "SetText", "SetAttribute", "RemoveAttribute"],
     2**32 - 1, 0),
]


@pytest.mark.parametrize("enum, names, top, bottom", ENUMS, ids=[e[0].__name__ for e in ENUMS])
def test_members_in_value_order(enum, names, top, bottom):
    assert list(enum.__members__) == names
    for value, name in enumerate(names):
        member = getattr(enum, name)
        assert (member.name, member.value, int(member), member.__index__(), hash(member)) == \
            (name, value, value, value, value)
        assert repr(member) == "<%s.%s: %d>" % (enum.__name__, name, value)
        assert str(member) == "%s.%s" % (enum.__name__, name)
        assert enum(value) == member and enum(value) is not member
        assert member != value and not (member == value)
        assert pickle.loads(pickle.dumps(member)) == member
        assert not isinstance(getattr(o, name, None), enum)  # not exported (Button is a class)
    assert enum.__doc__ == "Members:\n\n" + "\n\n".join("  " + n for n in names)
    assert enum(len(names)).name == "???"
    assert (enum(top).value, enum(bottom).value) == (top, bottom)
    for bad in (top + 1, bottom - 1, 1.0, "1", None):
        with pytest.raises(TypeError):
            enum(bad)


def test_view_theme_cases():
    assert o.ViewTheme(2) == o.ViewTheme.Tavrin
    assert (o.ViewTheme.Tavrin == 2) is False
    assert o.ViewTheme(9).name == "???" and repr(o.ViewTheme(9)) == "<ViewTheme.???: 9>"
    assert o.ViewTheme.Plain != o.Dock.Left  # both 0, different enums
    assert {o.WidgetKind.Card: 1}[o.WidgetKind(15)] == 1
