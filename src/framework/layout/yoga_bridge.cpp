// The Yoga bridge: the kept tree synced to the blocks, Yoga run over it (on a
// worker thread with a big stack for deep trees), and the rects read back.
#include "layout/yoga_bridge.hpp"

#include "layout/kept_yoga_tree.hpp"
#include "layout/yoga_read_back.hpp"
#include "layout/yoga_tree_sync.hpp"

#include <yoga/Yoga.h>

#include <pthread.h>

#include <algorithm>
#include <vector>

namespace orvaneui::detail {

namespace {

// Trees deeper than this are laid out on a worker thread with a big stack.
constexpr int kInlineDepthLimit = 256;
constexpr std::size_t kStackPerLevel = 16 * 1024;
constexpr std::size_t kMinWorkerStack = 64u * 1024u * 1024u;

struct CalculateJob {
    YGNodeRef root;
    float width;
};

void* run_calculate(void* arg) {
    const auto* job = static_cast<const CalculateJob*>(arg);
    YGNodeCalculateLayout(job->root, job->width, YGUndefined, YGDirectionLTR);
    return nullptr;
}

// Yoga recurses once per level of nesting (several frames each), so a deep
// tree gets a thread whose stack grows with the depth.
void calculate(KeptYogaTree& tree, int width) {
    CalculateJob job{tree.root(), static_cast<float>(width)};
    const int depth = tree.bridge_buffers().depth;
    if (depth <= kInlineDepthLimit) {
        run_calculate(&job);
        return;
    }
    pthread_attr_t attr;
    pthread_t thread;
    const std::size_t stack = std::max(kMinWorkerStack, static_cast<std::size_t>(depth) * kStackPerLevel);
    bool started = pthread_attr_init(&attr) == 0;
    if (started) {
        started = pthread_attr_setstacksize(&attr, stack) == 0 && pthread_create(&thread, &attr, run_calculate, &job) == 0;
        pthread_attr_destroy(&attr);
    }
    if (started) {
        pthread_join(thread, nullptr);
    } else {
        run_calculate(&job);
    }
}

} // namespace

void layout_blocks_with_yoga(KeptYogaTree& tree, int width, int height, std::span<const BlockLayoutInput> inputs,
                             std::span<Rect> rects, Painter* painter, std::span<RectF> rectsf,
                             const ComputedStyle* root, bool rects_kept, const ChangedInputs* changed_inputs,
                             ChangedRects* changed_rects) {
    sync_yoga_tree(tree, width, height, inputs, painter, root, changed_inputs);
    calculate(tree, width);
    // A block that became fixed or stopped being so is placed afresh even
    // where Yoga kept its node (absolute and fixed boxes can share a style).
    BridgeBuffers& buffers = tree.bridge_buffers();
    const std::vector<char>& fixed = buffers.fixed;
    const bool fixed_kept = !buffers.fixed_changed || fixed == tree.placed_fixed();
    rects_kept = rects_kept && fixed_kept;
    // A copy: a sync that visits only some blocks keeps the rest of `fixed`.
    if (!fixed_kept) tree.placed_fixed() = fixed;
    buffers.fixed_changed = false;
    read_back_rects(tree, inputs, rects, rectsf, rects_kept, changed_rects);
}

} // namespace orvaneui::detail
