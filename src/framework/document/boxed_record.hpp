// An optional record kept on the heap behind one pointer, copied deeply.
// Large per-block records that only a few blocks have (text controls,
// running animations, grid templates) sit behind one of these so the block
// list stays small and dense.
#pragma once

#include <memory>
#include <utility>

namespace orvaneui::detail {

template <class T>
class BoxedRecord {
public:
    BoxedRecord() = default;
    BoxedRecord(const BoxedRecord& other) : record(other.record ? std::make_unique<T>(*other.record) : nullptr) {}
    BoxedRecord(BoxedRecord&&) noexcept = default;
    BoxedRecord& operator=(const BoxedRecord& other) {
        if (this != &other) record = other.record ? std::make_unique<T>(*other.record) : nullptr;
        return *this;
    }
    BoxedRecord& operator=(BoxedRecord&&) noexcept = default;

    // The record, or a shared default-constructed one when absent.
    const T& get() const {
        static const T empty{};
        return record ? *record : empty;
    }
    // The record, created on first use.
    T& edit() {
        if (!record) record = std::make_unique<T>();
        return *record;
    }
    bool present() const { return record != nullptr; }
    void reset() { record.reset(); }

private:
    std::unique_ptr<T> record;
};

} // namespace orvaneui::detail
