// The immediate-mode runtime: positional matching of a view function's
// elements against the DOM under the body, the sweep of what a run did not
// reach, per-key state blocks and click handlers.
#include "app/view/imm_runtime.hpp"

#include "core/utf8_text.hpp"
#include "document/document_impl.hpp"
#include "document/dom_node_hooks.hpp"
#include "document/html_load.hpp"
#include "document/markup_names.hpp"
#include "document/writes.hpp"

#include <lexbor/dom/interfaces/character_data.h>
#include <lexbor/dom/interfaces/document.h>
#include <lexbor/dom/interfaces/element.h>
#include <lexbor/dom/interfaces/text.h>
#include <lexbor/html/interfaces/document.h>

#include <bit>
#include <cstring>
#include <new>
#include <string>
#include <utility>

namespace orvaneui::detail {

namespace {

// Keeps the DOM under the body in step with a view function by reusing nodes in order. run_view_fn
// seeds two parallel stacks, the open elements and the next unvisited child of each. open_element,
// append_text_to_current and close_element move along them, keep what matches and sweep what does
// not. Ids made from keys tie elements to click handlers, which each run registers anew, while
// state blocks outlive the runs. Here the runtime lets go of the HTML document when its content is
// forgotten.
void record_notify(void* record, DocumentImpl&, DocumentEvent event) {
    if (event == DocumentEvent::ContentForgotten) static_cast<ImmRuntime*>(record)->forget_html_document();
}

const lxb_char_t* bytes(std::string_view s) { return reinterpret_cast<const lxb_char_t*>(s.data()); }

std::string_view view_of(const lxb_char_t* data, std::size_t length) {
    return data != nullptr ? std::string_view(reinterpret_cast<const char*>(data), length) : std::string_view();
}

constexpr std::size_t kIdLength = 24; // "orv-imm-" and 16 hexadecimal digits

// "orv-imm-%016llx" of the key, without a locale or an allocation.
struct ImmId {
    // Holds no terminating zero, so it must be read through view().
    char text[kIdLength];
    explicit ImmId(unsigned long long key) {
        static constexpr char kHex[] = "0123456789abcdef";
        std::memcpy(text, "orv-imm-", 8);
        // Fills the digits from the end: key 0x2a puts 'a' at index 23, '2' at 22 and zeros at 8
        // to 21.
        for (int i = 0; i < 16; ++i) text[kIdLength - 1 - i] = kHex[(key >> (4 * i)) & 0xf];
    }
    std::string_view view() const { return {text, kIdLength}; }
};

// The key of an id the runtime made; false for any other text.
bool key_of_id(std::string_view id, unsigned long long& key) {
    // The fixed length leaves exactly 16 digits, which fit a 64-bit key without overflow.
    // Upper-case digits are refused below because ImmId does not write them. After a false return
    // the key may hold a partial value.
    if (id.size() != kIdLength || !id.starts_with("orv-imm-")) return false;
    key = 0;
    for (const char c : id.substr(8)) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = unsigned(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = unsigned(c - 'a' + 10);
        } else {
            return false;
        }
        key = key << 4 | digit;
    }
    return true;
}

// Runs with the runtime active; restores the previous one on every path.
class ActiveScope {
public:
    explicit ActiveScope(ImmRuntime* runtime) : saved_(imm_active_runtime()) { imm_active_runtime() = runtime; }
    ~ActiveScope() { imm_active_runtime() = saved_; }
    // A copy would restore the saved pointer a second time, perhaps after another scope had set
    // it.
    ActiveScope(const ActiveScope&) = delete;
    ActiveScope& operator=(const ActiveScope&) = delete;

private:
    ImmRuntime* saved_;
};

// The destructor runs before the memory goes, and the alignment must be the one the block was
// allocated with.
void free_block(const ImmRuntime::Slot& slot) {
    if (slot.data == nullptr) return;
    if (slot.destroy != nullptr) slot.destroy(slot.data);
    ::operator delete(slot.data, std::align_val_t(slot.align));
}

} // namespace

const DocumentExtension ImmRuntime::kExtension{
    .make = [](const DocumentImpl&, const void*) -> void* { return new ImmRuntime(); },
    .destroy = destroy_extension_record<ImmRuntime>,
    .notify = record_notify,
};

ImmRuntime& imm_runtime(DocumentImpl& doc) { return extension_record<ImmRuntime>(doc, kImmViewSlot); }

// Callers must expect null here: this lookup is for paths that should not need a runtime.
ImmRuntime* existing_imm_runtime(const DocumentImpl& doc) {
    return static_cast<ImmRuntime*>(doc.extensions.existing(kImmViewSlot));
}

// Returns a reference so that ActiveScope can replace the pointer; each thread has its own.
ImmRuntime*& imm_active_runtime() {
    thread_local ImmRuntime* active = nullptr;
    return active;
}

ImmRuntime::~ImmRuntime() {
    for (const auto& entry : slots_) free_block(entry.second);
}

void ImmRuntime::bind(DocumentImpl* doc, lxb_html_document* html) {
    doc_ = doc;
    html_ = html;
}

// The dirty flag makes the view due again, and run_view_fn then takes the new document from doc_.
void ImmRuntime::forget_html_document() {
    html_ = nullptr;
    dirty_ = true;
}

void ImmRuntime::set_view_fn(std::function<void()> fn) {
    view_fn_ = std::move(fn);
    dirty_ = true;
}

// With both stacks empty, the calls that open, close or add text do nothing until the next run.
void ImmRuntime::end_run() {
    stack_.clear();
    cursors_.clear();
}

void ImmRuntime::run_view_fn() {
    if (html_ == nullptr && doc_ != nullptr) html_ = doc_->html_document;
    // These early returns leave dirty_ as it was, so a pending run stays pending.
    if (!view_fn_ || html_ == nullptr) return;
    lxb_dom_element_t* body = lxb_dom_interface_element(lxb_html_document_body_element(html_));
    if (body == nullptr) return;
    // Handlers last from one run to the next; an element the view no longer registers stops
    // answering clicks.
    clicks_.clear();
    // The body is the bottom entry, and close_element does not pop it.
    stack_.assign(1, body);
    cursors_.assign(1, lxb_dom_interface_node(body)->first_child);
    {
        // Also when the function throws: the pointer goes back and the run's
        // open elements are forgotten, so later runs and clicks start clean.
        struct RunScope {
            ImmRuntime& runtime;
            // Built in place from the temporary, so the deleted copy constructor is not needed. As
            // a member it is destroyed after the destructor's body, so end_run comes before the
            // pointer is restored.
            ActiveScope active;
            bool returned = false;
            ~RunScope() {
                if (!returned) runtime.end_run();
            }
        } scope{*this, ActiveScope(this)};
        view_fn_();
        // Not reached when the view throws. The final sweep is then skipped and dirty_ stays as it
        // is.
        scope.returned = true;
    }
    // Removes what remains after the last node the view reached.
    sweep(cursors_.empty() ? nullptr : cursors_.back());
    end_run();
    dirty_ = false;
}

// Removes the given node and all siblings after it; null means there is nothing left to remove.
void ImmRuntime::sweep(lxb_dom_node* node) {
    if (node == nullptr || html_ == nullptr) return;
    lxb_dom_document_t* dom = lxb_dom_interface_document(html_);
    // The document's own removal hooks stay out: each subtree is forgotten
    // just before it goes.
    const lxb_dom_document_mutation_cb_t* hooks = dom->mutation;
    // A local copy, so the other callbacks keep working. The document points at it during the
    // loop, hence the original pointer must be back before this function returns.
    lxb_dom_document_mutation_cb_t quiet = hooks != nullptr ? *hooks : lxb_dom_document_mutation_cb_t{};
    quiet.removed = nullptr;
    quiet.destroy = nullptr;
    dom->mutation = &quiet;
    while (node != nullptr) {
        // Read first, because the node is gone after the removal.
        lxb_dom_node_t* next = node->next;
        if (doc_ != nullptr) invalidate_dom_subtree_on_destroy(*doc_, node);
        remove_node(node, true);
        ++dom_writes_;
        node = next;
    }
    dom->mutation = hooks;
}

// Reuses the element at the cursor when tag and id both match, and does not search further along.
// If the last run made A, B, C and this one makes A, C, then A is kept, B and C are swept and a
// new C is created. Null means that no run is open or that the element could not be made.
lxb_dom_element* ImmRuntime::open_element(std::string_view tag, unsigned long long key, std::string_view cls) {
    if (stack_.empty() || html_ == nullptr) return nullptr;
    lxb_dom_element_t* parent = stack_.back();
    lxb_dom_node_t* candidate = cursors_.back();
    const ImmId id(key);

    if (candidate != nullptr && candidate->type == LXB_DOM_NODE_TYPE_ELEMENT) {
        lxb_dom_element_t* element = lxb_dom_interface_element(candidate);
        // Each length is read after the call that writes it.
        std::size_t name_length = 0;
        const lxb_char_t* name_data = lxb_dom_element_qualified_name(element, &name_length);
        std::size_t id_length = 0;
        const lxb_char_t* id_data = lxb_dom_element_id(element, &id_length);
        const std::string_view name = view_of(name_data, name_length);
        const std::string_view held_id = view_of(id_data, id_length);
        if (name == tag && held_id == id.view()) {
            std::size_t class_length = 0;
            const lxb_char_t* held_class = lxb_dom_element_class(element, &class_length);
            // Writes only on a difference, so an unchanged view leaves the DOM untouched.
            if (!cls.empty() && (held_class == nullptr || view_of(held_class, class_length) != cls)) {
                write_attribute(element, "class", cls);
            } else if (cls.empty() && lxb_dom_element_class_attribute(element) != nullptr) {
                remove_attribute(element, "class");
                ++dom_writes_;
            }
            // Must come before the pushes, while back() is still the parent's cursor.
            cursors_.back() = candidate->next;
            stack_.push_back(element);
            cursors_.push_back(candidate->first_child);
            return element;
        }
    }

    sweep(candidate);
    // The swept nodes are gone, so the old cursor would dangle. Null sends the parent's later
    // children down the creating path as well.
    cursors_.back() = nullptr;
    lxb_dom_element_t* element = nullptr;
    if (is_valid_element_name(tag)) {
        element = lxb_dom_document_create_element(lxb_dom_interface_document(html_), bytes(tag), tag.size(), nullptr);
    }
    if (element == nullptr) {
        // The parent is pushed again so that the matching close_element has an entry to pop.
        // Children opened in between land in the parent.
        stack_.push_back(parent);
        cursors_.push_back(nullptr);
        return nullptr;
    }
    // Calls the free function, not the member, so that creating an element counts as one DOM
    // write.
    detail::write_attribute(element, "id", id.view());
    if (!cls.empty()) detail::write_attribute(element, "class", cls);
    insert_node(parent, lxb_dom_interface_node(element));
    ++dom_writes_;
    stack_.push_back(element);
    cursors_.push_back(nullptr);
    return element;
}

void ImmRuntime::close_element() {
    if (stack_.size() < 2) return;
    // Children left from an earlier run that this one did not reach.
    sweep(cursors_.back());
    stack_.pop_back();
    cursors_.pop_back();
}

void ImmRuntime::write_attribute(lxb_dom_element* el, std::string_view name, std::string_view value) {
    // The write road keeps the document's id index.
    detail::write_attribute(el, name, value);
    // lexbor leaves a written style unparsed.
    if (name == "style") parse_inline_style_attr(el);
    ++dom_writes_;
}

void ImmRuntime::set_class(lxb_dom_element* el, std::string_view cls) {
    // An empty class leaves the present one in place; open_element is what removes it.
    if (el != nullptr && !cls.empty()) write_attribute(el, "class", cls);
}

void ImmRuntime::set_attr(lxb_dom_element* el, std::string_view name, std::string_view value) {
    // Accepts the null that open_element returns for an element it could not make.
    if (el == nullptr || !is_valid_attribute_name(name)) return;
    // Declared here to outlive the write, as the lowered name may point into it.
    std::string lowered;
    write_attribute(el, ascii_lower_name(name, lowered), value);
}

void ImmRuntime::append_text_to_current(std::string_view given) {
    if (stack_.empty() || html_ == nullptr || given.empty()) return;
    std::string valid;
    const std::string_view text = valid_utf8_text(given, valid);
    lxb_dom_node_t* candidate = cursors_.back();
    if (candidate != nullptr && candidate->type == LXB_DOM_NODE_TYPE_TEXT) {
        const lexbor_str_t& held = lxb_dom_interface_character_data(candidate)->data;
        // Compares the repaired text, which is the form written to the DOM, so the same invalid
        // input does not cause a write on each run.
        if (view_of(held.data, held.length) != text) {
            write_text(candidate, text);
            ++dom_writes_;
        }
        cursors_.back() = candidate->next;
        return;
    }
    // As in open_element, a mismatch drops the remaining siblings, and the new text follows what
    // was kept.
    sweep(candidate);
    cursors_.back() = nullptr;
    lxb_dom_text_t* node =
        lxb_dom_document_create_text_node(lxb_dom_interface_document(html_), bytes(text), text.size());
    if (node == nullptr) return;
    insert_node(stack_.back(), lxb_dom_interface_node(node));
    ++dom_writes_;
}

void* ImmRuntime::get_or_create_slot(unsigned long long key, std::size_t size, std::size_t align,
                                     void (*construct)(void*), void (*destroy)(void*)) {
    if (align == 0) align = 1;
    if (!std::has_single_bit(align)) {
        // Above the largest power of two a size_t holds, bit_ceil has no valid result. Below it,
        // an alignment of 24 becomes 32.
        if (align > (std::size_t(1) << (sizeof(std::size_t) * 8 - 1))) return nullptr;
        align = std::bit_ceil(align);
    }
    const auto held = slots_.find(key);
    // The same address comes back run after run, which is how state survives between runs. A
    // stronger alignment than asked for will do.
    if (held != slots_.end() && held->second.size == size && held->second.align >= align) return held->second.data;
    // A block of another size or a weaker alignment is never handed out: it
    // makes way for a new one, made before the old goes so that a failed
    // allocation leaves the old in place.
    Slot fresh{::operator new(size, std::align_val_t(align)), size, align, destroy};
    if (held != slots_.end()) {
        // Copied out because erasing the entry invalidates held.
        const Slot old = held->second;
        slots_.erase(held);
        free_block(old);
    }
    if (construct != nullptr) {
        // If the constructor throws, the raw memory is released without calling destroy. An old
        // block replaced above is already gone, so the key then has no block.
        try {
            construct(fresh.data);
        } catch (...) {
            ::operator delete(fresh.data, std::align_val_t(align));
            throw;
        }
    }
    // Stored after construction, so destroy is not run on a block that was never constructed.
    slots_.emplace(key, fresh);
    return fresh.data;
}

// A second handler for the same key replaces the first.
void ImmRuntime::register_click(unsigned long long key, std::function<void()> fn) { clicks_[key] = std::move(fn); }

bool ImmRuntime::invoke_click(std::string_view id) {
    unsigned long long key = 0;
    if (!key_of_id(id, key)) return false;
    const auto found = clicks_.find(key);
    if (found == clicks_.end()) return false;
    // A copy: the handler may replace itself, or start a run that clears
    // the handlers, while it runs.
    const std::function<void()> handler = found->second;
    struct ClickScope {
        ImmRuntime& runtime;
        ActiveScope active;
        bool returned = false;
        ~ClickScope() {
            // Runs on a throw too: the handler may have changed state before it failed, so the
            // view is due again.
            runtime.dirty_ = true;
            if (!returned) runtime.end_run();
        }
    } scope{*this, ActiveScope(this)};
    // An empty function would throw when called. The click still counts as handled and returns
    // true.
    if (handler) handler();
    scope.returned = true;
    return true;
}

} // namespace orvaneui::detail
