// The field-by-field comparisons of the inherited and the text fields answer
// as comparing the records built from them would, for a change of any one
// field and for a NaN, which differs from itself.
#include "css/cascade/style_text.hpp"
#include "css/compute/style_field_classes.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <type_traits>

namespace orvaneui::detail {
namespace {

// Another value of the field's type.
template <class T>
T other_value(T v) {
    // Goes through the underlying type because a scoped enum has no ^ operator. Flipping the
    // lowest bit turns code 0 into 1 and code 1 into 0.
    if constexpr (std::is_enum_v<T>) {
        return T(std::underlying_type_t<T>(v) ^ 1);
    } else if constexpr (std::is_same_v<T, bool>) {
        return !v;
    } else if constexpr (std::is_floating_point_v<T>) {
        return v + 1;
    } else {
        // Flipping the lowest bit works even in a one-bit field, and turns 255 into 254 where
        // adding 1 would wrap a byte. The cast undoes the promotion to int.
        return T(v ^ 1);
    }
}

// The reference answer: builds the inherited record of both styles and compares the whole records.
bool built_inherited_differ(const ComputedStyle& a, const ComputedStyle& b) {
    return !(inherited_part(a) == inherited_part(b));
}

// Shares its name with the overload above, so both check macros can use the same call for their
// own style type.
bool built_inherited_differ(const AnimatedStyle& a, const AnimatedStyle& b) {
    return !(inherited_part(a) == inherited_part(b));
}

bool built_text_differ(const ComputedStyle& a, const ComputedStyle& b) {
    // Both records start from defaults and receive the text fields alone, so a change in another
    // field cannot make them differ.
    ComputedStyle x;
    ComputedStyle y;
    inherit_text_fields(x, a);
    inherit_text_fields(y, b);
    return !(x == y);
}

TEST(StyleFieldClasses, FieldComparisonsAnswerAsTheBuiltRecords) {
    // The counts show that changes were really detected, since two comparisons that answered false
    // throughout would agree and pass.
    int inherited_changes = 0;
    int text_changes = 0;
// Runs on two fresh styles per field: b changes in that field alone, and the field-by-field answer
// must equal the built-record answer. A floating-point field is then set to the same NaN in both
// styles, where the two answers must agree again.
#define ORV_CHECK_COMPUTED(field, inherited, layout)                                                          \
    {                                                                                                         \
        ComputedStyle a;                                                                                      \
        ComputedStyle b;                                                                                      \
        b.field = other_value(b.field);                                                                       \
        EXPECT_EQ(inherited_fields_differ(a, b), built_inherited_differ(a, b)) << #field;                    \
        EXPECT_EQ(text_fields_differ(a, b), built_text_differ(a, b)) << #field;                              \
        EXPECT_FALSE(inherited_fields_differ(a, a)) << #field;                                                \
        inherited_changes += inherited_fields_differ(a, b) ? 1 : 0;                                           \
        text_changes += text_fields_differ(a, b) ? 1 : 0;                                                     \
        if constexpr (std::is_floating_point_v<decltype(other_value(a.field))>) {                             \
            a.field = b.field = std::numeric_limits<decltype(other_value(a.field))>::quiet_NaN();             \
            EXPECT_EQ(inherited_fields_differ(a, b), built_inherited_differ(a, b)) << #field;                \
            EXPECT_EQ(text_fields_differ(a, b), built_text_differ(a, b)) << #field;                          \
        }                                                                                                     \
    }
    // Hands the check to the field list, so a field added to the list is tested without a change
    // here.
    ORV_COMPUTED_STYLE_FIELDS(ORV_CHECK_COMPUTED)
#undef ORV_CHECK_COMPUTED
#define ORV_CHECK_ANIMATED(field, inherited, layout)                                                          \
    {                                                                                                         \
        AnimatedStyle a;                                                                                      \
        AnimatedStyle b;                                                                                      \
        b.field = other_value(b.field);                                                                       \
        EXPECT_EQ(inherited_fields_differ(a, b), built_inherited_differ(a, b)) << #field;                    \
        inherited_changes += inherited_fields_differ(a, b) ? 1 : 0;                                           \
    }
    ORV_ANIMATED_STYLE_FIELDS(ORV_CHECK_ANIMATED)
#undef ORV_CHECK_ANIMATED
    // Both lists name fields at all.
    EXPECT_GT(inherited_changes, 10);
    // The animated pass does not add to this count, so computed fields have to reach it alone.
    EXPECT_GT(text_changes, 10);
}

} // namespace
} // namespace orvaneui::detail
