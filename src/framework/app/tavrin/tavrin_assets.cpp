// The public face of the embedded Tavrin files: lookup by exact path, the
// stylesheet bundle, and installing it on a document.
#include "orvaneui/tavrin.hpp"

#include "app/tavrin/asset_record.hpp"
#include "orvaneui/document.hpp"

namespace orvaneui::tavrin {

namespace {

constexpr std::string_view kBundlePath = "frameworks/css/tavrin-css-0.6.2.bundle.min.css";

} // namespace

bool available() { return true; }

std::string css_bundle() { return load(kBundlePath); }

std::string load(std::string_view path) {
    // Comparing views compares lengths first, so a path of any other length
    // costs one comparison per record and inflates nothing.
    for (std::size_t i = 0; i < kAssetRecordCount; ++i) {
        if (path == kAssetRecords[i].path) return inflate_asset(kAssetRecords[i]);
    }
    return {};
}

void apply(Document& document) {
    const std::string css = css_bundle();
    if (css.empty()) return;
    document.set_user_stylesheet(css, kBundleBase);
}

} // namespace orvaneui::tavrin
