"""WidgetRef as Python sees it: reads, chained writes, callbacks kept in the
View's bindings, builders run at once, and safety once the View is gone.
(The callbacks' runs are in widget_callbacks_test.cpp, which fires them.)"""

import gc
import weakref

import pytest

import _orvaneui as o


def build(view, *declare):
    """One pass of `view` running each declaration on it."""
    view.begin()
    refs = [d(view) for d in declare]
    view.end()
    return refs


@pytest.fixture
def view():
    return o.View()


def test_no_constructor():
    with pytest.raises(TypeError, match=r"WidgetRef: No constructor defined!$"):
        o.WidgetRef()


def test_pending_find_widget_resolves_once_the_widget_exists(view):
    (box,) = build(view, lambda v: v.paragraph("p", key="box"))
    later = box.find_widget("later")
    assert not later and not later.valid()
    assert later.id() == 0 and later.name() == "later"
    _, button = build(view, lambda v: v.paragraph("p", key="box"), lambda v: v.button("x", key="later"))
    assert later and later.valid()
    assert later.id() == button.id() != 0
    assert box.find_widget("box").id() == box.id()  # its own name: the node itself


def test_writes_chain_on_the_same_object(view):
    (r,) = build(view, lambda v: v.paragraph("p", key="later"))
    assert r.attr("a", "1").text("t").cls("c") is r
    assert r.remove_attr("a").named("renamed").selector("accent", "red").clear() is r
    assert (r.attr_value("a", "gone"), r.text_value(), r.attr_value("class")) == ("gone", "t", "c")
    assert r.name() == "renamed" and r.has_attr("data-orv-name")
    assert r.attr_value("missing") == ""
    assert not r.has_attr("a")


def test_every_member_is_safe_once_the_view_is_gone():
    view = o.View()
    (r,) = build(view, lambda v: v.paragraph("p", key="later"))
    r.attr("a", "1")
    known = r.id()
    del view
    gc.collect()
    assert not r and not r.valid()
    assert r.attr_value("a", "fb") == "fb"
    assert r.text_value() == "" and not r.has_attr("a")
    assert r.attr("a", "2") is r and r.text("x") is r and r.on_click(lambda: None) is r
    assert r.append(pytest.fail) is r  # never called
    assert r.name() == "later" and r.id() == known
    gone = r.find_widget("x")
    assert not gone and gone.id() == 0 and gone.name() == ""


@pytest.mark.parametrize("call", [
    lambda r: r.text(value="x"),
    lambda r: r.attr(name="a", value="b"),
    lambda r: r.on_click(None),
    lambda r: r.on_click(5),
    lambda r: r.on_change("not callable"),
    lambda r: r.append(None),
    lambda r: r.text(5),
    lambda r: r.attr_value(),
])
def test_arguments_that_do_not_convert_are_unmatched(view, call):
    (r,) = build(view, lambda v: v.paragraph("p", key="p"))
    with pytest.raises(TypeError, match="incompatible function arguments"):
        call(r)
    assert r.text_value() == "p" and not r.has_attr("data-orv-clickable")


def test_append_during_a_pass_is_refused_with_one_diagnostic(view):
    (r,) = build(view, lambda v: v.paragraph("p", key="p"))
    view.begin()
    view.paragraph("p", key="p")
    assert r.append(pytest.fail) is r
    view.end()
    view.begin()
    r.replace(pytest.fail)
    view.end()
    assert view.diagnostics() == ["Illegal WidgetRef::append during view generation",
                                  "Illegal WidgetRef::replace during view generation"]


def test_append_and_replace_build_at_once_with_the_same_view(view):
    (r,) = build(view, lambda v: v.paragraph("p", key="p"))
    seen = []

    def child(text):
        def f(v):
            seen.append(v)
            v.text(text)
        return f

    assert r.append(child("one")) is r
    r.append(child("two"))
    assert seen == [view, view] and seen[0] is view
    assert "onetwo" in view.to_html_fragment()
    r.replace(child("three"))
    html = view.to_html_fragment()
    assert "three" in html and "one" not in html


def test_a_failing_builder_raises_its_own_exception_and_the_view_goes_on(view):
    (r,) = build(view, lambda v: v.paragraph("p", key="p"))
    error = ValueError("no rows")

    def failing(v):
        v.text("half")
        raise error

    with pytest.raises(ValueError) as info:
        r.replace(failing)
    assert info.value is error
    (again,) = build(view, lambda v: v.paragraph("rebuilt", key="p"))
    assert again.id() == r.id() and again.text_value() == "rebuilt"
    assert view.diagnostics() == []


def test_a_second_callback_on_one_node_releases_the_first(view):
    (r,) = build(view, lambda v: v.button("b", key="b"))

    class Handler:
        def __call__(self, *args):
            pass

    first, second = Handler(), Handler()
    first_ref = weakref.ref(first)
    r.on_click(first).on_click(second)
    del first
    gc.collect()
    assert first_ref() is None
    assert r.attr_value("data-orv-clickable") == "1"

    # On a handle that does not resolve the callable is released at once.
    gone = r.find_widget("nowhere")
    third = Handler()
    third_ref = weakref.ref(third)
    gone.on_change(third)
    del third
    assert third_ref() is None


def test_writes_outside_a_pass_reach_the_patch_queue(view):
    queue = o.RemotePatchQueue()
    view.begin(queue)
    r = view.paragraph("p", key="p")
    view.end()
    queue.clear()
    r.text("p").attr("data-orv-name", "p")  # the values it has: nothing sent
    assert queue.size() == 0
    r.text("q").attr("title", "t")
    assert [(p.op, p.name, p.value) for p in queue.patches()] == [
        (o.RemotePatchOp.SetText, "", "q"), (o.RemotePatchOp.SetAttribute, "title", "t")]
