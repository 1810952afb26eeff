/*
 * Draws the open console anew each frame: the entries become a tree of groups, the tree becomes
 * widgets, and every edit goes back by name through Console, which applies its own checks. Init
 * must succeed before the other calls do anything. HandleEvent depends on what the last Draw
 * recorded, and Redraw repeats the draw data that Draw left behind.
 */
#include "platform/desktop/console_overlay.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/world.h"

namespace eng::desktop {

namespace {

// The entries as a tree of their menu paths, in menu order.
struct Group {
    std::string name;
    // Held by pointer so that a Group reference from Child stays valid while its siblings are
    // added.
    std::vector<std::unique_ptr<Group>> children;
    std::vector<std::shared_ptr<const ConsoleEntry>> entries;

    Group& Child(std::string_view n) {
        // Children stay in the order first asked for, which carries the order of entries() over to
        // the menus.
        for (auto& c : children)
            if (c->name == n) return *c;
        children.push_back(std::make_unique<Group>());
        children.back()->name = std::string(n);
        return *children.back();
    }
};

Group BuildTree(const std::vector<std::shared_ptr<const ConsoleEntry>>& entries) {
    Group root;
    for (const auto& e : entries) {
        Group* g = &root;
        std::string_view path = e->path;
        // "Sky/Skybox" steps into Sky, then into Skybox. An empty path skips the loop and leaves
        // the entry at the root; a trailing slash adds no further group.
        while (!path.empty()) {
            const size_t slash = path.find('/');
            g = &g->Child(path.substr(0, slash));
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        }
        g->entries.push_back(e);
    }
    return root;
}

void DrawEntry(Console& console, const ConsoleEntry& e) {
    // The entry's name scopes the widget ids, so the popup id "confirm" is a separate one for each
    // button.
    ImGui::PushID(e.name.c_str());
    switch (e.kind) {
        case ConsoleKind::Slider: {
            float v = e.getFloat ? e.getFloat() : 0;
            // The widget edits a local copy read afresh each frame, and the setter is called only
            // on a change. A number typed into the slider can lie outside its range; SetFloat
            // clamps it.
            if (ImGui::SliderFloat(e.name.c_str(), &v, e.min, e.max)) console.SetFloat(e.name, v);
            break;
        }
        case ConsoleKind::Toggle: {
            bool v = e.getBool ? e.getBool() : false;
            if (ImGui::Checkbox(e.name.c_str(), &v)) console.SetBool(e.name, v);
            break;
        }
        case ConsoleKind::Colour: {
            Color c = e.getColour ? e.getColour() : Color::white();
            float rgba[4] = {c.r, c.g, c.b, c.a};
            if (ImGui::ColorEdit4(e.name.c_str(), rgba, ImGuiColorEditFlags_NoInputs))
                console.SetColour(e.name, Color{rgba[0], rgba[1], rgba[2], rgba[3]});
            break;
        }
        case ConsoleKind::Button:
            // The action may remove this very entry; the shared pointer in the tree keeps e valid
            // for the lines below.
            if (ImGui::Button(e.name.c_str()) && console.Press(e.name) == Console::Result::NeedsConfirmation)
                ImGui::OpenPopup("confirm");
            // Must run every frame, not just on the click, because a modal stays up only while it
            // is submitted. It has to share the id scope of the OpenPopup call.
            if (ImGui::BeginPopupModal("confirm", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
                ImGui::TextWrapped("%s", e.confirmation.c_str());
                if (ImGui::Button("Yes")) {
                    ImGui::CloseCurrentPopup();
                    // Acts only if the console's pending question is still this button's.
                    console.Confirm(e.name);
                }
                ImGui::SameLine();
                if (ImGui::Button("Cancel")) {
                    ImGui::CloseCurrentPopup();
                    console.CancelConfirmation();
                }
                ImGui::EndPopup();
            }
            break;
    }
    ImGui::PopID();
}

void DrawGroup(Console& console, const Group& g) {
    for (const auto& e : g.entries) DrawEntry(console, *e);
    for (const auto& c : g.children)
        if (ImGui::TreeNodeEx(c->name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            // TreePop belongs only to a node that returned true, so it stays inside the branch.
            DrawGroup(console, *c);
            ImGui::TreePop();
        }
}

}  // namespace

ConsoleOverlay::~ConsoleOverlay() {
    // After a failed Init there is nothing to shut down: Init has already destroyed the context.
    // Otherwise both backends go before the context they use.
    if (!ready_) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool ConsoleOverlay::Init(SDL_Window* window, void* glContext, std::string* error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written beside the game
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 6;
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) || !ImGui_ImplOpenGL3_Init("#version 330")) {
        *error = "the developer console overlay could not start";
        ImGui::DestroyContext();
        return false;
    }
    ready_ = true;
    const char* env = std::getenv("SR_CONSOLE");
    // False means that a request to open is still waiting. Only the exact value "1" makes one, and
    // the first Draw uses it up, since opening needs a world.
    envHandled_ = !(env && *env && std::string_view(env) == "1");
    return true;
}

bool ConsoleOverlay::HandleEvent(World& world, const SDL_Event& e) {
    if (!ready_) return false;
    // ImGui gets every event, even while the console is closed, so its view of the mouse and keys
    // stays current.
    ImGui_ImplSDL2_ProcessEvent(&e);
    World::SetCurrent(&world);
    // The capture flags below are worked out in NewFrame, which runs only while the console is
    // open. Until Draw has run once since opening, they would be out of date.
    if (!Console::Get().isOpen() || !wasOpen_) return false;
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
            // The keys that open and close the console always reach the game.
            if (e.key.keysym.sym == SDLK_BACKQUOTE || e.key.keysym.sym == SDLK_F1) return false;
            return io.WantCaptureKeyboard;
        case SDL_TEXTINPUT:
            return io.WantTextInput;
        default:
            // Releases and motion are never taken, so a press that the game saw begin can also end
            // there.
            return false;
    }
}

void ConsoleOverlay::Draw(World& world) {
    if (!ready_) return;
    World::SetCurrent(&world);
    Console& console = Console::Get();
    if (!envHandled_) {
        // Set before the attempt, so that a refusal outside a development run is not retried each
        // frame.
        envHandled_ = true;
        console.Open();
    }
    wasOpen_ = console.isOpen();
    // Cleared first, so that after a frame with the console closed Redraw draws nothing.
    haveDrawData_ = false;
    if (!wasOpen_) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    // A display of 1000 x 800 gives a window of 800 x 464. This applies only at first use; later
    // the player's own size stands.
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x * 0.8f, io.DisplaySize.y * 0.58f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.88f);
    bool keepOpen = true;
    if (ImGui::Begin("Developer console", &keepOpen)) {
        ImGui::TextDisabled("` or F1 closes it");
        const Group tree = BuildTree(console.entries());
        for (const auto& top : tree.children)
            if (ImGui::CollapsingHeader(top->name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) DrawGroup(console, *top);
        for (const auto& e : tree.entries) DrawEntry(console, *e);
    }
    // End is called even when Begin returned false for a collapsed window, as ImGui requires.
    ImGui::End();
    if (!keepOpen) console.Close();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    haveDrawData_ = true;
    // Layout units times the framebuffer scale give pixels, with 0.5 added to round: 1280 at a
    // scale of 1.5 is 1920.
    drawnW_ = static_cast<int>(io.DisplaySize.x * io.DisplayFramebufferScale.x + 0.5f);
    drawnH_ = static_cast<int>(io.DisplaySize.y * io.DisplayFramebufferScale.y + 0.5f);
}

void ConsoleOverlay::Redraw(int w, int h) {
    // The draw data is laid out for one size, so any other size is refused. ImGui keeps the data
    // valid until the next NewFrame.
    if (!ready_ || !haveDrawData_ || w != drawnW_ || h != drawnH_) return;
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace eng::desktop
