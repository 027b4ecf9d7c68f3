// Writes the font fuzz target's seeds into the folder given: every hostile
// font of the font tests and every sound one, and the sound single fonts
// again as table lists; all built here rather than copied from a font file.
#include "fuzz/font_fuzz_input.hpp"
#include "support/hostile_fonts.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    using namespace orvaneui;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    auto write = [&](const std::string& name, const test::Bytes& bytes) {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return bool(out);
    };
    bool ok = true;
    for (const auto& font : test::hostile_fonts()) ok = write(std::string("hostile_") + font.name, font.bytes) && ok;
    for (const auto& [name, bytes] : test::sound_fonts()) {
        ok = write(std::string("sound_") + name, bytes) && ok;
        if (test::be32(bytes.data()) == 0x00010000u) {
            ok = write(std::string("tables_") + name, fuzz::table_list_input(bytes)) && ok;
        }
    }
    return ok ? 0 : 1;
}
