/*
 * Draws a frame in three layers (scene, UI, overlay) and brings it to the window or into memory.
 * Present draws straight into the window when it can; otherwise Render draws into an off-screen
 * frame, resolving multisampling if it is on, and Blit copies that to the viewport. ReadPixels
 * takes its pixels from the off-screen frame and renders one first if the last frame went straight
 * to the window. Init comes first, with a current GL context, and settles the sample count and
 * whether the window has a usable depth buffer. Resize and FreeTargets own the off-screen buffers.
 */
#include "platform/desktop/gl_renderer.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/world.h"

namespace eng::desktop {

// Deletes GL objects, so the context must still be current here.
GlRenderer::~GlRenderer() { FreeTargets(); }

bool GlRenderer::Init(int samples, std::string* error) {
    gpu_.Init();
    if (!scene_.Init(&gpu_, &fonts_, error)) return false;
    if (!painter_.Init(&fonts_, error)) return false;
    std::string fontError;
    // A missing font is only a warning: the game still runs, without texts. A failure of the scene
    // or the painter ends Init.
    if (!fonts_.Init(&fontError)) log::Warning("texts will not be drawn: " + fontError);
    ui_.Init(&gpu_, &painter_);
    overlay_.Init(&gpu_, &painter_);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A negative count asks for a choice by renderer name; 0 or more is the caller's own setting.
    if (samples < 0) {
        // Multisampling is free on a graphics card but doubles the cost of a
        // frame in a software rasteriser (CI, Xvfb): there it is off.
        const GLubyte* name = glGetString(GL_RENDERER);
        const std::string renderer = name ? reinterpret_cast<const char*>(name) : "";
        const bool software = renderer.find("llvmpipe") != std::string::npos ||
                              renderer.find("softpipe") != std::string::npos ||
                              renderer.find("Software") != std::string::npos;
        samples = software ? 0 : 4;
    }
    // A request for 8 where the driver allows 4 gives 4, and a request for 1 gives 0. The next
    // line catches a driver limit below 2, so samples_ is either 0 or at least 2.
    samples_ = samples > 1 ? std::min(samples, static_cast<int>(maxSamples)) : 0;
    if (samples_ < 2) samples_ = 0;
    GLint depthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    // Present may skip the off-screen frame only if the window itself has a depth buffer of 16
    // bits or more, which the scene is then drawn with.
    windowDepth_ = depthBits >= 16 && TakeGlError().empty();
    if (std::string e = TakeGlError(); !e.empty()) {
        *error = "OpenGL set-up failed: " + e;
        return false;
    }
    return true;
}

void GlRenderer::FreeTargets() {
    if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
    if (msColor_) glDeleteRenderbuffers(1, &msColor_);
    if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Clearing the names makes a second call harmless, and clearing the size makes the next Resize
    // build everything anew.
    msFbo_ = msColor_ = msDepth_ = fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

// Makes the off-screen buffers match the size, doing nothing when they already do. fbo_ with its
// colour texture exists in both modes and holds the finished picture; with multisampling on,
// drawing goes to msFbo_ instead.
void GlRenderer::Resize(int w, int h) {
    if (w == width_ && h == height_) return;
    FreeTargets();
    width_ = w;
    height_ = h;
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    // Without multisampling the scene is drawn into fbo_ itself, so it needs depth. Otherwise fbo_
    // only receives resolved colour, and the depth buffer belongs to msFbo_.
    if (samples_ == 0) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    } else {
        glGenFramebuffers(1, &msFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
        glGenRenderbuffers(1, &msColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
        glGenRenderbuffers(1, &msDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // No multisampling after all: draw straight into the frame.
            log::Warning("multisampled frame not available; drawing without it");
            samples_ = 0;
            // This also resets the stored size, without which the nested Resize would return at
            // once. With samples_ now 0 it takes the other branch, so it nests only one level
            // deep.
            FreeTargets();
            Resize(w, h);
            return;
        }
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) log::Error("the off-screen frame is incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws into whichever framebuffer the caller has bound.
void GlRenderer::DrawFrame(World& world, int w, int h, bool advance) {
    glViewport(0, 0, w, h);
    // glClear obeys the scissor box and the depth mask, so state left from the previous frame
    // could keep parts of the old colour or depth.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The order decides what covers what: the UI goes over the scene, and the overlay over both.
    scene_.Draw(world, w, h, advance);
    ui_.Draw(world, w, h);
    overlay_.Draw(world, w, h);
}

void GlRenderer::Present(World& world, int dw, int dh, const Viewport& vp) {
    // Direct drawing needs a viewport that fills the window. A 540 x 960 screen centred in an 800
    // x 960 window has vp.x = 130, so it goes through the off-screen frame.
    const bool direct = windowDepth_ && samples_ == 0 && vp.x == 0 && vp.y == 0 && vp.width == dw && vp.height == dh;
    if (!direct) {
        Render(world, vp.width, vp.height);
        Blit(dw, dh, vp);
        return;
    }
    // Nothing is kept off-screen on this path, so the flag and the size tell ReadPixels what to
    // draw again.
    lastDirect_ = true;
    lastWidth_ = std::max(1, dw);
    lastHeight_ = std::max(1, dh);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    DrawFrame(world, lastWidth_, lastHeight_, true);
    fonts_.EndFrame();
    if (std::string e = TakeGlError(); !e.empty()) {
        // The counter lasts for the whole run, so an error that returns every frame is logged five
        // times from here; Render keeps its own count.
        static int reported = 0;
        if (reported++ < 5) log::Warning("OpenGL: " + e + " while drawing the frame");
    }
}

void GlRenderer::Render(World& world, int w, int h, bool advance) {
    // A size of zero would leave the framebuffer without usable attachments.
    w = std::max(1, w);
    h = std::max(1, h);
    lastDirect_ = false;
    Resize(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, samples_ ? msFbo_ : fbo_);
    DrawFrame(world, w, h, advance);
    if (samples_) {
        // Copying from the multisampled buffer to the plain one averages the samples. GL requires
        // equal rectangles for this, so any scaling is left to Blit.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Each Render counts as a frame for the font cache, including one made only for ReadPixels.
    fonts_.EndFrame();
    if (std::string e = TakeGlError(); !e.empty()) {
        static int reported = 0;
        if (reported++ < 5) log::Warning("OpenGL: " + e + " while drawing the frame");
    }
}

void GlRenderer::Blit(int dw, int dh, const Viewport& vp) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, dw, dh);
    glDisable(GL_SCISSOR_TEST);
    // The bars around a letterboxed screen.
    glClearColor(0.03f, 0.03f, 0.05f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Before the first Render there is no picture yet, so the window shows just the bar colour.
    if (!fbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // At equal size the pixels are copied one to one; otherwise linear filtering smooths the
    // scaling.
    const bool same = vp.width == width_ && vp.height == height_;
    glBlitFramebuffer(0, 0, width_, height_, vp.x, vp.y, vp.x + vp.width, vp.y + vp.height, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Fills `rgba` with 4 bytes per pixel, bottom row first as GL delivers them, so 540 x 960 takes
// 2,073,600 bytes. False means there was no frame to read or GL reported an error.
bool GlRenderer::ReadPixels(World& world, std::vector<uint8_t>* rgba, int* w, int* h,
                            const std::function<void(int, int)>& over) {
    // Passing false for `advance` marks this as a repeat of a frame already shown. Render clears
    // lastDirect_, so another call before the next Present reads the same picture without drawing
    // it again.
    if (lastDirect_) Render(world, lastWidth_, lastHeight_, false);
    if (!fbo_) return false;
    // `over` draws into the resolved frame, on top of everything, and what it adds stays there
    // until the next Render.
    if (over) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glViewport(0, 0, width_, height_);
        over(width_, height_);
    }
    rgba->resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba->data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    *w = width_;
    *h = height_;
    return TakeGlError().empty();
}

}  // namespace eng::desktop
