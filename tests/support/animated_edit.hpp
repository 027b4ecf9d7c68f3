// Edits one slot's animated style in place for a test and writes it back
// through StyleStore::set_animated at the end of the statement, so the
// store's count of transformed slots stays true: `edit(store, id)->rotate = 1;`.
#pragma once

#include "css/cascade/style_store.hpp"

namespace orvaneui::test {

class AnimatedEdit {
public:
    AnimatedEdit(detail::StyleStore& store, detail::ElementId id) : store_(store), id_(id), style_(store.animated(id)) {}
    ~AnimatedEdit() { store_.set_animated(id_, style_); }
    AnimatedEdit(const AnimatedEdit&) = delete;
    AnimatedEdit& operator=(const AnimatedEdit&) = delete;

    detail::AnimatedStyle* operator->() { return &style_; }
    detail::AnimatedStyle& operator*() { return style_; }

private:
    detail::StyleStore& store_;
    detail::ElementId id_;
    detail::AnimatedStyle style_;
};

} // namespace orvaneui::test
