// The four callbacks an App hands the window layer, each with the App's
// record as user data, and the window layer's logger.
#pragma once

#include "orvaneui/sapp.hpp"

#include <cstdint>

namespace orvaneui::detail {

// Starts the GPU; when it cannot, the run ends with exit code 1.
void app_init_cb(void* record);
// Produces one frame (frame_loop.cpp). A nested call is refused; a failure
// inside ends the run with exit code 1.
void app_frame_cb(void* record);
// Stops the GPU.
void app_cleanup_cb(void* record);
// Handles one window event (event_callback.cpp); a failure inside ends the
// run with exit code 1.
void app_event_cb(const sapp_event* event, void* record);
// Reports the window layer's failures to the log; a window that cannot be
// opened ends the run with exit code 1.
void app_window_log(const char* tag, std::uint32_t level, std::uint32_t item, const char* message,
                    std::uint32_t line, const char* file, void* record);

} // namespace orvaneui::detail
