// Compares pictures a demo wrote with the reference PNGs the README shows,
// as the visual suite compares its pages: a pixel differs when any channel
// is further than the tolerance off. A differing picture leaves a copy and
// a diff picture (differing pixels in red) in the output folder.
//
//   picture_check OUT_DIR ACTUAL REFERENCE [ACTUAL REFERENCE ...]
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "support/reference_image.hpp"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace orvaneui::test;

// The visual suite's tolerance.
constexpr int kTolerance = 24;

bool check(const fs::path& out_dir, const fs::path& actual_path, const fs::path& reference_path) {
    RgbaImage actual, reference;
    if (!read_png(actual_path.string(), actual)) {
        std::fprintf(stderr, "cannot read %s\n", actual_path.c_str());
        return false;
    }
    if (!read_png(reference_path.string(), reference)) {
        std::fprintf(stderr, "cannot read %s\n", reference_path.c_str());
        return false;
    }
    const ImageDifference d = compare_images(actual, reference, kTolerance);
    if (!d.same_size) {
        std::fprintf(stderr, "%s is %d x %d, %s %d x %d\n", actual_path.c_str(), actual.width, actual.height,
                     reference_path.c_str(), reference.width, reference.height);
        return false;
    }
    std::printf("%s against %s: %d pixels differ (worst channel %d)\n", actual_path.c_str(), reference_path.c_str(),
                d.pixels_over, d.worst);
    if (d.pixels_over == 0) return true;
    fs::create_directories(out_dir);
    const std::string stem = actual_path.stem().string();
    write_png((out_dir / (stem + ".png")).string(), actual);
    write_png((out_dir / (stem + "-diff.png")).string(), d.diff);
    std::fprintf(stderr, "%s differs from %s; pictures in %s (tools/demo_images.sh writes the README's again)\n",
                 actual_path.c_str(), reference_path.c_str(), out_dir.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: %s OUT_DIR ACTUAL REFERENCE [ACTUAL REFERENCE ...]\n", argv[0]);
        return 2;
    }
    bool ok = true;
    for (int i = 2; i + 1 < argc; i += 2) ok = check(argv[1], argv[i], argv[i + 1]) && ok;
    return ok ? 0 : 1;
}
