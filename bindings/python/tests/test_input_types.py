"""MouseButton, Key and EventType; Event, DispatchResult and HoverInfo as
Python sees them (HoverInfo and DispatchResult objects themselves come from
native code: tests/bridge_test.cpp reads them)."""

import copy
import gc
import pickle
import weakref

import pytest

import _orvaneui as o

KEY_NAMES = (["Unknown", "Escape", "Tab", "Enter", "Backspace", "Delete", "ArrowLeft", "ArrowRight", "ArrowUp",
              "ArrowDown", "Home", "End"] + [chr(c) for c in range(ord("A"), ord("Z") + 1)]
             + ["Digit%d" % d for d in range(10)] + ["Space", "Minus", "Equal", "BracketLeft", "BracketRight"])

ENUMS = [
    (o.MouseButton, "Mouse button carried by MouseDown/MouseUp events.", ["Left", "Right", "Middle"], 255),
    (o.Key, "Portable non-text key code. Printable text arrives as TextInput.", KEY_NAMES, 65535),
    (o.EventType, "Event kind accepted by App.dispatch and Document.dispatch.",
     ["None", "MouseMove", "MouseDown", "MouseUp", "MouseWheel", "KeyDown", "KeyUp", "TextInput", "Resize",
      "FocusLost", "FocusGained", "Composition"], 255),
]


@pytest.mark.parametrize("enum, doc, names, top", ENUMS)
def test_enum_members_in_value_order(enum, doc, names, top):
    assert list(enum.__members__) == names
    for value, name in enumerate(names):
        member = getattr(enum, name)
        assert enum.__members__[name] is member
        assert (member.name, member.value, int(member), member.__index__(), hash(member)) == \
            (name, value, value, value, value)
        assert repr(member) == "<%s.%s: %d>" % (enum.__name__, name, value)
        assert str(member) == "%s.%s" % (enum.__name__, name)
        assert enum(value) == member and enum(value=value) == member
        assert enum(value) is not member
    assert enum.__doc__.startswith(doc + "\n\nMembers:")
    unnamed = enum(len(names))
    assert unnamed.name == "???"
    assert repr(unnamed) == "<%s.???: %d>" % (enum.__name__, len(names))
    assert enum(top).value == top
    for bad in (-1, top + 1, 1.0, "1", None):
        with pytest.raises(TypeError):
            enum(bad)


def test_key_a():
    assert (o.Key.A.value, hash(o.Key.A)) == (12, 12)
    assert o.Key(12) == o.Key.A
    assert o.Key(53).name == "???"
    assert repr(o.Key.A) == "<Key.A: 12>" and str(o.Key.A) == "Key.A"
    assert len(o.Key.__members__) == 53


def test_enum_comparisons_stay_within_one_enum():
    down = o.EventType.MouseDown
    assert down != 2 and not (down == 2)
    assert int(down) == 2
    assert o.MouseButton.Left != getattr(o.EventType, "None")  # both 0
    assert o.EventType(0) == o.EventType.__members__["None"]
    assert {o.Key.A: "a"}[o.Key(12)] == "a"
    for operation in (lambda: o.Key.A < o.Key.B, lambda: o.Key.A + 1, lambda: o.Key.A | o.Key.B,
                      lambda: -o.Key.A):
        with pytest.raises(TypeError):
            operation()


def test_enum_copy_and_pickle():
    for member in (o.Key.Z, o.MouseButton.Middle, o.EventType.Composition):
        assert copy.copy(member) == member
        assert copy.deepcopy(member) == member
        assert pickle.loads(pickle.dumps(member)) == member
    assert o.Key.A.__getstate__() == 12


def test_enum_members_are_not_module_attributes():
    for enum, _, names, _ in ENUMS:
        for name in names:
            assert name == "None" or not hasattr(o, name)


def test_event_defaults():
    e = o.Event()
    assert e.type == getattr(o.EventType, "None")
    assert (e.pos.x, e.pos.y) == (0, 0)
    assert e.button == o.MouseButton.Left
    assert (e.wheel_dx, e.wheel_dy) == (0.0, 0.0)
    assert e.key == o.Key.Unknown
    assert e.key_code == 0
    assert e.text == ""
    assert (e.composition_cursor, e.composition_clause_begin, e.composition_clause_end) == (0, 0, 0)
    assert (e.shift, e.ctrl, e.alt, e.super) == (False, False, False, False)
    assert o.Event.__doc__ == \
        "Value object used to drive OrvaneUI from tests, custom hosts, or Python-native event loops."
    with pytest.raises(TypeError):
        o.Event(type=o.EventType.MouseDown)  # no keyword constructor


ATTRIBUTE_ORDER = ["type", "pos", "button", "wheel_dx", "wheel_dy", "key", "key_code", "text",
                   "composition_cursor", "composition_clause_begin", "composition_clause_end",
                   "shift", "ctrl", "alt", "super"]


def test_event_attribute_order():
    assert [k for k in vars(o.Event) if k in ATTRIBUTE_ORDER] == ATTRIBUTE_ORDER


@pytest.mark.parametrize("name, value, expected", [
    ("type", o.EventType.MouseDown, o.EventType.MouseDown),
    ("button", o.MouseButton.Middle, o.MouseButton.Middle),
    ("key", o.Key.Digit7, o.Key.Digit7),
    ("wheel_dx", 3, 3.0),
    ("wheel_dy", 0.1, 0.10000000149011612),
    ("wheel_dy", -1e40, float("-inf")),
    ("key_code", -2**31, -2**31),
    ("composition_cursor", -1, -1),
    ("composition_clause_begin", 2**31 - 1, 2**31 - 1),
    ("composition_clause_end", True, 1),
    ("text", "größe ✓", "größe ✓"),
    ("text", b"ab\x00c", "ab\x00c"),
    ("text", bytearray(b"xy"), "xy"),
    ("shift", True, True),
    ("ctrl", 1, True),
    ("alt", 0.0, False),
    ("super", None, False),
])
def test_event_attribute_writes(name, value, expected):
    e = o.Event()
    setattr(e, name, value)
    read = getattr(e, name)
    assert read == expected and type(read) is type(expected)


@pytest.mark.parametrize("name, value", [
    ("type", 2),
    ("type", o.MouseButton.Right),
    ("button", 1),
    ("key", o.EventType.KeyDown),
    ("pos", (1, 2)),
    ("pos", o.Size()),
    ("wheel_dx", "1.0"),
    ("key_code", "3"),
    ("key_code", 3.0),
    ("key_code", 2**31),
    ("composition_cursor", -2**31 - 1),
    ("text", 5),
    ("text", None),
    ("shift", "yes"),
    ("ctrl", []),
])
def test_event_attribute_mismatch_leaves_the_event(name, value):
    e = o.Event()
    before = getattr(e, name)
    with pytest.raises(TypeError, match="incompatible function arguments"):
        setattr(e, name, value)
    assert getattr(e, name) == before if name != "pos" else (e.pos.x, e.pos.y) == (0, 0)


def test_enum_attribute_reads_a_new_instance():
    e = o.Event()
    e.type = o.EventType.MouseDown
    assert e.type == o.EventType.MouseDown and e.type is not o.EventType.MouseDown


def test_pos_is_a_view_that_keeps_the_event():
    e = o.Event()
    alive = weakref.ref(e)
    point = e.pos
    point.x = 5
    assert e.pos.x == 5
    del e
    gc.collect()
    assert alive() is not None
    point.y = 6
    assert repr(point) == "Point(x=5, y=6)" and repr(alive().pos) == "Point(x=5, y=6)"
    del point
    gc.collect()
    assert alive() is None


def test_pos_write_copies():
    e, p = o.Event(), o.Point(3, 4)
    e.pos = p
    p.x = 9
    assert e.pos.x == 3


def test_text_reads_strict_utf8():
    e = o.Event()
    e.text = b"ok\xff"
    for _ in range(2):  # the stored bytes stay as written
        with pytest.raises(UnicodeDecodeError):
            e.text
    e.text = "fine"
    assert e.text == "fine"


def test_classes_without_constructor():
    for cls in (o.DispatchResult, o.HoverInfo):
        with pytest.raises(TypeError) as info:
            cls()
        assert str(info.value) == "_orvaneui.%s: No constructor defined!" % cls.__name__


def test_snapshot_docstrings_and_read_only_fields():
    assert o.DispatchResult.__doc__ == \
        "Value returned from event dispatch. It is a snapshot, not a live reference into the document."
    assert o.HoverInfo.__doc__ == "Snapshot describing one hovered element in the DOM chain."
    fields = {o.DispatchResult: ["redraw_requested", "invalidate_view", "event_consumed"],
              o.HoverInfo: ["valid", "tag", "elem_id", "classes", "attrs", "bounds"]}
    for cls, names in fields.items():
        assert [k for k in vars(cls) if isinstance(vars(cls)[k], property)] == names
        for name in names:
            assert vars(cls)[name].fset is None
    assert not hasattr(o.DispatchResult, "color_drag") and not hasattr(o.DispatchResult, "layout_changed")


def test_event_takes_no_new_attributes():
    e = o.Event()
    with pytest.raises(AttributeError):
        e.timestamp = 1
    with pytest.raises(AttributeError):
        e.timestamp
