// Pieces of CSS text handed one by one to a serializer callback, with single
// blanks between the printed components and the first failing status kept.
#pragma once

#include <lexbor/css/css.h>

#include <string_view>

namespace orvaneui::detail::css {

class ValuePrinter {
public:
    ValuePrinter(lexbor_serialize_cb_f cb, void* ctx) : cb_(cb), ctx_(ctx) {}

    lxb_status_t status() const { return status_; }
    bool printed() const { return printed_; }

    // Raw text, no separator.
    ValuePrinter& text(std::string_view s) {
        if (status_ == LXB_STATUS_OK && !s.empty()) {
            status_ = cb_(reinterpret_cast<const lxb_char_t*>(s.data()), s.size(), ctx_);
        }
        return *this;
    }

    // Starts a new component: a blank before every component but the first.
    ValuePrinter& next() {
        if (printed_) text(" ");
        printed_ = true;
        return *this;
    }

    ValuePrinter& keyword(lxb_css_value_type_t id) {
        next();
        return run([&] { return lxb_css_value_serialize(id, cb_, ctx_); });
    }

    // Runs one lexbor serializer as a component of its own.
    template <typename Fn>
    ValuePrinter& component(Fn fn) {
        next();
        return run(fn);
    }

    // Runs one lexbor serializer without a separator.
    template <typename Fn>
    ValuePrinter& run(Fn fn) {
        if (status_ == LXB_STATUS_OK) status_ = fn();
        return *this;
    }

    lexbor_serialize_cb_f cb() const { return cb_; }
    void* ctx() const { return ctx_; }

private:
    lexbor_serialize_cb_f cb_;
    void* ctx_;
    lxb_status_t status_ = LXB_STATUS_OK;
    bool printed_ = false;
};

} // namespace orvaneui::detail::css
