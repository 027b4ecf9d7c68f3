// A NanoVG context without a GPU. Text is measured through the real fontstash
// and stb_truetype; drawn text is recorded as the glyph quads NanoVG emits,
// so tests can check where each glyph went.
#pragma once

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include <nanovg.h>

namespace orvaneui::test {

class NullNanoVG {
public:
    // Bounds of one glyph quad in the coordinates of the draw call.
    struct Quad {
        float x0, y0, x1, y1;
    };

    NullNanoVG() {
        NVGparams p{};
        p.userPtr = this;
        p.edgeAntiAlias = 1;
        p.renderCreate = [](void*) { return 1; };
        p.renderCreateTexture = [](void* u, int, int w, int h, int, const unsigned char*) {
            auto* self = static_cast<NullNanoVG*>(u);
            self->textures_[++self->next_texture_] = {w, h};
            return self->next_texture_;
        };
        p.renderDeleteTexture = [](void* u, int image) { return int(static_cast<NullNanoVG*>(u)->textures_.erase(image)); };
        p.renderUpdateTexture = [](void*, int, int, int, int, int, const unsigned char*) { return 1; };
        p.renderGetTextureSize = [](void* u, int image, int* w, int* h) {
            auto& t = static_cast<NullNanoVG*>(u)->textures_;
            auto it = t.find(image);
            if (it == t.end()) return 0;
            *w = it->second.first;
            *h = it->second.second;
            return 1;
        };
        p.renderViewport = [](void*, float, float, float) {};
        p.renderCancel = [](void*) {};
        p.renderFlush = [](void*) {};
        p.renderFill = [](void*, NVGpaint*, NVGcompositeOperationState, NVGscissor*, float, const float*,
                          const NVGpath*, int) {};
        p.renderStroke = [](void*, NVGpaint*, NVGcompositeOperationState, NVGscissor*, float, float, const NVGpath*,
                            int) {};
        p.renderTriangles = [](void* u, NVGpaint*, NVGcompositeOperationState, NVGscissor*, const NVGvertex* v, int n,
                               float) {
            auto* self = static_cast<NullNanoVG*>(u);
            std::vector<Quad> call;
            for (int i = 0; i + 6 <= n; i += 6) {
                Quad q{v[i].x, v[i].y, v[i].x, v[i].y};
                for (int k = 1; k < 6; ++k) {
                    q.x0 = std::min(q.x0, v[i + k].x);
                    q.y0 = std::min(q.y0, v[i + k].y);
                    q.x1 = std::max(q.x1, v[i + k].x);
                    q.y1 = std::max(q.y1, v[i + k].y);
                }
                call.push_back(q);
            }
            self->text_calls_.push_back(std::move(call));
        };
        p.renderDelete = [](void*) {};
        vg_ = nvgCreateInternal(&p);
    }
    ~NullNanoVG() {
        if (vg_) nvgDeleteInternal(vg_);
    }
    NullNanoVG(const NullNanoVG&) = delete;
    NullNanoVG& operator=(const NullNanoVG&) = delete;

    NVGcontext* get() const { return vg_; }

    // Glyph quads of each text draw call since the last clear, in order.
    const std::vector<std::vector<Quad>>& text_calls() const { return text_calls_; }
    void clear_calls() { text_calls_.clear(); }

private:
    NVGcontext* vg_ = nullptr;
    std::map<int, std::pair<int, int>> textures_;
    int next_texture_ = 0;
    std::vector<std::vector<Quad>> text_calls_;
};

} // namespace orvaneui::test
