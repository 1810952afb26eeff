#pragma once
// The developer console drawn with Dear ImGui over the game: one window of
// collapsible groups (the entries' menu paths) holding sliders, toggles,
// colour pickers and buttons; a confirming button asks in a modal first.
// It shows only while the engine console is open (backquote or F1 in a
// --dev run); while it is up, presses and keys that land on it stay there.
// SR_CONSOLE=1 opens it at start in a development run (for pictures).
#include <string>

union SDL_Event;
struct SDL_Window;

namespace eng {
class World;
}

namespace eng::desktop {

class ConsoleOverlay {
public:
    ConsoleOverlay() = default;
    ~ConsoleOverlay();
    ConsoleOverlay(const ConsoleOverlay&) = delete;
    ConsoleOverlay& operator=(const ConsoleOverlay&) = delete;

    // With the window's OpenGL context current.
    bool Init(SDL_Window* window, void* glContext, std::string* error);
    // Offers a window event to the console; true when it takes it.
    bool HandleEvent(World& world, const SDL_Event& event);
    // Builds and draws this frame's console into the bound framebuffer.
    void Draw(World& world);
    // Draws the last frame's console again into the bound framebuffer of
    // w x h pixels (a screenshot), when that is the size it was laid out for.
    void Redraw(int w, int h);

private:
    bool ready_ = false;
    bool wasOpen_ = false;
    bool envHandled_ = false;
    bool haveDrawData_ = false;
    int drawnW_ = 0, drawnH_ = 0;
};

}  // namespace eng::desktop
