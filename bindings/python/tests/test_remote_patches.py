"""RemotePatchQueue and RemotePatch: passes of a View recorded as records and
as JSON, and records that stay readable after their queue changed."""

import gc
import json
import weakref

import pytest

import _orvaneui as o

TEXT_ID = "orv-26fca1d0e9d8f040"  # a text node keyed "__t" under the root


def record(p):
    return (p.op, p.id, p.parent_id, p.tag, p.name, p.value, p.index)


def text_pass(view, queue, text):
    view.begin(queue)
    if text is not None:
        view.text(text, key="__t")
    view.end()


def test_new_queue_is_empty():
    q = o.RemotePatchQueue()
    assert (q.to_json(), q.empty(), q.size(), q.patches()) == ("[]", True, 0, [])
    q.clear()
    assert q.empty()


def test_passes_as_records_and_json():
    q, v = o.RemotePatchQueue(), o.View()
    text_pass(v, q, "a")
    Op = o.RemotePatchOp
    assert [record(p) for p in q.patches()] == [
        (Op.CreateText, TEXT_ID, "", "", "", "", 0),
        (Op.SetText, TEXT_ID, "", "", "", "a", 0),
    ]
    assert q.to_json() == ('[{"op":"create_text","id":"%s","index":0},'
                           '{"op":"set_text","id":"%s","value":"a","index":0}]' % (TEXT_ID, TEXT_ID))
    assert (q.empty(), q.size()) == (False, 2)

    q.clear()
    text_pass(v, q, 'b"\\\n\x01é')
    assert q.to_json() == '[{"op":"set_text","id":"%s","value":"b\\"\\\\\\n\\u0001é","index":0}]' % TEXT_ID
    assert json.loads(q.to_json()) == [{"op": "set_text", "id": TEXT_ID, "value": 'b"\\\n\x01é', "index": 0}]

    q.clear()
    text_pass(v, q, None)  # the text is gone
    assert q.to_json() == '[{"op":"remove","id":"%s","index":0}]' % TEXT_ID


def test_op_reads_as_a_new_enum_object():
    q, v = o.RemotePatchQueue(), o.View()
    text_pass(v, q, "a")
    p = q.patches()[1]
    assert p.op == o.RemotePatchOp.SetText and int(p.op) == 3
    assert str(p.op) == "RemotePatchOp.SetText"
    first = p.op
    assert p.op is not first and p.op is not o.RemotePatchOp.SetText


def test_passes_add_up_until_clear():
    q, v = o.RemotePatchQueue(), o.View()
    text_pass(v, q, "a")
    first = q.size()
    text_pass(v, q, "b")
    assert q.size() == first + 1  # a SetText
    assert [p.value for p in q.patches()] == ["", "a", "b"]


def test_a_nested_begin_keeps_the_outer_queue():
    q, q2, v = o.RemotePatchQueue(), o.RemotePatchQueue(), o.View()
    v.begin(q)
    v.begin(patches=q2)
    v.text("a", key="__t")
    v.end()
    v.end()
    assert q2.empty() and q.size() == 2


def test_a_pass_without_a_queue_records_nothing():
    q, v = o.RemotePatchQueue(), o.View()
    v.begin(None)
    v.text("a", key="__t")
    v.end()
    v.begin()
    v.text("b", key="__t")
    v.end()
    assert q.empty()
    text_pass(v, q, "c")  # the node exists: only its new text
    assert [(p.op, p.value) for p in q.patches()] == [(o.RemotePatchOp.SetText, "c")]


def test_records_are_copies_that_outlive_changes():
    q, v = o.RemotePatchQueue(), o.View()
    text_pass(v, q, "first text long enough to live on the heap")
    kept = q.patches()
    q.clear()
    assert q.patches() == []
    text_pass(v, q, "x" * 1000)
    for _ in range(50):  # more passes move the queue's storage
        text_pass(v, q, "y" * 64)
    assert kept[1].value == "first text long enough to live on the heap"
    assert (kept[0].op, kept[0].id, kept[0].index) == (o.RemotePatchOp.CreateText, TEXT_ID, 0)
    alive = weakref.ref(q)
    del q
    gc.collect()
    assert alive() is None  # a record does not keep its queue
    assert kept[1].value.startswith("first text")


def test_a_view_outlives_its_queue():
    q, v = o.RemotePatchQueue(), o.View()
    v.begin(q)
    del q
    gc.collect()
    v.text("a", key="__t")
    v.end()
    text_pass(v, None, "b")


def test_records_are_read_only_and_made_only_by_the_queue():
    q, v = o.RemotePatchQueue(), o.View()
    text_pass(v, q, "a")
    p = q.patches()[0]
    for name in ("op", "id", "parent_id", "tag", "name", "value", "index"):
        with pytest.raises(AttributeError):
            setattr(p, name, getattr(p, name))
    with pytest.raises(AttributeError):
        p.extra = 1
    with pytest.raises(TypeError) as info:
        o.RemotePatch()
    assert str(info.value) == "_orvaneui.RemotePatch: No constructor defined!"
    assert [k for k in vars(o.RemotePatch) if not k.startswith("_")] == \
        ["op", "id", "parent_id", "tag", "name", "value", "index"]
    assert [k for k in vars(o.RemotePatchQueue) if not k.startswith("_") or k == "__init__"] == \
        ["__init__", "clear", "empty", "size", "patches", "to_json"]
    assert o.RemotePatch.__doc__ is None and o.RemotePatchQueue.__doc__ is None


def test_queue_members_take_no_arguments():
    q = o.RemotePatchQueue()
    for name in ("clear", "empty", "size", "patches", "to_json"):
        with pytest.raises(TypeError, match="incompatible function arguments"):
            getattr(q, name)(1)
    with pytest.raises(TypeError):
        o.View().begin(o.RemotePatch)
    with pytest.raises(TypeError):
        o.View(2)
