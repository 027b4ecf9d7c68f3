"""Hostile callbacks: calls that change the pass made from inside the
callables a View runs while it builds (providers, build callables, dock
providers, App builders), provider answers of the wrong type, and text that
is not valid UTF-8 entering a View."""

import re

import pytest

import _orvaneui as o


def nested_list(v):
    inner = (o.VirtualListProvider().on_item_count(lambda: 5).on_item_size(lambda i: 100.0)
             .on_item_text(lambda i: "inner"))
    v.virtual_list("list", inner)


# (name, the call, the RuntimeError it raises or None when it is allowed)
PASS_CALLS = [
    ("clear", lambda v: v.clear(), "View.clear()"),
    ("begin", lambda v: v.begin(), "View.begin()"),
    ("begin_queue", lambda v: v.begin(o.RemotePatchQueue()), "View.begin()"),
    ("end", lambda v: v.end(), "View.end()"),
    ("set_theme", lambda v: v.set_theme(o.ViewTheme.Tavrin), None),
    ("clear_diagnostics", lambda v: v.clear_diagnostics(), None),
    ("nested_list_same_key", nested_list, None),
]


def sized_list(hook=None, at=None):
    """The sized list "list" (50 rows of 10 px); `hook` runs in the callback
    named `at`."""
    def call(name):
        if name == at:
            hook()

    def count():
        call("on_item_count")
        return 50

    def size(i):
        call("on_item_size")
        return 10.0

    def text(i):
        call("on_item_text")
        return "row %d" % i

    def selected(i):
        call("on_is_selected")
        return False

    p = (o.VirtualListProvider().on_item_count(count).on_item_size(size).on_item_text(text)
         .on_is_selected(selected))
    if at == "on_build_item":
        def build(v, i):
            hook()
            v.text("built %d" % i)
        p.on_build_item(build)
    return p


def tree_widget(v, hook):
    def depth(i):
        hook()
        return 1
    v.virtual_tree("tree", o.VirtualTreeProvider().on_item_count(lambda: 3).on_depth(depth))


def dock_size_widget(v, hook):
    def size(panel):
        hook()
        return 0
    v.set_dock_size_provider(size)
    v.document_view("dock", lambda d: (d.document(lambda c: c.text("doc")),
                                       d.dockpanel("Side", o.DockLocation.docked(o.Dock.Left),
                                                   lambda c: c.text("side"))))


def list_kind(at):
    return lambda v, hook: v.virtual_list("list", sized_list(hook, at))


# Where the page calls back: build(view, hook) declares a widget whose
# callback runs hook() (the list kinds build the list "list" itself).
CALLBACK_KINDS = [
    ("on_item_count", list_kind("on_item_count")),
    ("on_item_size", list_kind("on_item_size")),
    ("on_item_text", list_kind("on_item_text")),
    ("on_is_selected", list_kind("on_is_selected")),
    ("on_build_item", list_kind("on_build_item")),
    ("tree_on_depth", tree_widget),
    ("container_build", lambda v, hook: v.container("c", build=lambda c: (hook(), c.text("in")))),
    ("card_build", lambda v, hook: v.card("Card", build=lambda c: (hook(), c.text("in")))),
    ("menu", lambda v, hook: v.menu("m", lambda m: (hook(), m.menu_item("Open", key="open")))),
    ("submenu", lambda v, hook: v.menu("m", lambda m: m.submenu("More", lambda s: (hook(), s.menu_item("Deep"))))),
    ("document_view_build", lambda v, hook: v.document_view("dock", lambda d: (hook(), d.document(
        lambda c: c.text("doc"))))),
    ("dock_content", lambda v, hook: v.document_view("dock", lambda d: d.document(lambda c: (hook(), c.text("doc"))))),
    ("dock_size_provider", dock_size_widget),
]


def once(call, target, raised):
    """A hook that makes call(target) the first time it runs (none for a
    call of None), recording the RuntimeError it raises in `raised`."""
    state = {"done": call is None}

    def hook():
        if state["done"]:
            return
        state["done"] = True
        try:
            call(target)
        except RuntimeError as e:
            raised.append(str(e))
    return hook


def build_page(kind, call=None):
    """Builds the page once with `call` made at the kind's first callback;
    returns (html, diagnostics, what the call raised)."""
    v = o.View()
    raised = []
    hook = once(call, v, raised)
    v.begin()
    v.heading(1, "title")
    if not kind[0].startswith("on_"):
        v.virtual_list("list", sized_list())
    kind[1](v, hook)
    v.paragraph("after")
    v.end()
    return v.to_html_fragment(), v.diagnostics(), raised


@pytest.mark.parametrize("kind", CALLBACK_KINDS, ids=[k[0] for k in CALLBACK_KINDS])
def test_pass_calls_from_every_callback_are_refused_or_hold(kind):
    plain, plain_diagnostics, _ = build_page(kind)
    for name, call, refused in PASS_CALLS:
        html, diagnostics, raised = build_page(kind, call)
        if refused is not None:
            assert len(raised) == 1 and raised[0].startswith(refused), (name, raised)
            assert html == plain, name
            assert diagnostics == plain_diagnostics, name
        else:
            assert raised == [], name
            assert html.endswith("<p>after</p>"), name


def test_a_refused_call_outside_a_callback_works_again():
    v = o.View()
    v.begin()
    v.container("c", build=lambda c: c.text("in"))
    v.end()
    v.clear()
    assert v.to_html_fragment() == ""


def test_an_append_builder_cannot_end_the_view():
    v = o.View()
    v.begin()
    box = v.container("box", "box")
    v.end()
    raised = []

    def build(inner):
        for call in (inner.clear, inner.begin, inner.end):
            try:
                call()
            except RuntimeError as e:
                raised.append(str(e).split("(")[0])
        inner.text("appended")
    box.append(build)
    assert raised == ["View.clear", "View.begin", "View.end"]
    assert "appended" in v.to_html_fragment()


# (name, the App call) made from inside the App's builder and its callbacks.
APP_CALLS = [
    ("rebuild_view", lambda app: app.rebuild_view()),
    ("set_view", lambda app: app.set_view(lambda v: v.text("other"))),
    ("load_view", lambda app: app.load_view(o.View())),
    ("load_html", lambda app: app.load_html("<p>replaced</p>")),
]


@pytest.mark.parametrize("where", ["builder", "on_item_text", "container_build"])
@pytest.mark.parametrize("name, call", APP_CALLS, ids=[c[0] for c in APP_CALLS])
def test_app_calls_that_would_pull_the_pass_away_are_refused(where, name, call):
    app = o.App()
    raised = []
    hook = once(call, app, raised)

    def builder(v):
        v.heading(1, "title")
        if where == "builder":
            hook()
        p = o.VirtualListProvider().on_item_count(lambda: 3).on_item_text(
            lambda i: (hook() if where == "on_item_text" else None, "row %d" % i)[1])
        v.virtual_list("list", p)
        v.container("c", build=lambda c: (hook() if where == "container_build" else None, c.text("in")))
        v.paragraph("after")

    app.set_view(builder)
    assert raised == ["App::%s: the view builder is running" % name]
    # The App builds again.
    app.rebuild_view()


# --- provider answers of the wrong type ---------------------------------------------

WRONG_ANSWERS = [
    ("on_item_count", float("nan"), TypeError, "on_item_count must return an int from 0 to 18446744073709551615, "
     "not float"),
    ("on_item_count", -1, ValueError, "on_item_count must return an int from 0 to 18446744073709551615, not -1"),
    ("on_item_count", 2 ** 70, ValueError, "on_item_count must return an int from 0 to 18446744073709551615, "
     "not 1180591620717411303424"),
    ("on_item_count", "5", TypeError, "on_item_count must return an int from 0 to 18446744073709551615, not str"),
    ("on_item_count", None, TypeError, "on_item_count must return an int from 0 to 18446744073709551615, "
     "not NoneType"),
    ("on_item_size", "3", TypeError, "on_item_size must return a float, not str"),
    ("on_item_text", None, TypeError, "on_item_text must return a str, not NoneType"),
    ("on_item_text", 5, TypeError, "on_item_text must return a str, not int"),
    ("on_is_selected", [], TypeError, "on_is_selected must return a bool, not list"),
]


@pytest.mark.parametrize("setter, answer, error, message", WRONG_ANSWERS)
def test_a_wrong_answer_names_the_provider_method_and_the_type(unraisable, setter, answer, error, message):
    p = o.VirtualListProvider().on_item_count(lambda: 2)
    getattr(p, setter)(lambda *args: answer)
    view = o.View()
    view.begin()
    with pytest.raises(error) as info:
        view.virtual_list("list", p)
    view.end()
    assert str(info.value) == message
    assert unraisable == []


@pytest.mark.parametrize("answer, error, message", [
    (2 ** 31, ValueError, "on_depth must return an int from -2147483648 to 2147483647, not 2147483648"),
    (1.5, TypeError, "on_depth must return an int from -2147483648 to 2147483647, not float"),
])
def test_a_wrong_tree_depth_names_the_method(answer, error, message):
    view = o.View()
    view.begin()
    with pytest.raises(error) as info:
        view.virtual_tree("tree", o.VirtualTreeProvider().on_item_count(lambda: 1).on_depth(lambda i: answer))
    view.end()
    assert str(info.value) == message


# --- text that is not valid UTF-8 -----------------------------------------------------

BAD = b"a\xffb\xe2\x82c\xed\xa0\x80"  # a lone byte, a cut sequence, a surrogate
GOOD = "a\ufffdb\ufffdc\ufffd\ufffd\ufffd"

TEXT_ENTRIES = [
    ("text", lambda v: v.text(BAD)),
    ("heading", lambda v: v.heading(2, BAD)),
    ("button_label", lambda v: v.button(BAD, key="b")),
    ("key", lambda v: v.button("b", key=b"k" + BAD)),
    ("classes", lambda v: v.container(BAD)),
    ("attr_value", lambda v: v.button("b", key="b").attr("title", BAD)),
    ("attr_name", lambda v: v.button("b", key="b").attr(b"data-" + BAD, "x")),
    ("input_value", lambda v: v.input("label", BAD, key="in")),
    ("dropdown", lambda v: v.dropdown("label", [BAD, "x"], key="dd")),
    ("html", lambda v: v.html(BAD)),
    ("element_tag", lambda v: v.element(b"x" + BAD)),
    ("selector", lambda v: v.selector("accent", BAD)),
    ("framework_version", lambda v: v.set_framework_version(BAD)),
    ("menu_id", lambda v: v.menu(b"m" + BAD, lambda m: m.menu_item(BAD, key="i"))),
]


@pytest.mark.parametrize("name, enter", TEXT_ENTRIES, ids=[t[0] for t in TEXT_ENTRIES])
def test_text_entering_a_view_is_valid_utf8(name, enter):
    v = o.View()
    v.begin()
    enter(v)
    v.end()
    fragment = v.to_html_fragment()
    document = v.to_html_document()
    v.diagnostics()
    v.framework_version()
    assert GOOD in fragment + document or "\ufffd" in fragment + document + "".join(v.diagnostics())
    for key in ("b", "in", "dd", "i"):
        handle = v.button_at(key)
        handle.attr("title")
        handle.text
        ref = v.find_widget(key)
        ref.attr_value("title")
        ref.text_value()
        ref.name()


def test_a_text_handle_write_is_made_valid():
    v = o.View()
    v.begin()
    v.button("b", key="b")
    v.end()
    button = v.button_at("b")
    button.set_attr("title", BAD)
    button.label = BAD
    assert button.attr("title") == GOOD
    assert button.label == GOOD
    assert v.find_widget("b").attr_value("title") == GOOD
