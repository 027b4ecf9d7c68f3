"""Garbage collection of the objects whose native side keeps Python
callables: a callable that refers back to the object keeping it makes a
cycle, which the collector ends once nothing else refers to it."""

import gc
import weakref

import _orvaneui as o


def test_apps_whose_callbacks_refer_to_them_are_freed():
    alive = []
    for i in range(200):
        app = o.App()
        app.on_frame(lambda dt, app=app: app.invalidate())
        app.on_event(lambda event, hover, app=app: app.pointer_captured())

        def builder(v, app=app):
            v.button("Quit", key="quit").on_click(lambda: app.quit(0))
            v.button("Again", key="again").on_click(lambda: app.invalidate())
        app.set_view(builder)
        alive.append(weakref.ref(app))
        del app, builder
        if i % 20 == 19:
            gc.collect()
    gc.collect()
    assert [r for r in alive if r() is not None] == []


def view_referred_to_by_its_handlers():
    """A View whose handlers, dock provider and list provider refer to it;
    weak references to the View and the provider."""
    v = o.View()
    v.begin()
    v.button("b", key="b").on_click(lambda: v.clear())
    v.input("i", key="i").on_change(lambda value: v.find_widget("b").text(value))
    v.button_at("b").on_click(lambda: v.diagnostics())
    v.set_dock_size_provider(lambda panel: len(v.diagnostics()))
    provider = o.VirtualListProvider().on_item_count(lambda: 3).on_item_text(lambda i: v.framework_version())
    v.virtual_list("list", provider)
    v.end()
    return [weakref.ref(v), weakref.ref(provider)]


def test_a_view_whose_handlers_refer_to_it_is_freed():
    gone = view_referred_to_by_its_handlers()
    gc.collect()
    assert [r() for r in gone] == [None, None]


def objects_referred_to_by_their_callbacks():
    p = o.VirtualListProvider()
    p.on_item_count(lambda: p and 1).on_activate(lambda i, mod: p.checkboxes(True))
    t = o.VirtualTreeProvider()
    t.on_toggle(lambda i: t.default_item_size(30))
    s = o.IndexSelection()
    s.on_change(lambda: s.size())
    return [weakref.ref(x) for x in (p, t, s)]


def test_providers_and_selections_that_refer_to_themselves_are_freed():
    gone = objects_referred_to_by_their_callbacks()
    gc.collect()
    assert [r() for r in gone] == [None, None, None]
