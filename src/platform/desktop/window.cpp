#include "platform/desktop/window.h"

#include <SDL.h>

#include "platform/desktop/gl.h"
#include "platform/desktop/viewport.h"
#include "platform/log.h"

namespace eng::desktop {

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::Open(const WindowOptions& o, std::string* error) {
    // Real touches arrive as finger events; the mouse events SDL would make
    // from them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    sdlVideo_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // A depth buffer in the window lets a frame that fills it exactly be
    // drawn straight in, saving the copy of an off-screen frame.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    int w = o.width, h = o.height;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) FitWindow(o.width, o.height, usable.w, usable.h, &w, &h);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        // Without a depth buffer every frame is drawn off screen.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    }
    if (!window_) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        *error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    glewExperimental = GL_TRUE;
    const GLenum glew = glewInit();
    // GLEW asks for extensions the core profile has dropped; forget that error.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (glew != GLEW_OK || !GLEW_VERSION_3_3) {
        *error = std::string("OpenGL 3.3 is not available: ") +
                 (glew != GLEW_OK ? reinterpret_cast<const char*>(glewGetErrorString(glew)) : "old driver");
        return false;
    }
    if (o.vsync && SDL_GL_SetSwapInterval(1) != 0) log::Info("vsync is not available; frames are paced by the clock");
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    if (const GLubyte* r = glGetString(GL_RENDERER)) renderer_ = reinterpret_cast<const char*>(r);
    log::Info("OpenGL renderer: " + renderer_);
    return true;
}

void Window::WindowSize(int* w, int* h) const { SDL_GetWindowSize(window_, w, h); }
void Window::DrawableSize(int* w, int* h) const { SDL_GL_GetDrawableSize(window_, w, h); }
void Window::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace eng::desktop
