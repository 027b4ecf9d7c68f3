// Image handles: slots, generations, deferred deletes and detaching.
#include "paint/image_registry.hpp"
#include "support/call_log_painter.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace orvaneui {
namespace {

using detail::ImageRegistry;

// Four bytes a pixel, each 0x40. The width is widened to size_t before multiplying, so a negative
// side would ask for a huge buffer; the test of height -1 therefore passes pixels for a valid
// size.
std::vector<std::uint8_t> pixels(int w, int h) { return std::vector<std::uint8_t>(std::size_t(w) * h * 4, 0x40); }

struct Registry : ::testing::Test {
    // Declared before the registry so that it is destroyed after it: the registry keeps working
    // with this painter's address until detach.
    test::CallLogPainter gpu;
    std::shared_ptr<ImageRegistry> registry = ImageRegistry::make();

    void SetUp() override { registry->attach(&gpu); }
    // Detaching goes through the registry pointer, so a test that resets the pointer has to put a
    // registry back before it ends.
    void TearDown() override { registry->detach(); }
    ImageHandle create(int w = 2, int h = 2) { return registry->create_image_rgba(w, h, pixels(w, h)); }
};

// Joins before returning, so the callable has finished and its effects are visible to the checks
// that follow on the owner thread.
template <class F>
void on_worker(F&& f) {
    std::thread t(std::forward<F>(f));
    t.join();
}

TEST_F(Registry, CreationChecksSizeBytesAndThread) {
    // A 2 x 2 image needs 2 x 2 x 4 = 16 bytes; this buffer is one short.
    EXPECT_FALSE(registry->create_image_rgba(2, 2, std::vector<std::uint8_t>(15)).is_valid());
    EXPECT_FALSE(registry->create_image_rgba(0, 2, {}).is_valid());
    EXPECT_FALSE(registry->create_image_rgba(2, -1, pixels(2, 1)).is_valid());
    // These sides need 2^62 bytes, a product that wraps to 0 in 32 bits, so the size check has to
    // survive the multiplication and not accept the 4 bytes given.
    EXPECT_FALSE(registry->create_image_rgba(0x40000000, 0x40000000, pixels(1, 1)).is_valid());
    on_worker([&] { EXPECT_FALSE(create().is_valid()) << "only the owner thread creates"; });
    EXPECT_EQ(gpu.log(), "") << "the painter was never asked";

    const ImageHandle image = registry->create_image_rgba(2, 2, std::vector<std::uint8_t>(16));
    ASSERT_TRUE(image.is_valid());
    EXPECT_EQ(image.backend_id(), 1u);
    EXPECT_EQ(image.lease()->slot, 1u);
    EXPECT_EQ(image.lease()->generation, 1u);
    EXPECT_EQ(gpu.log(), "create_image_rgba 2x2\n");
}

TEST_F(Registry, ReleasedSlotsAreReusedWithANewGeneration) {
    ImageHandle first = create();
    ImageHandle copy = first;
    // Built by hand from registry, slot and generation, because a copy of the handle would share
    // its lease and keep the image alive.
    ImageHandle stale(std::make_shared<detail::ImageLease>());
    stale.lease()->registry = registry;
    stale.lease()->slot = 1;
    stale.lease()->generation = 1; // a second, non-owning lease on the same slot
    first.reset();
    EXPECT_TRUE(copy.is_valid()) << "copies share one lease";
    EXPECT_EQ(gpu.log(), "create_image_rgba 2x2\n");
    copy.reset();
    EXPECT_EQ(gpu.log(), "create_image_rgba 2x2\ndelete_image 1\n") << "the last copy released it";
    EXPECT_FALSE(stale.is_valid());
    EXPECT_EQ(stale.backend_id(), 0u);

    // The slot number comes back but the generation goes from 1 to 2, which is what tells this
    // handle from the stale one.
    const ImageHandle second = create();
    EXPECT_EQ(second.lease()->slot, 1u);
    EXPECT_EQ(second.lease()->generation, 2u);
    EXPECT_TRUE(second.is_valid());
    EXPECT_FALSE(stale.is_valid()) << "an old generation never sees the new image";
    const ImageHandle third = create();
    EXPECT_EQ(third.lease()->slot, 2u);
    // Two images are alive, in slots 1 and 2, yet the count is 3: it includes an entry below the
    // first slot handed out.
    EXPECT_EQ(registry->slot_count(), 3u);
}

TEST_F(Registry, ReleaseOnAnotherThreadIsDeferredToTheOwner) {
    ImageHandle image = create();
    const std::uint32_t id = image.backend_id();
    // Names slot 1 with generation 2, the number the slot takes as soon as the image is released.
    // The generations then match while the delete is still pending, so validity has to depend on
    // the pending state as well.
    auto lease_for_new_generation = std::make_shared<detail::ImageLease>();
    lease_for_new_generation->registry = registry;
    lease_for_new_generation->slot = 1;
    lease_for_new_generation->generation = 2;
    const ImageHandle holder(lease_for_new_generation);

    // Moving the handle into the closure leaves no copy on the owner thread, so the last reference
    // goes away on the worker. The lambda is mutable because reset changes the captured handle.
    on_worker([moved = std::move(image)]() mutable { moved.reset(); });
    EXPECT_EQ(gpu.log(), "create_image_rgba 2x2\n") << "no delete off the owner thread";
    EXPECT_TRUE(registry->slot_pending(1));
    EXPECT_EQ(registry->slot_generation(1), 2u);
    EXPECT_FALSE(holder.is_valid());
    on_worker([&] { EXPECT_EQ(holder.backend_id(), 0u) << "no flush off the owner thread"; });
    EXPECT_EQ(gpu.images.count(static_cast<int>(id)), 1u) << "the painter image is still alive";

    // Creation on the owner flushes first, which frees slot 1 in time for the new image to take
    // it.
    const ImageHandle next = create();
    EXPECT_EQ(gpu.log(), "create_image_rgba 2x2\ndelete_image 1\ncreate_image_rgba 2x2\n")
        << "the owner deletes the pending image before creating";
    EXPECT_FALSE(registry->slot_pending(1));
    EXPECT_EQ(next.lease()->slot, 1u);
}

TEST_F(Registry, BackendIdOnTheOwnerFlushesPendingDeletes) {
    ImageHandle a = create();
    const ImageHandle b = create();
    // The image of a is now waiting for its delete; asking b, an unrelated handle, for its id on
    // the owner is enough to carry it out.
    on_worker([moved = std::move(a)]() mutable { moved.reset(); });
    gpu.clear();
    EXPECT_EQ(b.backend_id(), 2u);
    EXPECT_EQ(gpu.log(), "delete_image 1\n");
}

TEST_F(Registry, UpdateKeepsTheSizeAndTheThread) {
    const ImageHandle image = create(2, 2);
    gpu.clear();
    // The image was created as 2 x 2, so an update must bring exactly 16 bytes.
    EXPECT_FALSE(image.update(std::vector<std::uint8_t>(15)));
    on_worker([&] { EXPECT_FALSE(image.update(pixels(2, 2))); });
    EXPECT_EQ(gpu.log(), "");
    EXPECT_TRUE(image.update(pixels(2, 2)));
    EXPECT_EQ(gpu.log(), "update_image 1\n");
    EXPECT_FALSE(ImageHandle{}.update(pixels(2, 2)));
}

TEST_F(Registry, DetachInvalidatesEveryHandleForGood) {
    ImageHandle image = create();
    ImageHandle other = create();
    on_worker([moved = std::move(other)]() mutable { moved.reset(); }); // pending at detach
    gpu.clear();
    // Slot 1 is still held by a live handle and slot 2 is waiting for its delete; detach has to
    // delete both while the painter is attached.
    registry->detach();
    EXPECT_EQ(gpu.log(), "delete_image 1\ndelete_image 2\n") << "pending or not";
    EXPECT_FALSE(image.is_valid());
    EXPECT_EQ(image.backend_id(), 0u);
    EXPECT_FALSE(create().is_valid()) << "no painter";

    registry->attach(&gpu);
    gpu.clear();
    EXPECT_FALSE(image.is_valid()) << "also after attaching again";
    // This lease still carries generation 1 while the slot has moved on to 2, so its release must
    // not reach the painter or disturb a later image in the slot.
    image.reset();
    EXPECT_EQ(gpu.log(), "") << "dropping it later does nothing";
    const ImageHandle fresh = create();
    EXPECT_EQ(fresh.lease()->slot, 1u);
    EXPECT_EQ(fresh.lease()->generation, 2u) << "detach moved every generation on";
}

TEST_F(Registry, HandlesOutlivingTheRegistryAreInert) {
    const ImageHandle image = create();
    registry->detach();
    // Drops the fixture's reference while the handle still holds its lease, so the calls below
    // must cope without a painter behind them.
    registry.reset();
    EXPECT_FALSE(image.is_valid());
    EXPECT_EQ(image.backend_id(), 0u);
    EXPECT_FALSE(image.update(pixels(2, 2)));
    registry = ImageRegistry::make(); // for TearDown
}

// Creation can fail in two ways, by returning 0 or by throwing, and deletion throws every time.
// With both flags off, creation goes to the logging painter and yields a usable id.
struct FailingPainter : test::CallLogPainter {
    bool refuse = false;
    bool throw_on_create = false;
    int create_image_rgba(int w, int h, const std::uint8_t* p) override {
        if (throw_on_create) throw std::runtime_error("out of textures");
        return refuse ? 0 : CallLogPainter::create_image_rgba(w, h, p);
    }
    void delete_image(int) override { throw std::runtime_error("lost context"); }
};

TEST(ImageRegistry, PainterFailuresLeaveTheTableConsistent) {
    FailingPainter gpu;
    auto registry = ImageRegistry::make();
    registry->attach(&gpu);
    gpu.refuse = true;
    EXPECT_FALSE(registry->create_image_rgba(1, 1, pixels(1, 1)).is_valid());
    gpu.refuse = false;
    gpu.throw_on_create = true;
    // An exception during creation reaches the caller, unlike one thrown by a delete, which the
    // checks below expect to be absorbed.
    EXPECT_THROW(registry->create_image_rgba(1, 1, pixels(1, 1)), std::runtime_error);
    gpu.throw_on_create = false;

    ImageHandle image = registry->create_image_rgba(1, 1, pixels(1, 1));
    ASSERT_TRUE(image.is_valid()) << "the mutex was released after the throw";
    EXPECT_EQ(image.lease()->slot, 1u) << "failed creations hold no slot";
    // The release calls delete_image, which throws. The slot must still move to generation 2 and
    // stay usable, or one failed delete would block it.
    EXPECT_NO_THROW(image.reset());
    EXPECT_EQ(registry->slot_generation(1), 2u);
    // The temporary handle dies at the end of this statement, so another throwing delete is
    // absorbed before detach runs.
    EXPECT_TRUE(registry->create_image_rgba(1, 1, pixels(1, 1)).is_valid());
    EXPECT_NO_THROW(registry->detach());
}

} // namespace
} // namespace orvaneui
