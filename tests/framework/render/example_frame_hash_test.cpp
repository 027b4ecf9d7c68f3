// The recorded frame of every example page, and of a page whose body
// background and keyframe animation change between frames, hashed as the
// renderer records it on a real GL context. The hashes were taken before the
// painting pipeline stopped writing into the document, so a change that moves
// a pixel of these pages shows here.
#include "orvaneui/document.hpp"
#include "orvaneui/renderer.hpp"
#include "render/renderer_state.hpp"

#include "support/gl_fixture.hpp"
#include "support/renderer_probe.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace orvaneui::test {
namespace {

constexpr int W = kFramebufferWidth;
constexpr int H = kFramebufferHeight;

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A body background set by a class on the body and an element animated by
// keyframes, at pinned animation times. Colours switch at the keyframe
// offsets, so the milliseconds between pinning and drawing do not show; the
// clock runs on after a pin, so each frame pins again (a loaded machine takes
// a second per frame here).
constexpr const char* kChangingPage = R"(<style>
body { margin: 0; background: #203040; }
body.light { background: #f0f0f0; }
@keyframes slide{from{background-color:#ff0000}50%{background-color:#00ff00}to{background-color:#0000ff}}
#mover { position: absolute; top: 20px; width: 40px; height: 40px; animation: slide 1s linear infinite; }
</style><body><div id=mover></div><p>text</p></body>)";

class ExampleFrameHashTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        if (HasFatalFailure()) return;
        renderer.init_gl();
        ASSERT_TRUE(renderer.ready());
    }
    void TearDown() override {
        renderer.shutdown();
        GpuTest::TearDown();
    }

    std::uint64_t frame_hash(Document& document, int width = 1024, int height = 768) {
        FrameTarget target;
        target.width = width;
        target.height = height;
        renderer.render_to(document, target);
        return probe::record_of(renderer)->retained.hash;
    }

    Renderer renderer;
};

TEST_F(ExampleFrameHashTest, ExamplePagesRecordTheSameFrames) {
    struct Case {
        const char* page;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {"settings.html", 15449748455467824913ull},
        {"playlist.html", 17663278761281057703ull},
    };
    for (const Case& c : cases) {
        Document document;
        document.set_html(read_file(std::string(ORVANEUI_EXAMPLES_DIR) + "/" + c.page));
        EXPECT_EQ(frame_hash(document), c.hash) << c.page;
    }
}

TEST_F(ExampleFrameHashTest, BodyBackgroundAndKeyframesRecordTheSameFrames) {
    Document document;
    document.set_html(kChangingPage);
    document.set_animation_time_for_testing(0.25);
    EXPECT_EQ(frame_hash(document, W, H), 292600030114701666ull) << "dark body, a quarter through";
    document.set_animation_time_for_testing(0.75);
    EXPECT_EQ(frame_hash(document, W, H), 15701328098674229552ull) << "three quarters through";
    document.set_body_attribute("class", "light");
    document.set_animation_time_for_testing(0.75);
    EXPECT_EQ(frame_hash(document, W, H), 5838231655803008112ull) << "light body";
    document.set_body_attribute("class", "");
    document.set_animation_time_for_testing(0.75);
    EXPECT_EQ(frame_hash(document, W, H), 15701328098674229552ull) << "dark again";
}

} // namespace
} // namespace orvaneui::test
