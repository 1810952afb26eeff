#pragma once
// The SDL2 window with its OpenGL 3.3 core context (through GLEW).
#include <string>

struct SDL_Window;
typedef void* SDL_GLContext;

namespace eng::desktop {

struct WindowOptions {
    std::string title = "Showroom Rush";
    int width = 540;   // window units; shrunk to fit a smaller display
    int height = 960;
    bool vsync = true;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and makes its context current. False with the
    // reason (no display, no OpenGL 3.3) otherwise.
    bool Open(const WindowOptions& options, std::string* error);
    SDL_Window* sdl() const { return window_; }
    // Sizes in window units and in drawable pixels.
    void WindowSize(int* w, int* h) const;
    void DrawableSize(int* w, int* h) const;
    void Swap();
    const std::string& glRenderer() const { return renderer_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool sdlVideo_ = false;
    std::string renderer_;
};

}  // namespace eng::desktop
