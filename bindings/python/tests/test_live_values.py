"""A field built by a Python view shows what the application holds: after
the user typed and the view was rebuilt, a value the application sets
replaces the typed text, so the next keys edit what is shown; and later
picks of a dropdown reach the application and the dropdown."""

import _orvaneui as o
from app_support import pointer


def deepest_at(document, tag, **attrs):
    """The centre of the first element with this tag (and these attributes)
    found under the pointer, scanning the laid-out page."""
    for y in range(2, 600, 4):
        for x in range(2, 800, 8):
            document.dispatch(pointer(o.EventType.MouseMove, x, y))
            info = document.hovered_info()
            if info.valid and info.tag == tag and all((k, v) in info.attrs for k, v in attrs.items()):
                b = info.bounds
                return b.x + b.w // 2, b.y + b.h // 2
    raise AssertionError(f"no {tag} {attrs}")


def click(app, at):
    app.dispatch(pointer(o.EventType.MouseMove, *at))
    app.dispatch(pointer(o.EventType.MouseDown, *at))
    app.dispatch(pointer(o.EventType.MouseUp, *at))


def typed(app, text):
    event = o.Event()
    event.type = o.EventType.TextInput
    event.text = text
    app.dispatch(event)


def test_the_value_the_application_sets_replaces_typed_text_and_later_picks_reach_everyone():
    state = {"name": "a", "sort": "Name", "note": "first"}

    def build(v):
        v.paragraph(state["note"], key="note")
        v.input("Name", state["name"], key="name").on_change(lambda s: state.__setitem__("name", s))
        v.dropdown("Sort", ["Name", "Size", "Date"], state["sort"], key="sort").on_change(
            lambda s: state.__setitem__("sort", s))

    app = o.App()
    app.set_view(build)
    document = app.document()
    document.layout(800, 600)
    state["note"] = "second"
    app.rebuild_view()
    document.layout(800, 600)

    click(app, deepest_at(document, "input"))
    typed(app, "bcd")
    assert state["name"] == "abcd"
    app.rebuild_view()
    document.layout(800, 600)

    # The application empties the field; what the user types next follows
    # what the field shows.
    state["name"] = ""
    app.rebuild_view()
    document.layout(800, 600)
    typed(app, "z")
    assert state["name"] == "z"

    for pick in ("Size", "Date"):
        click(app, deepest_at(document, "select"))
        document.layout(800, 600)
        click(app, deepest_at(document, "button", role="option", value=pick))
        assert state["sort"] == pick
        app.rebuild_view()
        document.layout(800, 600)
    deepest_at(document, "select", value="Date")
