"""The Tavrin icon names in code point order: the icon at position i is drawn
at U+E000 + i in the icon font and named by the class "ti-<name>" in the
stylesheet. The font, the stylesheet and the view builder's check of icon
names (run as a program, this file writes its C++ table) all read this one
list."""

FIRST_CODE_POINT = 0xE000

ICON_NAMES = """
adsr ai airbrush alert align-b align-c-h align-c-v align-l align-r align-t arm
arp array aspect axes bars beat blade blur bolt bone brush bug burn cable camera
caret-up-down check check-circle chevron-down chevron-left chevron-right
chevron-up clip clone close cog color-grade compress cone copy cpu cross-target
cube curve cut cylinder decimate tavrin delete distribute-h distribute-v dodge
droplet drum duplicate edit envelope eq eraser error export extrude eye eye-off
eyedropper fade-in fade-out fast-forward file fill filmstrip filter-bp
filter-hp filter-lp filter-notch fit flow folder folder-open fullscreen gain
gate gizmo gizmo-off glide globe gpu graph grid grip grip-h group headphones
heart heart-outline help history-brush image import info key keyframe keys
lasso layer-mask layers lfo light limiter link link-broken link-broken-old lock
loop magnet marker marker-in marker-out marker-pen marquee menu mesh metronome
mic midi minus mirror mixer-brush modulate modwheel mono more-h more-v move mute
normals opacity oscillator palette pan paste pause pen pencil piano pin
pitchbend pivot pivot-rotate plane play plus poly portamento preset pressure
record redo render rewind ripple rocket rotate sample save scale scale-corners
search select shaded sharpen sidechain skip-back skip-fwd slip smudge snap
snap-grid snap-pos snap-rot solo speaker sphere splice spline sponge stamp star
star-outline stereo stop subdivide tablet-pen tag tempo texture textured
timeline torus track-a track-v transition trash undo ungroup unlock uv vibrato
view-bbox view-lit view-render view-solid view-tex view-wire voice volume
wave-noise wave-saw wave-sine wave-square wave-tri wireframe zoom-in zoom-out
""".split()

assert len(ICON_NAMES) == 225 and len(set(ICON_NAMES)) == 225


def write_cpp(path):
    """Writes the names as the C++ source of detail::icon_names(), in byte
    order for a binary search (src/framework/view_builder/icon_names.hpp)."""
    rows = "".join('    "%s",\n' % name for name in sorted(ICON_NAMES))
    text = ("// Generated at build time from tools/tavrin_icon_names.py; do not edit.\n"
            '#include "view_builder/icon_names.hpp"\n\n'
            "namespace orvaneui::detail {\n\nnamespace {\n\n"
            "constexpr std::string_view kIconNames[%d] = {\n%s};\n\n} // namespace\n\n"
            "std::span<const std::string_view> icon_names() { return kIconNames; }\n\n"
            "} // namespace orvaneui::detail\n") % (len(ICON_NAMES), rows)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    import sys
    if len(sys.argv) != 2:
        sys.exit("usage: tavrin_icon_names.py OUTPUT.cpp")
    write_cpp(sys.argv[1])
