// Free heap pages back to the system, where the C library can.
#include "core/heap_trim.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orvaneui::detail {

bool return_free_heap_pages() {
#if defined(__GLIBC__)
    // Freed blocks stay resident in glibc's arenas (also big ones, once the
    // mmap threshold has risen past them) until trimmed.
    return malloc_trim(0) != 0;
#else
    return false;
#endif
}

} // namespace orvaneui::detail
