// A colour and depth-stencil framebuffer object of a given size, deleted with
// it: the render target of the renderer's tests and benchmarks.
#pragma once

#include "gpu/gl_api.hpp"

namespace orvaneui::test {

class FramebufferObject {
public:
    FramebufferObject(int width, int height) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(2, buffers_);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers_[1]);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ~FramebufferObject() {
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(2, buffers_);
    }
    FramebufferObject(const FramebufferObject&) = delete;
    FramebufferObject& operator=(const FramebufferObject&) = delete;

    GLuint id() const { return fbo_; }

private:
    GLuint fbo_ = 0;
    GLuint buffers_[2] = {};
};

} // namespace orvaneui::test
