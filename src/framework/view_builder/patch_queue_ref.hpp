// Resolving a weak handle taken from a RemotePatchQueue.
#pragma once

#include "orvaneui/remote_patch.hpp"

namespace orvaneui::detail {

// The queue, or null when the handle is empty or its queue is gone. The
// handle must come from RemotePatchQueue::weak_handle.
inline RemotePatchQueue* resolve_patch_queue(const WeakHandle& handle) {
    void* object = handle.get();
    return object != nullptr ? static_cast<RemotePatchQueue*>(static_cast<Trackable*>(object)) : nullptr;
}

} // namespace orvaneui::detail
