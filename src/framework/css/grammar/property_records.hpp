// Parsed-value records of the property table's rows.
//
// The records of lexbor's own properties (lexbor/css/property.h) keep lexbor's
// layout and are reused as they are; this header adds the records of the
// properties lexbor does not know. The style engine reads every field
// directly: field order and widths are part of the interface. All records
// start zero-filled, and a type word of 0 marks a part that was not given.
#pragma once

#include <cstdint>

#include <lexbor/core/str.h>
#include <lexbor/css/property.h>
#include <lexbor/css/value.h>

#include "css/grammar/keyword_ids.hpp"
#include "css/grammar/property_ids.hpp"

extern "C" {

// border-color: top, right, bottom, left.
typedef struct {
    lxb_css_value_color_t top;
    lxb_css_value_color_t right;
    lxb_css_value_color_t bottom;
    lxb_css_value_color_t left;
} lxb_css_property_border_color_t;

// box-shadow

typedef struct {
    lxb_css_value_length_percentage_t offset_x;
    lxb_css_value_length_percentage_t offset_y;
    lxb_css_value_length_percentage_t blur;
    lxb_css_value_length_percentage_t spread;
    lxb_css_value_color_t color;
    std::uint8_t inset;
} lxb_css_property_box_shadow_layer_t;

typedef struct {
    // A CSS-wide keyword or `none` for the whole value, `_length` for a list.
    lxb_css_value_type_t type;
    lxb_css_property_box_shadow_layer_t first;
    std::uint8_t count;
    lxb_css_property_box_shadow_layer_t layers[4];
} lxb_css_property_box_shadow_t;

// Gaps, insets, border styles and widths, radii

typedef struct {
    lxb_css_value_length_percentage_t row;
    lxb_css_value_length_percentage_t column;
} lxb_css_property_gap_t;

typedef lxb_css_value_length_percentage_t lxb_css_property_row_gap_t;
typedef lxb_css_value_length_percentage_t lxb_css_property_column_gap_t;

typedef struct {
    lxb_css_value_length_percentage_t top;
    lxb_css_value_length_percentage_t right;
    lxb_css_value_length_percentage_t bottom;
    lxb_css_value_length_percentage_t left;
} lxb_css_property_inset_t;

typedef struct {
    lxb_css_value_type_t top;
    lxb_css_value_type_t right;
    lxb_css_value_type_t bottom;
    lxb_css_value_type_t left;
} lxb_css_property_border_style_t;

typedef struct {
    lxb_css_value_length_type_t top;
    lxb_css_value_length_type_t right;
    lxb_css_value_length_type_t bottom;
    lxb_css_value_length_type_t left;
} lxb_css_property_border_width_t;

typedef lxb_css_value_length_type_t lxb_css_property_border_top_width_t;
typedef lxb_css_value_length_type_t lxb_css_property_border_right_width_t;
typedef lxb_css_value_length_type_t lxb_css_property_border_bottom_width_t;
typedef lxb_css_value_length_type_t lxb_css_property_border_left_width_t;

// `collapse` (357), 0 for separate, or a CSS-wide keyword.
typedef struct {
    lxb_css_value_type_t type;
} lxb_css_property_border_collapse_t;

typedef struct {
    lxb_css_value_length_percentage_t horizontal;
    lxb_css_value_length_percentage_t vertical;
} lxb_css_property_border_corner_radius_t;

typedef lxb_css_property_border_corner_radius_t lxb_css_property_border_top_left_radius_t;
typedef lxb_css_property_border_corner_radius_t lxb_css_property_border_top_right_radius_t;
typedef lxb_css_property_border_corner_radius_t lxb_css_property_border_bottom_right_radius_t;
typedef lxb_css_property_border_corner_radius_t lxb_css_property_border_bottom_left_radius_t;

typedef struct {
    lxb_css_property_border_corner_radius_t top_left;
    lxb_css_property_border_corner_radius_t top_right;
    lxb_css_property_border_corner_radius_t bottom_right;
    lxb_css_property_border_corner_radius_t bottom_left;
} lxb_css_property_border_radius_t;

// Backgrounds and gradients

enum : std::uint32_t {
    ORV_CSS_GRADIENT_LINEAR = 1,
    ORV_CSS_GRADIENT_RADIAL = 2,
    ORV_CSS_GRADIENT_STRIPED = 3,
};

typedef struct {
    lxb_css_value_color_t color;
    double position; // percent
    std::uint8_t positioned;
} lxb_css_property_background_stop_t;

typedef struct {
    std::uint32_t kind;
    double angle; // degrees
    double center_x; // percent
    double center_y;
    double radius_a; // percent
    double radius_b;
    std::uint8_t radius_a_given;
    std::uint8_t radius_b_given;
    double first_position; // percent
    double last_position;
    std::uint8_t first_positioned;
    std::uint8_t last_positioned;
    lxb_css_value_color_t first_color;
    lxb_css_value_color_t last_color;
    lxb_css_property_background_stop_t stops[8];
    std::uint32_t stop_count;
} lxb_css_property_background_layer_t;

// background and background-image.
typedef struct {
    lxb_css_value_color_t color;
    lxb_css_property_background_layer_t last;
    lxb_css_property_background_layer_t layers[4];
    std::uint32_t count;
} lxb_css_property_background_t;

typedef lxb_css_property_background_t lxb_css_property_background_image_t;

typedef struct {
    lxb_css_value_length_percentage_t width;
    lxb_css_value_length_percentage_t height;
} lxb_css_property_background_size_entry_t;

typedef struct {
    lxb_css_property_background_size_entry_t entries[3];
    std::uint32_t count;
} lxb_css_property_background_size_t;

// Transforms

enum : std::uint32_t {
    ORV_CSS_TRANSFORM_MATRIX = 0,
    ORV_CSS_TRANSFORM_TRANSLATE = 1,
    ORV_CSS_TRANSFORM_TRANSLATEX = 2,
    ORV_CSS_TRANSFORM_TRANSLATEY = 3,
    ORV_CSS_TRANSFORM_SCALE = 4,
    ORV_CSS_TRANSFORM_SCALEX = 5,
    ORV_CSS_TRANSFORM_SCALEY = 6,
    ORV_CSS_TRANSFORM_ROTATE = 7,
    ORV_CSS_TRANSFORM_ROTATEX = 8,
    ORV_CSS_TRANSFORM_ROTATEY = 9,
    ORV_CSS_TRANSFORM_ROTATEZ = 10,
};

typedef struct {
    std::uint32_t kind;
    lxb_css_value_length_percentage_t x;
    lxb_css_value_length_percentage_t y;
    // Matrix a to f; scale factors x and y in the first two.
    lxb_css_value_number_t numbers[6];
    lxb_css_value_angle_t angle;
} lxb_css_property_transform_function_t;

typedef struct {
    std::uint32_t type; // 0 none or a CSS-wide keyword, 1 a function list
    std::uint8_t count;
    lxb_css_property_transform_function_t functions[8];
} lxb_css_property_transform_t;

typedef struct {
    lxb_css_value_length_percentage_t x;
    lxb_css_value_length_percentage_t y;
} lxb_css_property_transform_origin_t;

// Animations: one record kind for the shorthand and its eight longhands.

typedef struct {
    lexbor_str_t name;
    double duration; // seconds
    double delay; // seconds
    double iteration_count; // 0 means infinite
    std::uint32_t timing; // 0 ease, 1 linear, 2 ease-in, 3 ease-out, 4 ease-in-out, 5 step-start, 6 step-end
    std::uint32_t direction; // 0 normal, 1 reverse, 2 alternate, 3 alternate-reverse
    std::uint32_t fill_mode; // 0 none, 1 forwards, 2 backwards, 3 both
    std::uint32_t play_state; // 0 running, 1 paused
    std::uint8_t name_set;
} lxb_css_property_animation_t;

typedef lxb_css_property_animation_t lxb_css_property_animation_name_t;
typedef lxb_css_property_animation_t lxb_css_property_animation_duration_t;
typedef lxb_css_property_animation_t lxb_css_property_animation_timing_function_t;
typedef lxb_css_property_animation_t lxb_css_property_animation_delay_t;
typedef lxb_css_property_animation_t lxb_css_property_animation_iteration_count_t;
typedef lxb_css_property_animation_t lxb_css_property_animation_direction_t;
typedef lxb_css_property_animation_t lxb_css_property_animation_fill_mode_t;
typedef lxb_css_property_animation_t lxb_css_property_animation_play_state_t;

// Font shorthand, list markers, content, overflow

typedef struct {
    lxb_css_value_type_t type; // a CSS-wide keyword, else 0
    lxb_css_value_type_t style;
    lxb_css_value_number_type_t weight;
    lxb_css_value_length_percentage_type_t size;
    lxb_css_value_number_length_percentage_t line_height;
    lxb_css_property_font_family_t family;
} lxb_css_property_font_t;

// A CSS-wide keyword, `none` or one of ORV_CSS_LIST_MARKER_*.
typedef struct {
    lxb_css_value_type_t type;
} lxb_css_property_list_style_type_t;

typedef lxb_css_property_list_style_type_t lxb_css_property_list_style_t;

typedef struct {
    // A CSS-wide keyword, `none`, `normal` or ORV_CSS_CONTENT_STRING.
    lxb_css_value_type_t type;
    lexbor_str_t str;
} lxb_css_property_content_t;

typedef struct {
    lxb_css_value_type_t type;
} lxb_css_property_overflow_t;

} // extern "C"
