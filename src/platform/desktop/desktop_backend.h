#pragma once
// The desktop frontend: an SDL2 window with an OpenGL 3.3 renderer and
// SDL_mixer sound.
//
// - The window is portrait (540 x 960 by default, shrunk to fit a small
//   display), resizable, titled "Showroom Rush". The game screen keeps the
//   reference phone's shape inside it, letterboxed; its size in pixels is
//   the game's Screen size, and its dpi follows the reference phone rule
//   (Screen::DpiForWindowHeight of the game screen's height).
// - Input goes through the injection API of platform/input.h: the mouse is
//   the first touch, real touches are fingers, Escape is the back key, and
//   letters, digits, arrows, space, return, backspace, tab, backquote and F1
//   to F12 are keys. Presses on an SDK overlay stay there.
// - Losing focus pauses the game (PauseReason::Focus), and so does
//   minimising (PauseReason::Minimised); closing the window quits.
// - Sound: every clip named in the asset files is synthesised at start-up
//   (sound_synth.h); a machine without an audio device runs silent.
//   Setting SR_MUTE=1 starts muted.
// - Settings from the environment: SR_FONT (a font file), SR_MSAA (samples
//   of multisampling; default 4 on a graphics card and none in a software
//   rasteriser; 0 turns it off), SR_MUTE.
#include <memory>
#include <string>

#include "platform/application.h"

namespace eng {

struct DesktopOptions {
    std::string title = "Showroom Rush";
    int width = 540;
    int height = 960;
    bool vsync = true;
    bool audio = true;
};

class DesktopBackend final : public Backend {
public:
    DesktopBackend();
    explicit DesktopBackend(DesktopOptions options);
    ~DesktopBackend() override;

    bool Init(World& world, std::string* error) override;
    void PumpEvents(World& world) override;
    void Present(World& world) override;
    bool realTime() const override { return true; }
    bool SaveScreenshot(World& world, const std::string& path, std::string* error) override;
    bool Tell(const std::string& title, const std::string& message, const char* yes, const char* no) override;

    // For the frame benchmark: what the last frame drew.
    struct FrameStats {
        int cameras = 0, meshes = 0, shadows = 0, particles = 0, uiElements = 0;
    };
    FrameStats lastFrame() const;
    // Sets the master volume in [0, 1] (0 mutes everything).
    void SetMasterVolume(float volume);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
