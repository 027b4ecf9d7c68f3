/*
 * Fills per-frame telemetry records, formats them as one-line JSON objects and writes them to a
 * file named by an environment variable. The format functions build into the caller's buffer and
 * return 0 when the text does not fit, in which case the sink writes nothing. sink_open_from_env
 * has to succeed before the frame and idle writers do anything; it puts the session line first.
 * sink_close, which is also the exit handler, ends the output for that process. All of them share
 * one Sink: opening_mutex covers opening and closing, sink_mutex the stream.
 */
#include "orvaneui/telemetry.hpp"

#include "core/env_switch.hpp"
#include "core/text_buffer.hpp"
#include "core/trace_line.hpp"
#include "core/utc_timestamp.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <mutex>
#include <unistd.h>

namespace orvaneui {
namespace {

#if defined(__APPLE__)
constexpr const char* kPlatform = "macos";
#elif defined(_WIN32)
constexpr const char* kPlatform = "windows";
#else
// Every target that is neither Apple's nor Windows is reported as "linux".
constexpr const char* kPlatform = "linux";
#endif

} // namespace

// --- record filling ----------------------------------------------------------

void fill_from_render_stats(FrameTelemetry& t, const RenderStats& s) {
    t.prep_us = s.prep_us;
    t.layout_us = s.layout_us;
    t.dl_us = s.dl_us;
    t.rast_us = s.rast_us;
    t.comp_us = s.comp_us;
    t.ops_cached = s.ops_cached;
    t.ops_culled = s.ops_culled;
    t.ops_changed = s.ops_changed;
    t.ops_rects = s.dirty_rects;
    t.dirty_pct_x100 = s.dirty_pct_x100;
    t.rec = s.rec;
    t.dl = s.dl;
    t.rast = s.rast;
    t.partial = s.partial;
    t.direct = s.direct;
    t.reused = s.reused;
    t.anim = s.anim;
}

void fill_mem_delta(FrameTelemetry& t, const mem::Stats& before, const mem::Stats& after) {
    // The live figures are the state at the end, taken from `after` alone; the allocation and free
    // counts are differences between the two snapshots, so `before` must be the earlier one.
    t.mem_live = after.live_bytes;
    t.mem_blocks = after.live_blocks;
    t.mem_allocs = static_cast<std::uint32_t>(after.allocs - before.allocs);
    t.mem_frees = static_cast<std::uint32_t>(after.frees - before.frees);
}

// --- JSON lines ----------------------------------------------------------------

std::size_t format_session_jsonl(char* buf, std::size_t size) {
    const std::string wall = detail::utc_timestamp();
    detail::TextBuffer t(buf, size);
    t.str("{\"v\":").num(1u).str(",\"type\":\"session\",\"schema\":\"telemetry/").num(1u);
    t.str("\",\"orvaneui\":\"").str(kVersion).str("\",\"platform\":\"").str(kPlatform);
    t.str("\",\"pid\":").num(static_cast<int>(getpid())).str(",\"t0_wall\":\"").str(wall).str("\"}");
    return t.finish();
}

std::size_t format_frame_jsonl(const FrameTelemetry& f, char* buf, std::size_t size) {
    detail::TextBuffer t(buf, size);
    t.str("{\"v\":").num(f.v).str(",\"type\":\"frame\",\"frame\":").num(f.frame);
    t.str(",\"t_ms\":").fixed(f.t_ms, 2).str(",\"gap_ms\":").fixed(f.gap_ms, 2);
    t.str(",\"cb_ms\":").fixed(f.cb_ms, 2).str(",\"skipped\":").num(f.skipped);
    t.str(",\"fb\":[").num(f.fb_w).str(",").num(f.fb_h).str("],\"dpi\":").fixed(f.dpi, 2);
    t.str(",\"stage_us\":{\"prep\":").num(f.prep_us).str(",\"layout\":").num(f.layout_us);
    t.str(",\"dl\":").num(f.dl_us).str(",\"rast\":").num(f.rast_us).str(",\"comp\":").num(f.comp_us);
    t.str("},\"ops\":{\"cached\":").num(f.ops_cached).str(",\"culled\":").num(f.ops_culled);
    t.str(",\"changed\":").num(f.ops_changed).str(",\"rects\":").num(f.ops_rects);
    // Hundredths of a percent are split with integers: 1234 prints as 12.34 and 5 as 0.05, where
    // the zero padding keeps it from reading 0.5.
    t.str(",\"dirty_pct\":").num(f.dirty_pct_x100 / 100).str(".").two_digits(f.dirty_pct_x100 % 100);
    // std::to_chars accepts no bool, hence the int conversions; the flags come out as numbers.
    t.str("},\"flags\":{\"rec\":").num(int(f.rec)).str(",\"dl\":").num(int(f.dl));
    t.str(",\"rast\":").num(int(f.rast)).str(",\"partial\":").num(int(f.partial));
    t.str(",\"direct\":").num(int(f.direct)).str(",\"reused\":").num(int(f.reused));
    t.str(",\"anim\":").num(int(f.anim)).str("},\"mem\":{\"live\":").num(f.mem_live);
    t.str(",\"blocks\":").num(f.mem_blocks).str(",\"allocs\":").num(f.mem_allocs);
    t.str(",\"frees\":").num(f.mem_frees).str("}}");
    return t.finish();
}

std::size_t format_idle_jsonl(double t_ms, unsigned long long skipped, char* buf, std::size_t size) {
    detail::TextBuffer t(buf, size);
    t.str("{\"v\":").num(1u).str(",\"type\":\"idle\",\"t_ms\":").fixed(t_ms, 2);
    t.str(",\"skipped\":").num(skipped).str("}");
    return t.finish();
}

// --- sink ---------------------------------------------------------------------

namespace telemetry {
namespace {

// The opening runs once per process: a forked child is another process and
// reads its own environment, so the attempt is stamped with the process id
// that made it (a child would otherwise inherit "already tried").
struct Sink {
    std::FILE* stream = nullptr;
    bool active = false;
    unsigned long long every = 1;
    unsigned long long calls = 0;
    pid_t opened_in = 0;     // the process that made the attempt; 0: none yet
    bool exit_hook = false;  // sink_close registered (a child inherits it)
};

Sink& sink() {
    static Sink s;
    return s;
}

std::mutex& sink_mutex() {
    static std::mutex m;
    return m;
}

// Serialises the opening and the close against it; taken before sink_mutex.
std::mutex& opening_mutex() {
    static std::mutex m;
    return m;
}

void write_line(const char* line, std::size_t len) {
    // Held over the text, the line feed and the flush, so lines from different threads do not mix.
    std::lock_guard lock(sink_mutex());
    Sink& s = sink();
    // After sink_close the stream is null and a late line is dropped.
    if (!s.stream) return;
    std::fwrite(line, 1, len, s.stream);
    std::fputc('\n', s.stream);
    std::fflush(s.stream);
}

// Forgets a parent's sink in a forked child: its stream's lines were flushed
// as written, so closing the child's copy loses nothing and writes nothing.
void forget_inherited(Sink& s) {
    std::lock_guard lock(sink_mutex());
    if (s.stream) std::fclose(s.stream);
    s.stream = nullptr;
    s.active = false;
    // Reset here because open_from_env assigns `every` only for a value above 1. exit_hook is
    // kept, since a forked child inherits the registration too.
    s.every = 1;
    s.calls = 0;
}

void open_from_env() {
    Sink& s = sink();
    const char* path = detail::env_value("ORVANEUI_TELEMETRY");
    if (!path) return;
    // "w" empties an existing file.
    std::FILE* f = std::fopen(path, "w");
    if (!f) {
        detail::trace_printf("[telemetry] cannot open '%s'\n", path);
        return;
    }
    if (const char* every = detail::env_value("ORVANEUI_TELEMETRY_EVERY")) {
        long long n = 0;
        const char* end = every + std::strlen(every);
        auto r = std::from_chars(every, end, n);
        // Parsing stops at the first non-digit, so "10x" gives 10. Text without a number, a value
        // out of range, and anything below 2 leave `every` at 1, which writes each frame.
        if (r.ec == std::errc() && n > 1) s.every = static_cast<unsigned long long>(n);
    }
    sink_mutex(); // exists before the exit handler that uses it is registered
    {
        std::lock_guard lock(sink_mutex());
        s.stream = f;
    }
    char buf[512];
    if (std::size_t n = format_session_jsonl(buf, sizeof buf)) write_line(buf, n);
    if (!s.exit_hook) std::atexit(sink_close);
    s.exit_hook = true;
    // Set last, so that frame and idle lines start only after the session line has been attempted.
    s.active = true;
}

} // namespace

bool sink_open_from_env() {
    std::lock_guard opening(opening_mutex());
    Sink& s = sink();
    const pid_t self = ::getpid();
    if (s.opened_in != self) {
        if (s.opened_in != 0) forget_inherited(s);
        // Stamped before the attempt: when the variable is unset or the file cannot be opened,
        // later calls in this process do not try again.
        s.opened_in = self;
        open_from_env();
    }
    return s.active;
}

bool sink_active() { return sink().active; }

void sink_write_frame(const FrameTelemetry& t) {
    Sink& s = sink();
    if (!s.active) return;
    // Counts every call, written or not. With `every` at 3, calls 0, 3 and 6 are written, so the
    // first frame always qualifies.
    const unsigned long long k = s.calls++;
    if (k % s.every != 0) return;
    char buf[512];
    if (std::size_t n = format_frame_jsonl(t, buf, sizeof buf)) write_line(buf, n);
}

void sink_write_idle(double t_ms, unsigned long long skipped) {
    // Idle lines are not thinned by `every` and do not advance the call count.
    if (!sink().active) return;
    char buf[128];
    if (std::size_t n = format_idle_jsonl(t_ms, skipped, buf, sizeof buf)) write_line(buf, n);
}

void sink_close() {
    // Same lock order as in opening: opening_mutex first, then sink_mutex. Reversing it in one
    // place could deadlock.
    std::lock_guard opening(opening_mutex());
    Sink& s = sink();
    s.active = false;
    s.opened_in = ::getpid(); // a closed sink never opens in this process
    std::lock_guard lock(sink_mutex());
    // A second call, such as the exit handler after an explicit close, finds no stream and does
    // nothing here.
    if (s.stream) {
        std::fflush(s.stream);
        std::fclose(s.stream);
        s.stream = nullptr;
    }
}

} // namespace telemetry
} // namespace orvaneui
