import sys, _orvaneui as o
app, clicks, frames = o.App(title="Hello"), [0], [0]
def click() -> None: clicks[0] += 1; app.invalidate()
app.set_view(lambda v: (v.heading(1, "Hello, OrvaneUI"), v.button(f"Clicked {clicks[0]} times", key="count").on_click(click)))
limit = int(sys.argv[sys.argv.index("--frames") + 1]) if "--frames" in sys.argv else 0
def tick(dt: float) -> None:
    frames[0] += 1
    if frames[0] == limit: app.quit()
app.on_frame(tick)
sys.exit(app.run())
