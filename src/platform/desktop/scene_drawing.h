#pragma once
// The 3D part of a frame: every enabled camera's view in depth order, each
// cleared as its clear flags say (the gradient sky, its background colour,
// depth only, or nothing), with the mesh and sprite renderers, blob
// shadows, particle systems and lights of the scene.
//
// Speed (a software rasteriser must hold 60 frames a second on two cores):
// meshes whose bounding sphere lies outside the view are not drawn; opaque
// meshes are drawn near ones first, so that the depth test spares the
// shading of what they hide; each draw uses the program variant with only
// the features it needs (texture, shine, point lights that reach it, fog).
//
// World texts: a UI Text that lies on no canvas is drawn in the world, in
// its object's x-y plane (read from the -z side, as a quad faces), centred
// on the object, a line of text kWorldTextUnitsPerPoint x its font size
// high (times the object's scale), with a dark rim so that it reads on any
// ground: gate amounts, price tags, flying texts.
//
// Shadows: a soft blob lies on the ground under every object that casts
// one: objects tagged "Player", "Car" or "ShadowCaster", and objects that
// carry a Car, PlayerController or CharMovement component. The ground is
// the highest plane or box top under the object.
//
// Materials: shader "unlit" is drawn without light, "transparent", "fade"
// and "sprite" blended by their alpha, "additive" added; everything else
// is lit. Besides the colour and main texture (with its offset) a material
// may set the floats _Glossiness (shine, 0..1), _TilingX / _TilingY (or
// _Tiling) to repeat its texture, and the colour _EmissionColor.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/desktop/font_cache.h"
#include "platform/desktop/gl_util.h"
#include "platform/desktop/gpu_resources.h"
#include "platform/desktop/particle_sim.h"
#include "platform/desktop/shader_variants.h"
#include "platform/handle.h"

namespace eng {
class World;
class GameObject;
class Material;
class MeshRenderer;
class SpriteRenderer;
class ParticleSystem;
class Camera;
}  // namespace eng

namespace eng::desktop {

// True for the objects that get a blob shadow (see above).
bool CastsBlobShadow(const GameObject& object);

// How much of a world text is drawn for the share of the view's height one
// of its lines covers: a label too small to read (a gate far down the road)
// fades out instead of piling up behind the near gates, and one that fills
// the screen (a gate the camera is passing) fades out instead of growing
// huge. 1 between kLabelReadableMin and kLabelReadableMax.
float WorldLabelSizeFade(float screenShare);
constexpr float kLabelReadableMin = 0.022f, kLabelReadableMax = 0.15f;

// World units of line height per point of a world text's font size: a
// font size of 100 makes a line three quarters of a unit high, so that a
// 48-point price fills a price tag's board of 0.36 and a 90-point gate
// amount reads from a gate's distance.
constexpr float kWorldTextUnitsPerPoint = 0.0075f;

// A text in the world (a gate's amount, a price tag, a flying text): its
// lines drawn centred on the object's origin, facing the camera or lying in
// the object's x-y plane (read from its -z side, like a quad).
struct WorldLabel {
    glm::mat4 model{1.0f};
    std::string text;
    Color color;
    float lineHeight = 1;  // world units from one line to the next
    bool faceCamera = true;
};

class SceneRenderer {
public:
    bool Init(GpuResources* gpu, FontCache* fonts, std::string* error);
    // Draws into the framebuffer that is bound, `width` x `height` pixels;
    // with `advance` the particle systems move on by the frame's time.
    void Draw(World& world, int width, int height, bool advance = true);

    struct Stats {
        int cameras = 0;
        int meshes = 0;
        int shadows = 0;
        int particles = 0;
        int culled = 0;  // meshes outside the view
    };
    const Stats& stats() const { return stats_; }

private:
    struct MeshItem {
        glm::mat4 model;
        const MeshRenderer* renderer;
        const Material* material;
        int casterIndex;  // the shadow caster it belongs to, or -1
        glm::vec3 centre;  // a sphere round it in the world, for culling and lights
        float radius;
        float depth = 0;   // distance of the centre from the camera, for sorting
    };
    struct SpriteItem {
        glm::mat4 model;
        const SpriteRenderer* renderer;
    };
    struct Caster {
        glm::mat4 model;
        bool hasBounds = false;
        glm::vec3 localMin{0}, localMax{0};  // bounds in the caster's own space
    };
    struct PointLight {
        glm::vec3 position;
        glm::vec3 color;
        float range;
    };
    struct Lights {
        glm::vec3 sunDir{0};  // towards the sun
        glm::vec3 sunColor{0};
        std::vector<PointLight> points;
    };
    struct View {
        glm::mat4 viewProj;
        glm::vec3 position;
        glm::vec3 right, up;
        glm::vec3 forward{0, 0, 1};
        std::array<glm::vec4, 6> planes{};  // the frustum (see frustum.h)
        // The projection's vertical scale: a thing h units high at distance d
        // in front of a perspective camera covers h * yScale / (2 d) of the
        // view's height (an orthographic view gives 0: no size fade).
        float yScale = 0;
        unsigned serial = 0;  // tells the programs a new view began
    };
    // A variant of the mesh program with its uniform locations.
    struct MeshProgram {
        ShaderProgram* program = nullptr;
        GLint model = -1, normalMatrix = -1, color = -1, emission = -1, specular = -1, uvTransform = -1;
        GLint pointCount = -1, pointPos = -1, pointColor = -1;
        unsigned viewSerial = 0;  // the view its per-view uniforms were set for
        bool resolved = false;
    };

    void Collect(World& world);
    void Visit(GameObject& g, const glm::mat4& parent, int casterIndex);
    void StepParticles(World& world);
    void BuildShadows();
    // One camera's view into the bound framebuffer, at aspect_.
    void DrawCamera(const Camera& cam);
    // Behind everything: with `behindMeshes`, only where no mesh was drawn.
    void DrawSky(const View* view, bool orthographic, bool behindMeshes);
    void DrawMeshes(const View& view, bool transparent);
    void DrawBillboards(const View& view);
    void DrawLabels(const View& view);
    // A Text that lies on no canvas is a label in the world.
    void CollectLabel(GameObject& g, const glm::mat4& model);
    void SetFog(ShaderProgram& p, const View& view);
    // The variant for these flags with the view's uniforms set, or null.
    MeshProgram* UseMeshProgram(unsigned flags, const View& view);

    GpuResources* gpu_ = nullptr;
    FontCache* fonts_ = nullptr;
    std::vector<WorldLabel> labels_;
    ShaderVariants mesh_, sky_, billboard_;
    MeshProgram meshPrograms_[64];
    unsigned viewSerial_ = 0;
    std::vector<PointLight> viewPoints_;  // the point lights that light this view
    VertexBuffer skyVao_;
    VertexBuffer quads_;  // pos3 uv2 colour4, streamed

    std::vector<MeshItem> opaque_, transparent_;
    std::vector<SpriteItem> sprites_;
    std::vector<Caster> casters_;
    std::vector<std::pair<glm::vec3, glm::vec3>> grounds_;  // world boxes of ground candidates
    std::vector<float> shadowVerts_;
    Lights lights_;
    struct Emitter {
        RefBase system;
        std::unique_ptr<ParticleSim> sim;
        bool seenThisFrame = false;
        bool additive = false;
    };
    std::unordered_map<uint32_t, Emitter> emitters_;
    std::vector<ParticleSystem*> systems_;
    Stats stats_;
    float aspect_ = 1;
};

}  // namespace eng::desktop
