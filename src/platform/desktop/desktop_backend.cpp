/*
 * Connects the game to an SDL window. Init opens the window and then builds the renderer, console,
 * input and sound on it. PumpEvents drains the SDL queue, offering each event to the console
 * first, then turning pointer positions into game screen coordinates and handing them to the SDK
 * overlay or the input service. Present brings the sound in line, draws the world and then the
 * console, and swaps. All of it shares the sizes and press states held in Impl.
 */
#include "platform/desktop/desktop_backend.h"

#include "platform/desktop/procedural_images.h"
#include "platform/texture.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

#include "platform/desktop/audio_output.h"
#include "platform/desktop/console_overlay.h"
#include "platform/desktop/gl_renderer.h"
#include "platform/desktop/screenshot.h"
#include "platform/desktop/viewport.h"
#include "platform/desktop/window.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene_loader.h"
#include "platform/world.h"

namespace eng {

using namespace desktop;

namespace {

std::optional<Key> KeyFor(SDL_Keycode k) {
    // The offset works because the key codes run in sequence on both sides: SDLK_c is Key::A + 2.
    // Key must keep its letters, digits and function keys contiguous for these three lines.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
        // The Android back button acts as Escape.
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKQUOTE: return Key::BackQuote;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        default: return std::nullopt;
    }
}

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    // The whole text must be a number from 0 to 64: "8" gives 8, while "8x", "-1", "65" and an
    // unset variable give the fallback. The fallback itself may lie outside that range.
    return end && *end == '\0' && n >= 0 && n <= 64 ? static_cast<int>(n) : fallback;
}

}  // namespace

struct DesktopBackend::Impl {
    DesktopOptions options;
    Window window;
    GlRenderer renderer;
    ConsoleOverlay console;
    AudioOutput audio;
    Viewport viewport;
    int drawableW = 1, drawableH = 1;
    // SDL reports the mouse in window units, but drawing is in pixels. A 1280-wide window with a
    // 2560-wide drawable gives a factor of 2.
    float pointsToPixelsX = 1, pointsToPixelsY = 1;
    bool mouseDown = false;
    // Who received the current press. It is set when the button goes down, and it steers the moves
    // and the release that follow.
    bool mouseToOverlay = false;
    // Fingers of a touch screen, as the game's finger ids.
    std::map<SDL_FingerID, int> fingers;
    // Holds the same for each finger; its keys are added and erased together with those in
    // fingers.
    std::map<SDL_FingerID, bool> fingerToOverlay;

    void UpdateSize(World& world) {
        int ww = 1, wh = 1;
        window.WindowSize(&ww, &wh);
        window.DrawableSize(&drawableW, &drawableH);
        // A window size of zero would divide by zero, so the factor falls back to 1.
        pointsToPixelsX = ww > 0 ? static_cast<float>(drawableW) / static_cast<float>(ww) : 1.0f;
        pointsToPixelsY = wh > 0 ? static_cast<float>(drawableH) / static_cast<float>(wh) : 1.0f;
        viewport = LetterboxViewport(drawableW, drawableH);
        // The game sees the letterboxed area as its whole screen, not the window. Without an input
        // service the viewport is still updated and only this part is skipped.
        if (auto* input = world.GetService<InputService>()) {
            input->screen().width = viewport.width;
            input->screen().height = viewport.height;
            input->screen().dpi = Screen::DpiForWindowHeight(viewport.height);
        }
    }

    Vector2 ToScreen(float wx, float wy) const {
        return WindowToScreen(viewport, drawableH, pointsToPixelsX, pointsToPixelsY, wx, wy);
    }
    // Keeps a moving finger on the screen's edge when it slides into a bar.
    Vector2 Clamp(Vector2 p) const {
        // The last valid pixel is width - 1: in an 800-wide viewport an x of 830 becomes 799, and
        // -5 becomes 0.
        return {std::clamp(p.x, 0.0f, static_cast<float>(viewport.width - 1)),
                std::clamp(p.y, 0.0f, static_cast<float>(viewport.height - 1))};
    }

    int FreeFingerId() const {
        // Gives the lowest unused id. The mouse always plays finger 0, so 0 is passed over while
        // its button is down. With fingers 0 and 2 in use and the mouse up, the next one gets 1.
        for (int id = mouseDown ? 1 : 0;; ++id) {
            bool used = false;
            for (auto& [sdl, game] : fingers) used = used || game == id;
            if (!used) return id;
        }
    }

    // The down phase picks the receiver and stores it in *toOverlay; moves and the release follow
    // that choice, wherever the pointer is by then. Callers must therefore pass the same flag for
    // the whole of one press.
    void Pointer(World& world, InputService& input, int finger, int phase, Vector2 p, bool* toOverlay) {
        SdkOverlay& overlay = renderer.overlay();
        switch (phase) {
            case 0:  // down
                // With the flag set, the rest of such a press stays away from the game's input
                // even if it slides onto the screen.
                if (!OnScreen(viewport, p)) {
                    *toOverlay = true;  // a press in a bar belongs to nobody
                    return;
                }
                *toOverlay = overlay.PointerDown(world, p);
                if (!*toOverlay) input.TouchDown(p, finger);
                break;
            case 1:  // move
                // The overlay gets the raw position, the game a clamped one.
                if (*toOverlay) overlay.PointerMove(world, p);
                else input.TouchMove(Clamp(p), finger);
                break;
            default:  // up
                if (*toOverlay) overlay.PointerUp(world, p);
                else input.TouchUp(finger);
                *toOverlay = false;
        }
    }
};

DesktopBackend::DesktopBackend() : DesktopBackend(DesktopOptions{}) {}
DesktopBackend::DesktopBackend(DesktopOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
}
// Members go in reverse order: the sound, then the GL objects, then the
// window with the context they live in.
DesktopBackend::~DesktopBackend() = default;

bool DesktopBackend::Tell(const std::string& title, const std::string& message, const char* yes, const char* no) {
    std::vector<SDL_MessageBoxButtonData> buttons;
    // Button id 1 means yes and 0 the other one. Without a yes text there is a single button, and
    // the result is false whatever is pressed.
    if (yes) buttons.push_back({SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes});
    buttons.push_back({SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, no ? no : "OK"});
    // Centred on the screen: over a small window the box could run off its edge.
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_WARNING, nullptr, title.c_str(), message.c_str(),
                                 static_cast<int>(buttons.size()), buttons.data(), nullptr};
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        log::Warning(std::string("cannot show the message to the player: ") + SDL_GetError());
        return false;
    }
    // Closing the box without choosing a button does not count as yes.
    return yes && pressed == 1;
}

bool DesktopBackend::Init(World& world, std::string* error) {
    Impl& d = *impl_;
    WindowOptions wo;
    wo.title = d.options.title;
    wo.width = d.options.width;
    wo.height = d.options.height;
    wo.vsync = d.options.vsync;
    // The window comes first because the renderer needs its OpenGL context. A failure of either
    // one ends Init, while the console and the sound below only log a warning.
    if (!d.window.Open(wo, error)) return false;
    if (!d.renderer.Init(EnvInt("SR_MSAA", -1), error)) return false;
    // Game code may read the built-in pictures' pixels (a cropped copy of one).
    Textures::SetGenerator([](std::string_view name) -> std::optional<PixelImage> {
        Pixels p = MakeSurfaceTexture(name);
        return PixelImage{p.width, p.height, std::move(p.rgba)};
    });
    // After a failure the overlay stays unready: its HandleEvent takes no event and its Draw
    // returns at once, so the game runs on without it.
    if (std::string consoleError; !d.console.Init(d.window.sdl(), SDL_GL_GetCurrentContext(), &consoleError))
        log::Warning(consoleError);
    // Comes before UpdateSize, which writes the screen size into the input service and skips that
    // when there is none.
    InstallInput(world);
    d.UpdateSize(world);
    if (d.options.audio) {
        std::string audioError;
        if (d.audio.Open(&audioError)) d.audio.Prepare(ClipNamesInAssets(SceneLoader::AssetsRoot()));
        else log::Warning(audioError + "; the game runs silent");
    }
    return true;
}

void DesktopBackend::PumpEvents(World& world) {
    Impl& d = *impl_;
    // Repeated here because the next line dereferences the service without a check, and the world
    // may not be the one Init was given.
    InstallInput(world);
    InputService& input = *world.GetService<InputService>();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // What the console takes goes no further, so a click on a slider does not also press
        // something in the game.
        if (d.console.HandleEvent(world, e)) continue;
        switch (e.type) {
            case SDL_QUIT:
                world.RequestQuit();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:  // another pixel density
                        d.UpdateSize(world);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // The release may go to another window. From here on motion counts as
                        // hovering, and a late button-up is ignored until a new press.
                        d.mouseDown = false;
                        input.SetFocus(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        input.SetFocus(true);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        input.SetMinimised(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        input.SetMinimised(false);
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        world.RequestQuit();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL also makes mouse events out of touches, marked with SDL_TOUCH_MOUSEID. They
                // are skipped here and below, because the finger events already cover them and
                // each touch would count twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || d.mouseDown) break;
                d.mouseDown = true;
                // The mouse is finger 0; the phases are 0 for down, 1 for move and 2 for up.
                d.Pointer(world, input, 0, 0, d.ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                          &d.mouseToOverlay);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                if (d.mouseDown) {
                    d.Pointer(world, input, 0, 1, d.ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                              &d.mouseToOverlay);
                } else {
                    const Vector2 p = d.ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                    // Hovering moves the pointer, unless a finger is the pointer.
                    if (OnScreen(d.viewport, p) && d.fingers.empty()) input.TouchMove(p, 0);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // A release counts only after a press that was counted, so the game gets no
                // release without its press.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !d.mouseDown) break;
                d.mouseDown = false;
                d.Pointer(world, input, 0, 2, d.ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                          &d.mouseToOverlay);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int ww = 1, wh = 1;
                d.window.WindowSize(&ww, &wh);
                // Finger positions are fractions of the window, so they are scaled to window units
                // first: 0.5 in a 1280-wide window is 640. ToScreen then treats them like the
                // mouse.
                const Vector2 p = d.ToScreen(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
                const SDL_FingerID f = e.tfinger.fingerId;
                if (e.type == SDL_FINGERDOWN) {
                    // A second down for a finger already held is dropped, so it keeps its id.
                    if (d.fingers.count(f)) break;
                    const int id = d.FreeFingerId();
                    d.fingers[f] = id;
                    // The lookup creates the flag as false. The pointer to it holds during the
                    // call, as map elements do not move.
                    d.Pointer(world, input, id, 0, p, &d.fingerToOverlay[f]);
                } else if (auto it = d.fingers.find(f); it != d.fingers.end()) {
                    // Motion or release of a finger with no recorded down never gets here.
                    const int id = it->second;
                    d.Pointer(world, input, id, e.type == SDL_FINGERUP ? 2 : 1, p, &d.fingerToOverlay[f]);
                    if (e.type == SDL_FINGERUP) {
                        // Erased only after Pointer has used the flag for the release. This also
                        // frees the id for the next finger.
                        d.fingers.erase(f);
                        d.fingerToOverlay.erase(f);
                    }
                }
                break;
            }
            case SDL_KEYDOWN:
                // Repeats of a held key are dropped, so one physical press gives a single KeyDown.
                if (e.key.repeat) break;
                if (auto key = KeyFor(e.key.keysym.sym)) input.KeyDown(*key);
                break;
            case SDL_KEYUP:
                if (auto key = KeyFor(e.key.keysym.sym)) input.KeyUp(*key);
                break;
            default:
                break;
        }
    }
}

void DesktopBackend::Present(World& world) {
    Impl& d = *impl_;
    d.audio.Sync(world);
    d.renderer.Present(world, d.drawableW, d.drawableH, d.viewport);
    // Drawn after the world so that it lies on top, and before the swap so that it belongs to the
    // same frame.
    d.console.Draw(world);
    d.window.Swap();
}

bool DesktopBackend::SaveScreenshot(World& world, const std::string& path, std::string* error) {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    ConsoleOverlay& console = impl_->console;
    // The callback puts the console into the picture too. Redraw does so only when the frame read
    // back has the pixel size of the last drawn console; at another size the picture comes out
    // without it.
    if (!impl_->renderer.ReadPixels(world, &pixels, &w, &h, [&console](int fw, int fh) { console.Redraw(fw, fh); })) {
        *error = "could not read the frame back";
        return false;
    }
    return WritePng(path, w, h, pixels, error);
}

DesktopBackend::FrameStats DesktopBackend::lastFrame() const {
    const auto& s = impl_->renderer.sceneStats();
    return {s.cameras, s.meshes, s.shadows, s.particles, impl_->renderer.uiElements()};
}

void DesktopBackend::SetMasterVolume(float volume) { impl_->audio.SetMasterVolume(volume); }

}  // namespace eng
