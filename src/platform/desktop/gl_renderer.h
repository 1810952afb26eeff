#pragma once
// One frame of the game: the 3D view, the UI canvases and the SDK
// overlays. A frame that fills the window exactly, without multisampling,
// is drawn straight into the window; otherwise it is drawn off screen at
// the game screen's size (multisampled when the driver allows), then
// copied into the window's letterbox. In a software rasteriser that copy
// costs as much as a full-screen pass.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/desktop/font_cache.h"
#include "platform/desktop/gpu_resources.h"
#include "platform/desktop/scene_drawing.h"
#include "platform/desktop/sdk_overlay.h"
#include "platform/desktop/ui_drawing.h"
#include "platform/desktop/ui_painter.h"
#include "platform/desktop/viewport.h"

namespace eng {
class World;
}

namespace eng::desktop {

class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current GL 3.3 context. `samples`: multisampling wanted
    // (held to what the driver offers; 0 or 1 for none; below 0: 4 on a
    // graphics card, none in a software rasteriser).
    bool Init(int samples, std::string* error);
    // Draws the frame into the window's drawable, the game screen at `vp`.
    void Present(World& world, int drawableWidth, int drawableHeight, const Viewport& vp);
    // Draws the frame off screen at `width` x `height` pixels; with
    // `advance` false the particles stay as they are (a frame drawn again).
    void Render(World& world, int width, int height, bool advance = true);
    // Copies the last off-screen frame into the window's default framebuffer.
    void Blit(int drawableWidth, int drawableHeight, const Viewport& vp);
    // The last frame's pixels, RGBA, bottom row first. A frame that went
    // straight into the window is drawn again off screen to be read: what
    // a window shows after its buffers swap is not for reading.
    // `over` draws into the read frame (w x h pixels) before it is read.
    bool ReadPixels(World& world, std::vector<uint8_t>* rgba, int* w, int* h,
                    const std::function<void(int, int)>& over = {});
    bool lastFrameDirect() const { return lastDirect_; }

    SdkOverlay& overlay() { return overlay_; }
    FontCache& fonts() { return fonts_; }
    const SceneRenderer::Stats& sceneStats() const { return scene_.stats(); }
    int uiElements() const { return ui_.elementsDrawn(); }

private:
    void Resize(int width, int height);
    void FreeTargets();

    GpuResources gpu_;
    FontCache fonts_;
    UiPainter painter_;
    SceneRenderer scene_;
    UiRenderer ui_;
    SdkOverlay overlay_;
    void DrawFrame(World& world, int width, int height, bool advance);

    int samples_ = 0;
    bool windowDepth_ = false;  // the window has a depth buffer to draw into
    bool lastDirect_ = false;   // the last frame went straight into the window
    int lastWidth_ = 0, lastHeight_ = 0;
    int width_ = 0, height_ = 0;
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;      // multisampled target
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;            // resolved frame
};

}  // namespace eng::desktop
