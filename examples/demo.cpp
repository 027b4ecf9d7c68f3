// First look at what the framework can do so far: parse a small page with
// lexbor through the memory front, log through a handler, write a trace span
// and a telemetry line, and print what happened.
#include "orvaneui/log.hpp"
#include "orvaneui/memory.hpp"
#include "orvaneui/telemetry.hpp"
#include "orvaneui/types.hpp"

#include "core/trace.hpp"

#include <lexbor/html/html.h>

#include <cstdio>
#include <string>

using namespace orvaneui;

int main() {
    mem::install_lexbor_hooks();
    set_log_handler([](const LogRecord& r) {
        std::printf("  log  [%s] frame %llu: %.*s\n", log_level_name(r.level),
                    static_cast<unsigned long long>(r.frame), static_cast<int>(r.text.size()), r.text.data());
    });
    detail::set_log_frame_source([] { return std::pair<std::uint64_t, double>(1, 0.0); });

    std::printf("orvaneui %s\n", kVersion);
    const mem::Stats before = mem::stats();
    {
        detail::TraceSpan span("layout");
        lxb_html_document_t* doc = lxb_html_document_create();
        static const char html[] =
            "<!doctype html><html><body><main class='panel'><h1>Settings</h1>"
            "<label>Volume <input type=range></label></main></body></html>";
        lxb_html_document_parse(doc, reinterpret_cast<const lxb_char_t*>(html), sizeof html - 1);
        const mem::Stats parsed = mem::stats();
        std::printf("parsed %zu bytes of HTML: %llu lexbor blocks, %llu bytes live\n", sizeof html - 1,
                    static_cast<unsigned long long>(parsed.live_blocks - before.live_blocks),
                    static_cast<unsigned long long>(parsed.live_bytes - before.live_bytes));
        lxb_html_document_destroy(doc);
    }
    const mem::Stats after = mem::stats();
    std::printf("after destroy: %llu blocks live, peak %llu bytes\n",
                static_cast<unsigned long long>(after.live_blocks), static_cast<unsigned long long>(after.peak_bytes));
    log(LogLevel::Warn, "this warning went through the installed handler");

    const Color clear{30, 30, 46, 255};
    std::printf("clear colour (30,30,46,255): stored word 0x%08x, style word 0x%08x\n", color_word(clear),
                style_word_from_color(clear));

    FrameTelemetry t;
    t.frame = 1;
    t.dpi = 1.0f;
    fill_mem_delta(t, before, after);
    char line[512];
    if (std::size_t n = format_frame_jsonl(t, line, sizeof line)) std::printf("telemetry: %.*s\n", int(n), line);
    std::printf("trace file %s\n", detail::trace_json_enabled() ? "orvaneui_trace.json written" : "off (set ORVANEUI_TRACE_JSON=1)");
    return 0;
}
