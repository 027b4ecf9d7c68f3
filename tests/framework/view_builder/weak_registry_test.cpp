// The weak registry, View identity and moves.
#include "support/view_nodes.hpp"

#include "view_builder/weak_registry.hpp"
#include "support/child_process.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace orvaneui {
namespace {

// Checks that a weak handle resolves while its object is alive and gives null once that object is
// destroyed or moved from. A handle pairs a registry slot with a generation, so a reused slot does
// not bring an old handle back. One registry serves the whole process, which is why tests read
// slot numbers from live objects; the test that needs a fixed slot runs in a child process. Bare
// Probe objects exercise the registry itself, and View objects show the same rules through
// WeakViewRef, WidgetRef and View::Scope.
struct Probe : Trackable {};

TEST(WeakRegistry, TheFirstRegistrationOfAProcessGetsSlotOne) {
    // A fresh process, so that no earlier test registered anything.
    EXPECT_EQ(test::run_in_child([] {
                  View view(ViewTheme::Plain);
                  const detail::WeakHandle handle = detail::WeakHandle::to_slot(&detail::weak_registry(), 1);
                  // The outcome travels back as a number, 0 for a match, because a gtest failure
                  // recorded in the child would not reach this process.
                  return handle.get() == &view ? 0 : 1;
              }),
              0);
}

TEST(WeakRegistry, SlotZeroAndMissingRegistriesNeverResolve) {
    Probe probe;
    EXPECT_NE(probe.weak_handle().slot(), 0u);
    EXPECT_EQ(detail::WeakHandle::to_slot(&detail::weak_registry(), 0).get(), nullptr);
    EXPECT_EQ(detail::WeakHandle::to_slot(&detail::weak_registry(), 0).generation(), 0u);
    // Slot 1073741824 lies far beyond those in use, so the lookup has to check the range instead
    // of reading the slot.
    EXPECT_EQ(detail::WeakHandle::to_slot(&detail::weak_registry(), 1u << 30).get(), nullptr);
    EXPECT_EQ(detail::WeakHandle().get(), nullptr);
}

TEST(WeakRegistry, AHandleToADestroyedObjectStaysStaleWhenItsSlotIsReused) {
    auto first = std::make_unique<Probe>();
    const detail::WeakHandle handle = first->weak_handle();
    EXPECT_EQ(handle.get(), static_cast<Trackable*>(first.get()));
    const std::uint32_t slot = handle.slot();
    first.reset();
    EXPECT_EQ(handle.get(), nullptr);
    Probe second; // takes the lowest free slot: the one just released
    EXPECT_EQ(second.weak_handle().slot(), slot);
    EXPECT_EQ(handle.get(), nullptr);
    // A copy is a new object with a slot of its own.
    Probe copy(second);
    EXPECT_NE(copy.weak_handle().slot(), second.weak_handle().slot());
}

TEST(WeakRegistry, GenerationWrapsPastZeroToOne) {
    auto probe = std::make_unique<Probe>();
    const std::uint32_t slot = probe->weak_handle().slot();
    detail::set_weak_slot_generation_for_testing(slot, 0xFFFFFFFFu);
    // Taken after the generation is forced, because the handle carries its own copy: one made
    // earlier would already be stale here.
    const detail::WeakHandle handle = probe->weak_handle();
    EXPECT_EQ(handle.generation(), 0xFFFFFFFFu);
    probe.reset();
    // Releasing the slot adds one to the generation. 0xFFFFFFFF would wrap to 0, which is what
    // slot 0 reports, so the count goes on to 1.
    EXPECT_EQ(detail::weak_slot_generation(detail::weak_registry(), slot), 1u);
    EXPECT_EQ(handle.get(), nullptr);
}

TEST(ViewIdentity, HandlesMadeBeforeAMoveGoStale) {
    View source(ViewTheme::Tavrin);
    test::paragraph(source, "a", "a");
    source.end();
    const detail::WeakViewRef before(&source);
    const WidgetRef ref = source.find_widget("a");
    EXPECT_EQ(before.get(), &source);
    ASSERT_TRUE(ref);

    View target(std::move(source));
    EXPECT_EQ(before.get(), nullptr);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.attr_value("data-orv-name", "gone"), "gone");
    EXPECT_EQ(detail::WeakViewRef(&source).get(), nullptr); // the moved-from View has no slot
    EXPECT_EQ(detail::WeakViewRef(&target).get(), &target);
    EXPECT_TRUE(target.find_widget("a"));
    EXPECT_EQ(target.theme(), ViewTheme::Tavrin);

    // Move assignment: the target's own earlier handles go stale too.
    View other(ViewTheme::Plain);
    const detail::WeakViewRef target_before(&target);
    other = std::move(target);
    EXPECT_EQ(target_before.get(), nullptr);
    EXPECT_EQ(detail::WeakViewRef(&other).get(), &other);
    EXPECT_TRUE(other.find_widget("a"));
    EXPECT_EQ(other.theme(), ViewTheme::Tavrin);
}

TEST(ViewIdentity, SelfMoveAssignmentChangesNothing) {
    View view(ViewTheme::Plain);
    test::paragraph(view, "a", "a");
    view.end();
    const detail::WeakViewRef handle(&view);
    View& alias = view;
    // Moving through the alias avoids writing view = std::move(view), which compilers can warn
    // about.
    view = std::move(alias);
    EXPECT_EQ(handle.get(), &view);
    EXPECT_TRUE(view.find_widget("a"));
}

TEST(ViewIdentity, DestroyingTheViewMakesRefsAndScopesInert) {
    // Held by pointer so that the View can be destroyed while the scope and the ref made from it
    // still exist.
    auto view = std::make_unique<View>(ViewTheme::Plain);
    view->begin(nullptr);
    View::Scope scope = view->container("", "box");
    test::paragraph(*view, "a", "a");
    const WidgetRef ref = view->find_widget("a");
    EXPECT_TRUE(ref);
    EXPECT_TRUE(scope);
    view.reset();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(scope);
    EXPECT_EQ(scope.resolve_owner(), nullptr);
    EXPECT_FALSE(scope.ref());
    EXPECT_FALSE(ref.find_widget("a"));
    // The scope ends here without a View: nothing happens.
}

} // namespace
} // namespace orvaneui
