// The property table: fixed ids, lookup by name and id, initial records,
// name serialization.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "support/css_parse_fixture.hpp"

namespace {

using orvaneui::test::css_append_text;
using orvaneui::test::css_serialize_record;

// Checks the property table through its lookup functions and then through the functions its rows
// carry. by_name and row_name go in opposite directions, name to row and id to name, and the first
// tests play them against each other so that ids, names and row addresses must agree. Later tests
// fetch initial records by id, print them, and create and destroy fresh records in the memory of a
// CssParse, which must live as long as those records. by_name gives null for an unknown name.
const lxb_css_entry_data_t* by_name(const std::string& name) {
    return lxb_css_property_by_name(reinterpret_cast<const lxb_char_t*>(name.data()),
                                    name.size());
}

// Builds the name from the stored length, not from a terminator. The row is dereferenced without a
// check, so the id must belong to a row; the marker rows 0 and 1 count as such.
std::string row_name(std::uintptr_t id) {
    const lxb_css_entry_data_t* row = lxb_css_property_by_id(id);
    return std::string(reinterpret_cast<const char*>(row->name), row->length);
}

// The ids are plain numbers here rather than ORV_CSS_PROPERTY_ constants, so renumbering the
// constants together with the table still fails the test.
struct NamedRow {
    const char* name;
    std::uintptr_t id;
};

// Spot checks of the fixed ids across the table.
constexpr NamedRow kFixedIds[] = {
    {"align-content", 2}, {"background", 6},      {"background-color", 7},
    {"border", 10},       {"border-color", 15},   {"border-radius", 18},
    {"box-shadow", 26},   {"color", 29},          {"column-gap", 30},
    {"display", 32},      {"font-family", 45},    {"gap", 50},
    {"margin", 63},       {"margin-top", 67},     {"opacity", 72},
    {"padding", 79},      {"row-gap", 86},        {"width", 106},
    {"z-index", 113},     {"overflow", 114},      {"font", 115},
    {"border-style", 116}, {"border-width", 117}, {"border-left-width", 121},
    {"border-collapse", 122}, {"list-style-type", 123}, {"list-style", 124},
    {"background-image", 125}, {"content", 126},   {"transform", 127},
    {"animation", 128},   {"animation-name", 129}, {"animation-play-state", 136},
    {"inset", 137},       {"background-size", 138}, {"transform-origin", 139},
};

TEST(PropertyTable, FixedIdsAndNames) {
    for (const NamedRow& row : kFixedIds) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row_name(row.id), row.name);
        const lxb_css_entry_data_t* found = by_name(row.name);
        ASSERT_NE(found, nullptr);
        // Both directions have to agree: id 63 is named "margin", and "margin" leads back to the
        // row whose unique is 63.
        EXPECT_EQ(found->unique, row.id);
    }
}

TEST(PropertyTable, EveryRowIsFoundByItsNameAndIndex) {
    // Starts at 2 because rows 0 and 1 are the #undef and #custom markers, which cannot be found
    // by name.
    for (std::uintptr_t id = 2; id < ORV_CSS_PROPERTY__LAST_ENTRY; ++id) {
        const lxb_css_entry_data_t* row = lxb_css_property_by_id(id);
        SCOPED_TRACE(row_name(id));
        EXPECT_EQ(row->unique, id);
        // The name must end with a zero byte exactly at its stored length, so a miscounted length
        // fails here.
        EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(row->name)), row->length);
        // Compares addresses: the lookup has to return the table's own row, not an equal copy.
        EXPECT_EQ(by_name(row_name(id)), row);

        std::string upper = row_name(id);
        // std::toupper is undefined for negative arguments other than EOF, hence the cast to
        // unsigned char first.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(by_name(upper), row);
        // The record tests further down call create and destroy straight through the row, without
        // a null check, so every row has to supply them.
        EXPECT_NE(row->state, nullptr);
        EXPECT_NE(row->create, nullptr);
        EXPECT_NE(row->destroy, nullptr);
        EXPECT_NE(row->serialize, nullptr);
    }
}

// The loop starts at 3 so that id - 1 is 2, the first property row. The order ends at 113: row 114
// is "overflow", which would sort before "z-index" in row 113.
TEST(PropertyTable, RowsTwoToHundredThirteenAreInByteOrder) {
    for (std::uintptr_t id = 3; id <= 113; ++id) {
        EXPECT_LT(row_name(id - 1), row_name(id)) << id;
    }
}

TEST(PropertyTable, LookupIsCaseInsensitiveOnBothPaths) {
    EXPECT_EQ(by_name("TrAnSfOrM")->unique, 127u); // compared outside the hash
    EXPECT_EQ(by_name("transform")->unique, 127u);
    EXPECT_EQ(by_name("ANIMATION-PLAY-STATE")->unique, 136u);
    EXPECT_EQ(by_name("Margin-Top")->unique, 67u); // through the hash
}

TEST(PropertyTable, NearMissesAndMarkersGiveNull) {
    // Extra letters, missing letters and surrounding spaces must all miss, so a lookup that
    // compares only a prefix fails. "#undef" and "#custom" do name rows, yet must not be reachable
    // from a style sheet's text, and a "--" name is not resolved by this function either.
    for (const char* name : {"-webkit-transform", "transforms", "transform ", " transform",
                             "#undef", "#custom", "", "margin-", "colour", "animation-names",
                             "list-style-types", "--custom", "z"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(by_name(name), nullptr);
    }
    // A null pointer with length 0 is valid input and behaves like the empty name.
    EXPECT_EQ(lxb_css_property_by_name(nullptr, 0), nullptr);
}

// Rows that share a function change together: an edit to the list-style-type parser also changes
// list-style, and one to background's parser or destroy also changes background-image.
TEST(PropertyTable, SharedFunctions) {
    const lxb_css_entry_data_t* list_style = lxb_css_property_by_id(124);
    const lxb_css_entry_data_t* list_style_type = lxb_css_property_by_id(123);
    EXPECT_EQ(list_style->state, list_style_type->state);
    EXPECT_EQ(list_style->create, list_style_type->create);
    EXPECT_EQ(list_style->serialize, list_style_type->serialize);
    EXPECT_EQ(lxb_css_property_by_id(125)->state, lxb_css_property_by_id(6)->state);
    EXPECT_EQ(lxb_css_property_by_id(125)->destroy, lxb_css_property_by_id(6)->destroy);
    for (std::uintptr_t id = 129; id <= 136; ++id) {
        EXPECT_EQ(lxb_css_property_by_id(id)->create, lxb_css_property_by_id(128)->create);
        EXPECT_EQ(lxb_css_property_by_id(id)->serialize, lxb_css_property_by_id(128)->serialize);
        // The parser differs from the shorthand's, while the shared create means that a longhand
        // is stored in the same record type as animation itself.
        EXPECT_NE(lxb_css_property_by_id(id)->state, lxb_css_property_by_id(128)->state);
    }
}

TEST(PropertyTable, InitialRecords) {
    EXPECT_EQ(lxb_css_property_initial_by_id(0), nullptr); // the plain number 0
    // For id 1 the result is the number 1 cast to a pointer, not a record, so callers must not
    // dereference what they get for ids below 2.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(lxb_css_property_initial_by_id(1)), 1u);
    EXPECT_EQ(lxb_css_property_initial_by_id(45), nullptr);  // font-family
    EXPECT_EQ(lxb_css_property_initial_by_id(115), nullptr); // font
    // Row 139 is the last one, so 140 is the first id past the end; ids out of range give null
    // instead of reading beyond the table.
    EXPECT_EQ(lxb_css_property_initial_by_id(140), nullptr);
    EXPECT_EQ(lxb_css_property_initial_by_id(100000), nullptr);
    for (std::uintptr_t id = 2; id < ORV_CSS_PROPERTY__LAST_ENTRY; ++id) {
        // font-family and font are the two property rows without an initial record, as checked
        // above.
        if (id == 45 || id == 115) continue;
        EXPECT_NE(lxb_css_property_initial_by_id(id), nullptr) << row_name(id);
    }

    const auto* origin = static_cast<const lxb_css_property_transform_origin_t*>(
        lxb_css_property_initial_by_id(139));
    EXPECT_EQ(origin->x.type, LXB_CSS_VALUE__PERCENTAGE);
    EXPECT_EQ(origin->x.u.percentage.num, 50);
    EXPECT_EQ(origin->y.type, LXB_CSS_VALUE__PERCENTAGE);
    EXPECT_EQ(origin->y.u.percentage.num, 50);
}

// Pairs a row with the exact text its serializer must print for the initial record; the text may
// be empty, as for text-indent.
struct InitialText {
    std::uintptr_t id;
    const char* text;
};

// Initial records printed by their rows' serializers.
constexpr InitialText kInitialTexts[] = {
    {ORV_CSS_PROPERTY_ALIGN_CONTENT, "stretch"},
    {ORV_CSS_PROPERTY_ALIGN_SELF, "auto"},
    {ORV_CSS_PROPERTY_BACKGROUND, "transparent"},
    {ORV_CSS_PROPERTY_BACKGROUND_COLOR, "transparent"},
    {ORV_CSS_PROPERTY_BACKGROUND_SIZE, "auto"},
    {ORV_CSS_PROPERTY_BASELINE_SHIFT, "0"},
    {ORV_CSS_PROPERTY_BORDER, "medium none currentcolor"},
    {ORV_CSS_PROPERTY_BORDER_COLOR, "currentcolor currentcolor currentcolor currentcolor"},
    {ORV_CSS_PROPERTY_BORDER_RADIUS, "0"},
    {ORV_CSS_PROPERTY_BORDER_TOP_LEFT_RADIUS, "0"},
    {ORV_CSS_PROPERTY_BORDER_STYLE, "none none none none"},
    {ORV_CSS_PROPERTY_BORDER_WIDTH, "medium medium medium medium"},
    {ORV_CSS_PROPERTY_BORDER_COLLAPSE, "separate"},
    {ORV_CSS_PROPERTY_BOX_SHADOW, "none"},
    {ORV_CSS_PROPERTY_BOX_SIZING, "content-box"},
    {ORV_CSS_PROPERTY_COLOR, "currentcolor"},
    {ORV_CSS_PROPERTY_CONTENT, "normal"},
    {ORV_CSS_PROPERTY_DISPLAY, "inline"},
    {ORV_CSS_PROPERTY_FLEX, "0 1 auto"},
    {ORV_CSS_PROPERTY_FLEX_FLOW, "row nowrap"},
    {ORV_CSS_PROPERTY_FLEX_SHRINK, "1"},
    {ORV_CSS_PROPERTY_FONT_SIZE, "medium"},
    {ORV_CSS_PROPERTY_GAP, "normal"},
    {ORV_CSS_PROPERTY_INSET, "auto auto auto auto"},
    {ORV_CSS_PROPERTY_LIST_STYLE, "disc"},
    {ORV_CSS_PROPERTY_LIST_STYLE_TYPE, "disc"},
    {ORV_CSS_PROPERTY_MARGIN, "0 0 0 0"},
    {ORV_CSS_PROPERTY_MAX_WIDTH, "none"},
    {ORV_CSS_PROPERTY_OPACITY, "1"},
    {ORV_CSS_PROPERTY_ORDER, "0"},
    {ORV_CSS_PROPERTY_OVERFLOW, "visible"},
    {ORV_CSS_PROPERTY_TAB_SIZE, "8"},
    {ORV_CSS_PROPERTY_TEXT_DECORATION, "none solid currentcolor"},
    {ORV_CSS_PROPERTY_TEXT_INDENT, ""},
    {ORV_CSS_PROPERTY_TRANSFORM, "none"},
    {ORV_CSS_PROPERTY_TRANSFORM_ORIGIN, "50% 50%"},
    {ORV_CSS_PROPERTY_ANIMATION, "none"},
    {ORV_CSS_PROPERTY_ANIMATION_PLAY_STATE, "none"},
    {ORV_CSS_PROPERTY_VERTICAL_ALIGN, "baseline"},
    {ORV_CSS_PROPERTY_WRITING_MODE, "horizontal-tb"},
    {ORV_CSS_PROPERTY_Z_INDEX, "auto"},
};

// The expected text is what the serializer prints, not always the property's CSS initial value.
// animation-play-state gives "none" because it shares the serializer of animation, which prints
// the animation name, and no name is set.
TEST(PropertyTable, InitialRecordsSerialize) {
    for (const InitialText& t : kInitialTexts) {
        SCOPED_TRACE(row_name(t.id));
        EXPECT_EQ(css_serialize_record(lxb_css_property_initial_by_id(t.id), t.id), t.text);
    }
}

TEST(PropertyTable, AnimationInitialsAreNineSeparateRecordsWithOneIteration) {
    for (std::uintptr_t id = 128; id <= 136; ++id) {
        const auto* a =
            static_cast<const lxb_css_property_animation_t*>(lxb_css_property_initial_by_id(id));
        // An initial animation record is not all zeros: a zero-filled one would mean no iterations
        // at all.
        EXPECT_EQ(a->iteration_count, 1.0);
        EXPECT_EQ(a->name_set, 0);
        if (id > 128) {
            // Neighbouring ids must have different addresses, so one record shared by the whole
            // group fails.
            EXPECT_NE(a, lxb_css_property_initial_by_id(id - 1));
        }
    }
}

TEST(PropertyTable, SerializeName) {
    std::string out;
    // For id 0 the name comes from the row remembered in the record: type 0 prints nothing, while
    // type 26 prints "box-shadow".
    lxb_css_property__undef_t undef{};
    undef.type = 0;
    EXPECT_EQ(lxb_css_property_serialize_name(&undef, 0, css_append_text, &out), LXB_STATUS_OK);
    EXPECT_EQ(out, "");

    undef.type = ORV_CSS_PROPERTY_BOX_SHADOW;
    EXPECT_EQ(lxb_css_property_serialize_name(&undef, 0, css_append_text, &out), LXB_STATUS_OK);
    EXPECT_EQ(out, "box-shadow");

    out.clear();
    lxb_css_property__custom_t custom{};
    // The literal is borrowed, and the const_cast only satisfies the field's type; nothing may
    // write through this pointer.
    custom.name.data = reinterpret_cast<lxb_char_t*>(const_cast<char*>("--x"));
    custom.name.length = 3;
    EXPECT_EQ(lxb_css_property_serialize_name(&custom, 1, css_append_text, &out), LXB_STATUS_OK);
    EXPECT_EQ(out, "--x");

    out.clear();
    // For an ordinary row the id alone decides the name, so a null record is fine. Ids 0 and 1
    // above do need their record.
    EXPECT_EQ(lxb_css_property_serialize_name(nullptr, 139, css_append_text, &out),
              LXB_STATUS_OK);
    EXPECT_EQ(out, "transform-origin");
}

TEST(PropertyTable, SerializeNameStrAndValueStr) {
    orvaneui::test::CssParse css;
    // The string buffers are allocated from this mraw, so both strings are valid only while css is
    // alive.
    lexbor_mraw_t* mraw = css.memory()->mraw;
    lexbor_str_t str{};
    EXPECT_EQ(lxb_css_property_serialize_name_str(nullptr, ORV_CSS_PROPERTY_GAP, mraw, &str),
              LXB_STATUS_OK);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(str.data), str.length), "gap");

    lexbor_str_t value{};
    EXPECT_EQ(lxb_css_property_serialize_str(lxb_css_property_initial_by_id(139), 139, mraw,
                                             &value),
              LXB_STATUS_OK);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(value.data), value.length), "50% 50%");
}

// Serializer callback that refuses every piece of text and counts its calls. ctx must point to an
// int.
lxb_status_t refuse(const lxb_char_t*, size_t, void* ctx) {
    ++*static_cast<int*>(ctx);
    return LXB_STATUS_ERROR_SMALL_BUFFER;
}

TEST(PropertyTable, CallbackStatusStopsSerialization) {
    int calls = 0;
    EXPECT_EQ(lxb_css_property_serialize(lxb_css_property_initial_by_id(ORV_CSS_PROPERTY_MARGIN),
                                         ORV_CSS_PROPERTY_MARGIN, refuse, &calls),
              LXB_STATUS_ERROR_SMALL_BUFFER);
    // A single call shows that the first refusal ends the work: its status is returned unchanged
    // and no further text is sent.
    EXPECT_EQ(calls, 1);
    calls = 0;
    EXPECT_EQ(lxb_css_property_serialize_name(nullptr, ORV_CSS_PROPERTY_MARGIN, refuse, &calls),
              LXB_STATUS_ERROR_SMALL_BUFFER);
    EXPECT_EQ(calls, 1);
}

} // namespace

namespace {

// Starts at 0, since the two marker rows have create and destroy functions as well. The zero check
// reads just the first 32 bits, so a row may still preset a later field, as the animation rows do
// with iteration_count.
TEST(PropertyRecords, EveryRowCreatesAZeroFilledRecordAndDestroysIt) {
    orvaneui::test::CssParse css;
    lxb_css_memory_t* memory = css.memory();
    for (std::uintptr_t id = 0; id < ORV_CSS_PROPERTY__LAST_ENTRY; ++id) {
        SCOPED_TRACE(row_name(id));
        const lxb_css_entry_data_t* row = lxb_css_property_by_id(id);
        void* record = row->create(memory);
        ASSERT_NE(record, nullptr);
        // Zero-filled from the mraw, whatever was freed there before.
        EXPECT_EQ(*static_cast<const std::uint32_t*>(record), 0u);
        // The last argument decides about the record itself: false keeps it and returns it, true
        // frees it and returns null. The record must therefore survive the first call in a state
        // that the second can destroy.
        EXPECT_EQ(row->destroy(memory, record, false), record);
        EXPECT_EQ(lxb_css_property_destroy(memory, record, id, true), nullptr);
    }
    // Destroying a null record is allowed for the #undef row and returns null.
    EXPECT_EQ(lxb_css_property_by_id(0)->destroy(memory, nullptr, true), nullptr);
}

TEST(PropertyRecords, AnimationRowsStartWithOneIteration) {
    orvaneui::test::CssParse css;
    for (std::uintptr_t id = 128; id <= 136; ++id) {
        auto* a = static_cast<lxb_css_property_animation_t*>(
            lxb_css_property_by_id(id)->create(css.memory()));
        ASSERT_NE(a, nullptr);
        // create has to set this 1 itself, because the memory it gets is zero-filled.
        EXPECT_EQ(a->iteration_count, 1.0);
        EXPECT_EQ(a->name.data, nullptr);
        lxb_css_property_destroy(css.memory(), a, id, true);
    }
}

TEST(PropertyRecords, FontFamilyDestroyReleasesEntriesAlways) {
    orvaneui::test::CssParse css;
    lxb_css_memory_t* memory = css.memory();
    auto* family = static_cast<lxb_css_property_font_family_t*>(
        lxb_css_property_font_family_create(memory));
    ASSERT_NE(family, nullptr);
    const char* names[] = {"My Font", nullptr, "Other"};
    for (const char* name : names) {
        // Entries come from the same mraw that destroy is given, so it can release them there.
        auto* entry = static_cast<lxb_css_property_family_name_t*>(
            lexbor_mraw_calloc(memory->mraw, sizeof(lxb_css_property_family_name_t)));
        ASSERT_NE(entry, nullptr);
        if (name == nullptr) {
            // generic tells which member of u holds the family: type for a keyword such as serif,
            // str for a written name.
            entry->generic = true;
            entry->u.type = LXB_CSS_VALUE_SERIF;
        } else {
            ASSERT_NE(lexbor_str_init(&entry->u.str, memory->mraw, std::strlen(name)), nullptr);
            lexbor_str_append(&entry->u.str, memory->mraw,
                              reinterpret_cast<const lxb_char_t*>(name), std::strlen(name));
        }
        // Appends to a doubly linked list. prev must take the old last before last moves on; for
        // the first entry last is still null, so prev stays null and first is set as well.
        entry->prev = family->last;
        if (family->last != nullptr) family->last->next = entry;
        if (family->first == nullptr) family->first = entry;
        family->last = entry;
        ++family->count;
    }
    // The name containing a space is printed in quotes; the generic keyword and the one-word name
    // are not.
    EXPECT_EQ(orvaneui::test::css_serialize_record(family, ORV_CSS_PROPERTY_FONT_FAMILY),
              "\"My Font\", serif, Other");

    // Not self-destroyed: the record stays, its entries are gone.
    EXPECT_EQ(lxb_css_property_font_family_destroy(memory, family, false), family);
    // Both ends must be cleared along with the entries, or the serialization below would walk
    // released memory.
    EXPECT_EQ(family->first, nullptr);
    EXPECT_EQ(family->last, nullptr);
    EXPECT_EQ(orvaneui::test::css_serialize_record(family, ORV_CSS_PROPERTY_FONT_FAMILY), "");
    EXPECT_EQ(lxb_css_property_font_family_destroy(memory, family, true), nullptr);
}

} // namespace
