// The smallest program on orvaneui: loads a page into a Document, lays it out
// for an 800 x 600 viewport and prints where one element landed.
#include <orvaneui/document.hpp>

#include <cstdio>

int main() {
    orvaneui::Document document;
    document.set_html(R"(<!doctype html>
<style>
  body { margin: 0; }
  .row { display: flex; height: 300px; }
  #sidebar { width: 240px; }
  #content { flex: 1; padding: 16px; }
</style>
<div class="row"><div id="sidebar"></div><div id="content">Hello</div></div>)");
    document.layout(800, 600, nullptr);
    const orvaneui::Rect r = document.find_element_rect("#content");
    std::printf("#content: x=%d y=%d w=%d h=%d\n", r.x, r.y, r.w, r.h);
    return r.w > 0 ? 0 : 1;
}
