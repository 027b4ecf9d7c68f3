"""Axis, SelectMod, DropPos, IndexSelection, the row providers and
VirtualListOptions, with lists built by View.virtual_list and
View.virtual_tree. (Row actions, which only the document reports, are in
widget_callbacks_test.cpp.)"""

import gc
import math
import re
import sys
import weakref

import pytest

import _orvaneui as o

ROW = re.compile(r'<div class="orv-virtual-list__row[^"]*"([^>]*)>(.*?)</div>')


def rows(html):
    """(index, aria-selected, height in px, content) of each built row."""
    out = []
    for attrs, content in ROW.findall(html):
        index = re.search(r'data-index="(\d+)"', attrs).group(1)
        selected = re.search(r'aria-selected="(\w+)"', attrs).group(1)
        height = re.search(r'style="height:([\d.]+)px', attrs).group(1)
        out.append((int(index), selected, float(height), content))
    return out


def list_html(provider, tree=False):
    view = o.View()
    view.begin()
    (view.virtual_tree if tree else view.virtual_list)("list", provider)
    view.end()
    return view.to_html_fragment()


@pytest.mark.parametrize("enum, names", [
    (o.Axis, ["Vertical", "Horizontal"]),
    (o.SelectMod, ["Replace", "Toggle", "Range"]),
    (o.DropPos, ["Before", "Into", "After"]),
])
def test_enums(enum, names):
    assert list(enum.__members__) == names
    for value, name in enumerate(names):
        assert int(getattr(enum, name)) == value and enum(value) == getattr(enum, name)
        assert getattr(enum, name) != value  # never equal to a plain int
    assert enum.__doc__.startswith("Members:")
    assert enum(-2**31).value == -2**31
    with pytest.raises(TypeError):
        enum(2**31)
    assert o.SelectMod(1) == o.SelectMod.Toggle and o.SelectMod.Toggle != o.Axis.Horizontal


def selection_state(s):
    return s.size(), s.anchor(), [i for i in range(16) if s.contains(i)]


# Each case: the steps from a new selection, then (size, anchor, selected).
SELECTION_CASES = [
    ([], (0, 0, [])),
    ([(5, o.SelectMod.Replace)], (1, 5, [5])),
    ([(5, o.SelectMod.Replace), (5, o.SelectMod.Toggle)], (0, 5, [])),
    ([(5, o.SelectMod.Replace), (2, o.SelectMod.Range)], (4, 5, [2, 3, 4, 5])),
    ([(5, o.SelectMod.Replace), (2, o.SelectMod.Range), (8, o.SelectMod.Range, 7)], (2, 5, [5, 6])),
    ([(10, o.SelectMod.Replace), (12, o.SelectMod.Range, 5)], (0, 10, [])),
    ([(3, o.SelectMod.Range)], (4, 0, [0, 1, 2, 3])),
    ([(1, o.SelectMod.Toggle), (4, o.SelectMod.Toggle), (7, o.SelectMod(7))], (1, 7, [7])),
]


@pytest.mark.parametrize("steps, expected", SELECTION_CASES)
def test_index_selection(steps, expected):
    s = o.IndexSelection()
    for step in steps:
        s.apply(*step)
    assert selection_state(s) == expected


def test_index_selection_change_callback(unraisable):
    s = o.IndexSelection()
    calls = []
    assert s.on_change(lambda: calls.append(selection_state(s))) is None
    s.clear()  # also on an empty selection
    s.apply(index=2, mod=o.SelectMod.Replace, count=0)
    assert calls == [(0, 0, []), (1, 2, [2])]

    def raising():
        raise ValueError("seen")

    s.on_change(raising)
    s.apply(4, o.SelectMod.Toggle)  # changed first, then reported
    assert selection_state(s) == (2, 4, [2, 4])
    s.clear()
    assert selection_state(s) == (0, 4, [])
    assert unraisable == [(ValueError, "seen", "on_change")] * 2


@pytest.mark.parametrize("call", [
    lambda s: s.apply(1, 1),
    lambda s: s.apply(-1, o.SelectMod.Replace),
    lambda s: s.apply(1.0, o.SelectMod.Replace),
    lambda s: s.apply(1, o.SelectMod.Replace, -1),
    lambda s: s.contains(index=1),
    lambda s: s.contains(-1),
    lambda s: s.on_change(None),
])
def test_index_selection_refuses(call):
    s = o.IndexSelection()
    s.apply(3, o.SelectMod.Replace)
    with pytest.raises(TypeError):
        call(s)
    assert selection_state(s) == (1, 3, [3])


LIST_SETTERS = [("on_item_count", 0), ("on_item_size", 1), ("on_item_text", 1), ("on_build_item", 2),
                ("on_is_selected", 1), ("on_activate", 2), ("on_is_checked", 1), ("on_set_checked", 2)]
TREE_SETTERS = [("on_item_count", 0), ("on_item_text", 1), ("on_depth", 1), ("on_is_expandable", 1),
                ("on_is_expanded", 1), ("on_toggle", 1), ("on_is_selected", 1), ("on_activate", 2),
                ("on_is_checked", 1), ("on_set_checked", 2)]


@pytest.mark.parametrize("cls, setters", [(o.VirtualListProvider, LIST_SETTERS),
                                          (o.VirtualTreeProvider, TREE_SETTERS)])
def test_every_setter_returns_the_provider(cls, setters):
    p = cls()
    for name, arity in setters:
        assert getattr(p, name)(lambda *args: None) is p, name
        with pytest.raises(TypeError):
            getattr(p, name)(None)
        with pytest.raises(TypeError):
            getattr(p, name)(fn=print)
    assert p.default_item_size(30) is p and p.checkboxes(True) is p
    with pytest.raises(TypeError):
        p.default_item_size(size=30)
    with pytest.raises(TypeError):
        p.checkboxes("yes")


def test_a_refused_setter_keeps_the_previous_callable():
    p = o.VirtualListProvider().on_item_count(lambda: 3)
    with pytest.raises(TypeError):
        p.on_item_count(None)
    assert [r[0] for r in rows(list_html(p))] == [0, 1, 2]


@pytest.mark.parametrize("size, height", [(0, 24.0), (-3, 24.0), (math.nan, 24.0), (30, 30.0), (7.5, 7.5)])
def test_default_item_size(size, height):
    p = o.VirtualListProvider().on_item_count(lambda: 2).default_item_size(size)
    assert [r[2] for r in rows(list_html(p))] == [height, height]


def test_rows_from_the_providers_callbacks():
    p = (o.VirtualListProvider().on_item_count(lambda: 4)
         .on_item_text(lambda i: b"ab" if i == 0 else "r%d" % i)
         .on_is_selected(lambda i: {0: None, 1: True, 2: 1}.get(i, 0.0))
         .on_item_size(lambda i: 0 if i == 3 else 10 + i))
    assert rows(list_html(p)) == [(0, "false", 10.0, "ab"), (1, "true", 11.0, "r1"),
                                  (2, "true", 12.0, "r2"), (3, "false", 24.0, "r3")]


def test_row_builder_gets_the_view_being_built():
    seen = []

    def build(view, index):
        seen.append((view, index))
        view.button("b%d" % index, key="b%d" % index)

    view = o.View()
    p = o.VirtualListProvider().on_item_count(lambda: 2).on_build_item(build)
    view.begin()
    view.virtual_list("list", p)
    view.end()
    assert seen == [(view, 0), (view, 1)] and seen[0][0] is view
    assert view.button_at("b1").validity == o.ComponentValidity.Valid


def test_checkboxes():
    p = o.VirtualListProvider().on_item_count(lambda: 2).on_is_checked(lambda i: i == 1)
    assert "checkbox" not in list_html(p)
    html = list_html(p.checkboxes(True))
    assert html.count('role="checkbox"') == 2 and html.count('checked="checked"') == 1


def test_a_raising_count_gives_no_rows_and_reports_each_call(unraisable):
    calls = []

    def count():
        calls.append(1)
        raise KeyError("count")

    html = list_html(o.VirtualListProvider().on_item_count(count).on_item_text(pytest.fail))
    assert rows(html) == [] and 'data-item-count="0"' in html
    assert len(calls) >= 1
    assert unraisable == [(KeyError, "'count'", "on_item_count")] * len(calls)


def test_a_raising_value_callback_gives_the_neutral_value(unraisable):
    def fail(i):
        raise RuntimeError("no %d" % i)

    p = o.VirtualListProvider().on_item_count(lambda: 1).on_item_text(fail).on_is_selected(fail).on_item_size(fail)
    assert rows(list_html(p)) == [(0, "false", 24.0, "")]
    assert {label for _, _, label in unraisable} == {"on_is_selected", "on_item_size", "on_item_text"}
    assert all(report[:2] == (RuntimeError, "no 0") for report in unraisable)


@pytest.mark.parametrize("setter, result", [
    ("on_item_count", -1), ("on_item_count", 2.5), ("on_is_selected", []), ("on_item_text", 5),
    ("on_item_size", "wide"),
])
def test_a_result_that_does_not_convert_raises_out_of_virtual_list(unraisable, setter, result):
    p = o.VirtualListProvider().on_item_count(lambda: 2)
    getattr(p, setter)(lambda *args: result)
    view = o.View()
    view.begin()
    with pytest.raises((TypeError, ValueError), match="^%s must return " % setter):
        view.virtual_list("list", p)
    view.end()
    assert unraisable == []
    # The View builds on.
    view.begin()
    view.virtual_list("list", o.VirtualListProvider().on_item_count(lambda: 1))
    view.end()
    assert len(rows(view.to_html_fragment())) == 1


def test_tree_rows():
    p = (o.VirtualTreeProvider().on_item_count(lambda: 3).on_item_text(lambda i: "n%d" % i)
         .on_depth(lambda i: i).on_is_expandable(lambda i: i < 2).on_is_expanded(lambda i: i == 0))
    html = list_html(p, tree=True)
    assert re.findall(r'virtual-tree__content">(.*?)<', html) == ["n0", "n1", "n2"]
    assert re.findall(r'data-depth="(\d+)"', html) == ["0", "1", "2"]
    assert re.findall(r'data-state="(\w+)"', html) == ["open", "closed", "leaf"]
    with pytest.raises(ValueError, match="^on_depth must return "):
        list_html(o.VirtualTreeProvider().on_item_count(lambda: 1).on_depth(lambda i: 2**31), tree=True)


def test_the_view_keeps_its_providers_alive():
    view = o.View()
    p, t = o.VirtualListProvider(), o.VirtualTreeProvider()
    alive = [weakref.ref(p), weakref.ref(t)]
    view.begin()
    view.virtual_list("list", p, o.Axis.Horizontal)
    view.virtual_tree("tree", t)
    view.end()
    del p, t
    gc.collect()
    assert all(r() is not None for r in alive)
    del view
    gc.collect()
    assert all(r() is None for r in alive)


def test_missing_native_references():
    view = o.View()
    for call in (lambda: view.virtual_list("list", None), lambda: view.virtual_tree("tree", None),
                 lambda: o.View.end(None)):
        with pytest.raises(RuntimeError) as info:
            call()
        assert str(info.value) == ""
    # A method with named arguments refuses None as its self.
    with pytest.raises(TypeError):
        o.View.virtual_list(None, "list", o.VirtualListProvider())
    with pytest.raises(TypeError):
        view.virtual_list("list", o.VirtualTreeProvider())
    with pytest.raises(TypeError):
        view.virtual_list("list", o.VirtualListProvider(), 1)


def test_options():
    opts = o.VirtualListOptions()
    assert (opts.item_count, opts.first_item, opts.visible_items, opts.overscan, opts.item_size,
            opts.item_sizes) == (0, 0, 16, 2, 24.0, [])
    opts.item_sizes.append(3.0)
    assert opts.item_sizes == []
    opts.item_sizes = (10, 20.5)
    assert opts.item_sizes == [10.0, 20.5] and opts.item_sizes is not opts.item_sizes
    for iterable in ((x for x in (1, 2)), {1: 0, 2: 0}.keys(), map(float, "12"), frozenset({1}) | {2}, [1, 2]):
        opts.item_sizes = iterable
        assert opts.item_sizes == [1.0, 2.0]
    opts.item_count, opts.item_size = 5, 3
    assert (opts.item_count, opts.item_size) == (5, 3.0)
    for name, bad in [("item_count", -1), ("item_count", 1.5), ("item_sizes", "12"), ("item_sizes", b"12"),
                      ("item_sizes", [1, "x"]), ("overscan", None)]:
        with pytest.raises(TypeError):
            setattr(opts, name, bad)
    assert opts.item_sizes == [1.0, 2.0] and opts.item_count == 5
    with pytest.raises(AttributeError):
        opts.extra = 1


# --- View.virtual_string_list: the names are read where they are ------------------


def string_list_pass(view, items):
    """One pass with the string list "k" (and a paragraph after it); returns
    the rows' texts, or the message of the TypeError the call raised."""
    view.begin()
    try:
        view.virtual_string_list("k", items)
        raised = None
    except TypeError as e:
        raised = str(e)
    view.paragraph("after", key="after")
    view.end()
    return raised or [content for _, _, _, content in rows(view.to_html_fragment())]


class Names:
    """A sequence that is no list or tuple: its items are converted whole."""

    def __init__(self, items):
        self.items = items

    def __len__(self):
        return len(self.items)

    def __getitem__(self, i):
        return self.items[i]


NOT_A_STR = 5
SURROGATE = "a\ud800"


def names(count, **replaced):
    out = ["n%d" % i for i in range(count)]
    for at, item in replaced.items():
        out[int(at[1:])] = item
    return out


# (name, items, the first three rows' texts, or None when the call raises)
STRING_LISTS = [
    ("list", names(1000), ["n0", "n1", "n2"]),
    ("tuple", tuple(names(1000)), ["n0", "n1", "n2"]),
    ("bytes_and_bytearray", [b"b0", bytearray(b"b1"), "n2"], ["b0", "b1", "n2"]),
    ("str_subclass", [type("S", (str,), {})("s0"), "n1", "n2"], ["s0", "n1", "n2"]),
    # The rows in view (the first 98 here) are all that is read.
    ("no_str_out_of_view", names(1000, i500=NOT_A_STR), ["n0", "n1", "n2"]),
    ("surrogate_out_of_view", names(1000, i999=SURROGATE), ["n0", "n1", "n2"]),
    # One in view is refused as the converting path refuses it.
    ("no_str_in_view", names(1000, i50=NOT_A_STR), None),
    ("surrogate_in_view", names(1000, i2=SURROGATE), None),
    ("none_in_view", names(10, i0=None), None),
    # Other sequences are converted whole, as before.
    ("sequence", Names(names(200)), ["n0", "n1", "n2"]),
    ("sequence_no_str_out_of_view", Names(names(200, i150=NOT_A_STR)), None),
]


@pytest.mark.parametrize("name, items, first", STRING_LISTS, ids=[c[0] for c in STRING_LISTS])
def test_string_list_reads_the_rows_in_view(name, items, first):
    view = o.View()
    before = sys.getrefcount(items)
    result = string_list_pass(view, items)
    if first is None:
        assert result.startswith("virtual_string_list(): incompatible function arguments")
    else:
        assert result[:3] == first and len(result) == min(98, len(items))
    # The View keeps no reference to the list, and the pass stayed balanced.
    assert sys.getrefcount(items) == before
    assert view.to_html_fragment().endswith('<p data-orv-name="after">after</p>')
    assert view.find_widget("after").valid()


def test_string_list_follows_its_list_between_passes():
    view = o.View()
    items = names(5)
    assert string_list_pass(view, items) == ["n0", "n1", "n2", "n3", "n4"]
    items[1] = "changed"
    del items[3:]
    assert string_list_pass(view, items) == ["n0", "changed", "n2"]
    items.extend(["x", b"y"])
    assert string_list_pass(view, items) == ["n0", "changed", "n2", "x", "y"]
    items.clear()
    assert string_list_pass(view, items) == []
    assert 'data-item-count="0"' in view.to_html_fragment()
    # A list given inline, gone after the call, leaves nothing behind.
    assert string_list_pass(view, ["t%d" % i for i in range(3)]) == ["t0", "t1", "t2"]
    gc.collect()
    assert string_list_pass(view, ("u",)) == ["u"]
