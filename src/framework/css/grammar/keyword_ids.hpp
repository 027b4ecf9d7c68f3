// lexbor keyword and unit ids that property records store and the style
// engine compares against. They are part of the record format, so a lexbor
// whose tables number them differently must not build.
#pragma once

#include <lexbor/css/unit/const.h>
#include <lexbor/css/value/const.h>

static_assert(LXB_CSS_VALUE__UNDEF == 0);
static_assert(LXB_CSS_VALUE_INITIAL == 1 && LXB_CSS_VALUE_INHERIT == 2);
static_assert(LXB_CSS_VALUE_UNSET == 3 && LXB_CSS_VALUE_REVERT == 4);
static_assert(LXB_CSS_VALUE_AUTO == 12);
static_assert(LXB_CSS_VALUE__LENGTH == 20 && LXB_CSS_VALUE__PERCENTAGE == 21);
static_assert(LXB_CSS_VALUE_THIN == 28 && LXB_CSS_VALUE_MEDIUM == 29 && LXB_CSS_VALUE_THICK == 30);
static_assert(LXB_CSS_VALUE_NONE == 31 && LXB_CSS_VALUE_HIDDEN == 32 && LXB_CSS_VALUE_OUTSET == 40);
static_assert(LXB_CSS_VALUE_CURRENTCOLOR == 49 && LXB_CSS_VALUE_TRANSPARENT == 50);
static_assert(LXB_CSS_VALUE_HEX == 51);
static_assert(LXB_CSS_VALUE_ALICEBLUE == 52 && LXB_CSS_VALUE_YELLOWGREEN == 199);
static_assert(LXB_CSS_VALUE_CANVAS == 200 && LXB_CSS_VALUE_ACCENTCOLORTEXT == 218);
static_assert(LXB_CSS_VALUE_RGB == 219 && LXB_CSS_VALUE_RGBA == 220);
static_assert(LXB_CSS_VALUE_HSL == 221 && LXB_CSS_VALUE_HSLA == 222 && LXB_CSS_VALUE_HWB == 223);
static_assert(LXB_CSS_VALUE_LAB == 224 && LXB_CSS_VALUE_LCH == 225);
static_assert(LXB_CSS_VALUE_OKLAB == 226 && LXB_CSS_VALUE_OKLCH == 227);
static_assert(LXB_CSS_VALUE__NUMBER == 264 && LXB_CSS_VALUE__INTEGER == 273);
static_assert(LXB_CSS_VALUE_MATH == 283);
static_assert(LXB_CSS_VALUE_XX_SMALL == 289 && LXB_CSS_VALUE_X_SMALL == 290);
static_assert(LXB_CSS_VALUE_SMALL == 291 && LXB_CSS_VALUE_LARGE == 292);
static_assert(LXB_CSS_VALUE_X_LARGE == 293 && LXB_CSS_VALUE_XX_LARGE == 294);
static_assert(LXB_CSS_VALUE_XXX_LARGE == 295 && LXB_CSS_VALUE_LARGER == 296);
static_assert(LXB_CSS_VALUE_SMALLER == 297 && LXB_CSS_VALUE_NORMAL == 298);
static_assert(LXB_CSS_VALUE_ITALIC == 307 && LXB_CSS_VALUE_OBLIQUE == 308);
static_assert(LXB_CSS_VALUE_BOLD == 309 && LXB_CSS_VALUE_BOLDER == 310 && LXB_CSS_VALUE_LIGHTER == 311);
static_assert(LXB_CSS_VALUE__ANGLE == 316);
static_assert(LXB_CSS_VALUE_VISIBLE == 321 && LXB_CSS_VALUE_CLIP == 322 && LXB_CSS_VALUE_SCROLL == 323);
static_assert(LXB_CSS_VALUE_COLLAPSE == 357);

static_assert(LXB_CSS_UNIT_DEG == 22 && LXB_CSS_UNIT_GRAD == 23);
static_assert(LXB_CSS_UNIT_RAD == 24 && LXB_CSS_UNIT_TURN == 25);

// Keywords lexbor's table lacks, read by our own parsers: ids above its last
// entry, stored in records like lexbor's and printed by our serialisers.
inline constexpr lxb_css_value_type_t ORV_CSS_VALUE_SPACE_EVENLY = LXB_CSS_VALUE__LAST_ENTRY + 1;
