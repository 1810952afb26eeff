/*
 * Turns the world's active objects into OpenGL draws, once a frame. Draw first flattens the object
 * tree into lists of meshes, sprites, labels, lights, shadow casters and grounds, then steps the
 * particles and builds the shadow quads, and after that uses those shared lists for each camera in
 * turn. Per camera the lists are sorted anew by distance and drawn as opaque meshes, sky,
 * billboards, blended meshes and labels, an order that the depth buffer and the blending depend
 * on. Several lists hold raw pointers into the world, so they are good only until the world
 * changes. Init must succeed before the first Draw.
 */
#include "platform/desktop/scene_drawing.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/desktop/frustum.h"
#include "platform/desktop/gl_math.h"
#include "platform/desktop/shaders.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace eng::desktop {

namespace {

// The light of a scene without a directional light: a warm sun from the
// upper left, behind the usual camera.
const glm::vec3 kDefaultSunDir = glm::normalize(glm::vec3(-0.45f, 0.85f, -0.35f));
const glm::vec3 kDefaultSunColor{0.78f, 0.75f, 0.70f};
// Directional lights are scaled so that intensity 1 lights like the default sun.
constexpr float kSunScale = 0.8f;
// Used when a material has no "_Glossiness" of its own; DrawMeshes turns it into a highlight
// exponent of 8 + 152 * 0.25 = 46 and a strength of 0.2.
constexpr float kDefaultGloss = 0.25f;
constexpr float kShadowAlpha = 0.55f;

// Switches of the mesh program's variants (see shaders.h).
enum MeshFlag : unsigned {
    // Each bit stands for the name at the same place in the list Init hands to mesh_, so a new
    // switch goes at the end of both.
    kLit = 1,
    kTextured = 2,
    kFog = 4,
    kSpecular = 8,
    kPoints = 16,
    kTwoSided = 32,
};
// And of the billboard program's.
enum BillboardFlag : unsigned {
    // Same rule as above, with the list Init hands to billboard_. The first four are kinds of quad
    // and a draw passes one of them; the fog bit is added to whichever it is.
    kSoftParticle = 1,
    kBlobShadow = 2,
    kQuadTexture = 4,
    kAlphaTexture = 8,
    kQuadFog = 16,
};

// fog = clamp(distance * x + y, 0, 1): linear from the start to the end
// distance, a sharp step at the end when the two meet.
glm::vec2 FogLine() {
    const float start = RenderSettings::fogStartDistance(), end = RenderSettings::fogEndDistance();
    // A division by zero when both distances are equal is avoided here. With the end at 50 the
    // line is 1e6 * d - 5e7: distance 49 clamps to 0 and 51 clamps to 1.
    if (end <= start) return {1e6f, -end * 1e6f};
    // Start 10 and end 60 give {0.02, -0.2}, so a point at distance 35 gets 0.7 - 0.2 = 0.5.
    return {1 / (end - start), -start / (end - start)};
}

// Stands in for a renderer without a material. It is static because mesh items keep a plain
// pointer to it.
const Material& DefaultMaterial() {
    static const Material m = [] {
        Material d("Default");
        d.SetColor({0.82f, 0.82f, 0.84f, 1});
        return d;
    }();
    return m;
}

// Decides which of the two mesh lists an item joins. A name not listed here, "unlit" for one, is
// drawn opaque, with depth writes and its alpha forced to 1.
bool IsTransparentShader(const std::string& s) {
    return s == "transparent" || s == "fade" || s == "sprite" || s == "additive";
}

float MaterialFloat(const Material& m, const char* name, float fallback) {
    auto it = m.floats().find(name);
    return it == m.floats().end() ? fallback : it->second;
}

// Corner i of a box, for i from 0 to 7: bit 0 picks x, bit 1 y and bit 2 z. So i = 5 gives (hi.x,
// lo.y, hi.z).
glm::vec3 Corner(const glm::vec3& lo, const glm::vec3& hi, int i) {
    return {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
}

// Appends two triangles, six vertices of nine floats (position, uv, colour), 54 floats in all. The
// layout must match the attributes of quads_, and the divisions by 9 and 54 further down count on
// it. Corner c[0] gets uv (0, 0) and c[2] gets (1, 1), so the order of the corners decides how a
// picture lies on the quad.
void PushQuad(std::vector<float>& v, const glm::vec3 c[4], const glm::vec4& col) {
    static const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    static const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int k : order) {
        v.insert(v.end(), {c[k].x, c[k].y, c[k].z, uv[k][0], uv[k][1], col.x, col.y, col.z, col.w});
    }
}

}  // namespace

// Goes by tag first, then by the type names of the components. A disabled component counts too,
// since only its type is looked at.
bool CastsBlobShadow(const GameObject& g) {
    const std::string& tag = g.tag();
    if (tag == "Player" || tag == "Car" || tag == "ShadowCaster") return true;
    for (const auto& c : g.components()) {
        const std::string type = c->TypeName();
        if (type == "Car" || type == "PlayerController" || type == "CharMovement") return true;
    }
    return false;
}

// Compiles the programs and sets up the two vertex layouts, stopping at the first program that
// fails. Both pointers are kept and used by later draws, so they must stay valid; fonts may be
// null, in which case no labels are drawn, but gpu may not.
bool SceneRenderer::Init(GpuResources* gpu, FontCache* fonts, std::string* error) {
    gpu_ = gpu;
    fonts_ = fonts;
    if (!mesh_.Init("mesh", shaders::kMeshVertex, shaders::kMeshFragment,
                    {"LIT", "TEXTURED", "FOG", "SPECULAR", "POINTS", "TWO_SIDED"}, error))
        return false;
    if (!sky_.Init("sky", shaders::kSkyVertex, shaders::kSkyFragment, {"BY_DIRECTION"}, error)) return false;
    // Of the kinds of quad, which exclude each other, the first one set
    // wins, so the check build with all on compiles.
    if (!billboard_.Init("billboard", shaders::kBillboardVertex, shaders::kBillboardFragment,
                         {"SOFT_PARTICLE", "BLOB_SHADOW", "TEXTURED", "ALPHA_TEXTURE", "FOG"}, error))
        return false;
    // The sky needs no vertex data, yet a core profile draws nothing without a vertex array bound,
    // so it gets one with no attributes.
    static const int kNone[] = {0};
    skyVao_.Create(kNone);
    // Position, uv and colour, the nine floats that PushQuad writes; the 0 ends the list.
    static const int kQuad[] = {3, 2, 4, 0};
    quads_.Create(kQuad);
    return true;
}

// ---- collecting the scene ---------------------------------------------------------

void SceneRenderer::Visit(GameObject& g, const glm::mat4& parent, int casterIndex) {
    // Parents come before children, so one pass multiplies out the world matrices on the way down
    // without asking each object for its own.
    const glm::mat4 m = parent * LocalMatrix(g.transform());
    // Index of the caster this object belongs to, or -1. The topmost caster on a branch takes in
    // everything below it, so a car with a "Player" inside casts one blob and not two. An index is
    // kept rather than a pointer because casters_ may move its elements when it grows.
    int caster = casterIndex;
    if (caster < 0 && CastsBlobShadow(g)) {
        caster = static_cast<int>(casters_.size());
        casters_.push_back({m});
    }
    for (const auto& c : g.components()) {
        if (!c->enabled()) continue;
        Component* comp = c.get();
        if (auto* mr = dynamic_cast<MeshRenderer*>(comp)) {
            const Material* mat = mr->sharedMaterial() ? mr->sharedMaterial().get() : &DefaultMaterial();
            const GpuMesh& mesh = gpu_->Mesh(mr->mesh());
            const glm::vec3 lo = ToGlm(mesh.boundsMin), hi = ToGlm(mesh.boundsMax);
            const Sphere bounds = BoundingSphere(m, lo, hi);
            MeshItem item{m, mr, mat, caster, bounds.centre, bounds.radius};
            (IsTransparentShader(mat->shader()) ? transparent_ : opaque_).push_back(item);
            if (caster >= 0) {
                Caster& k = casters_[static_cast<size_t>(caster)];
                // The bounds are gathered in the caster's own space, so the footprint turns with
                // the caster instead of swelling as a world-aligned box would.
                const glm::mat4 toCaster = glm::inverse(k.model) * m;
                for (int i = 0; i < 8; ++i) {
                    glm::vec3 p = glm::vec3(toCaster * glm::vec4(Corner(lo, hi, i), 1));
                    // The first corner sets the box and the later ones widen it. A caster that
                    // never gets a mesh keeps hasBounds false, and BuildShadows passes over it.
                    k.localMin = k.hasBounds ? glm::min(k.localMin, p) : p;
                    k.localMax = k.hasBounds ? glm::max(k.localMax, p) : p;
                    k.hasBounds = true;
                }
            } else if (mr->mesh() == PrimitiveMesh::Plane || mr->mesh() == PrimitiveMesh::Box) {
                // Planes and boxes outside a caster can receive shadows. The eight turned corners
                // give a world-aligned box, which for a rotated mesh is larger than the mesh
                // itself. Meshes of a caster are left out, or a car would find its own body as the
                // ground.
                glm::vec3 wlo(1e30f), whi(-1e30f);
                for (int i = 0; i < 8; ++i) {
                    glm::vec3 p = glm::vec3(m * glm::vec4(Corner(lo, hi, i), 1));
                    wlo = glm::min(wlo, p);
                    whi = glm::max(whi, p);
                }
                grounds_.emplace_back(wlo, whi);
            }
        } else if (auto* sr = dynamic_cast<SpriteRenderer*>(comp)) {
            sprites_.push_back({m, sr});
        } else if (auto* light = dynamic_cast<Light*>(comp)) {
            const glm::vec3 color = Rgb(light->color()) * light->intensity();
            if (light->type() == LightType::Directional) {
                // An object looks along its +z axis. The w of 0 leaves the translation out, and
                // normalizing removes the scale.
                const glm::vec3 forward = glm::normalize(glm::vec3(m * glm::vec4(0, 0, 1, 0)));
                if (glm::length(color) > glm::length(lights_.sunColor)) {
                    // Stored as the direction towards the light, the opposite of the way it
                    // shines.
                    lights_.sunDir = -forward;
                    lights_.sunColor = color * kSunScale;
                }
            } else {
                // Whatever is not directional is treated as a point light at the object's origin,
                // here without limit; DrawCamera picks the few that count for a view.
                lights_.points.push_back({glm::vec3(m[3]), color, light->range()});
            }
        } else if (auto* ps = dynamic_cast<ParticleSystem*>(comp)) {
            systems_.push_back(ps);
        }
    }
    CollectLabel(g, m);
    // An inactive child is skipped with its whole subtree, so nothing below it is drawn, lit or
    // shadowed.
    for (Transform* child : g.transform().children())
        if (child->gameObject()->activeSelf()) Visit(*child->gameObject(), m, caster);
}

void SceneRenderer::Collect(World& world) {
    opaque_.clear();
    transparent_.clear();
    sprites_.clear();
    labels_.clear();
    casters_.clear();
    grounds_.clear();
    systems_.clear();
    // Lights start afresh each frame, or a light that was switched off would go on shining.
    lights_ = Lights{};
    for (GameObject* root : world.roots())
        if (root->activeSelf() && !root->destroyPending()) Visit(*root, glm::mat4(1.0f), -1);
    // A black light or one of intensity 0 can't replace the starting value, so a scene with only
    // such lights gets the default sun too.
    if (glm::length(lights_.sunColor) <= 0) {
        lights_.sunDir = kDefaultSunDir;
        lights_.sunColor = kDefaultSunColor;
    }
}

// ---- particles and shadows ------------------------------------------------------------

void SceneRenderer::StepParticles(World& world) {
    // Mark and sweep: the systems met in this frame set the flag again, and the ones still
    // unmarked at the end are erased.
    for (auto& [id, e] : emitters_) e.seenThisFrame = false;
    const Time& t = world.time();
    for (ParticleSystem* ps : systems_) {
        Emitter& e = emitters_[ps->handleIndex()];
        // The map is keyed by handle index, and an index can come to stand for another system.
        // Comparing the full reference catches that, so a new system doesn't inherit the particles
        // of an old one.
        if (!e.sim || !(e.system == RefBase(ps))) {
            e.system = RefBase(ps);
            // The seed follows from the handle index alone, so the same index starts the same
            // random sequence again.
            e.sim = std::make_unique<ParticleSim>(ps->handleIndex() * 2654435761u + 17u);
        }
        e.seenThisFrame = true;
        const Transform& tr = ps->transform();
        EmitterState s;
        s.playing = ps->isPlaying();
        // A paused world holds the particles as well, even those of systems that run on unscaled
        // time.
        s.paused = ps->isPaused() || world.paused();
        s.playCount = ps->playCount();
        s.clearCount = ps->clearCount();
        s.cycleTime = ps->time();
        s.emissionRate = ps->emissionRate();
        s.burstCount = ps->burstCount();
        s.maxParticles = ps->maxParticles();
        s.startLifetime = ps->startLifetime();
        s.startSpeed = ps->startSpeed();
        s.startSize = ps->startSize();
        s.startColor = ps->startColor();
        s.position = tr.position();
        s.up = tr.up();
        e.sim->Step(s, ps->unscaledTime() ? t.unscaledDeltaTime : t.deltaTime);
    }
    // A system that is gone or was not drawn (inactive) keeps no particles.
    std::erase_if(emitters_, [](const auto& kv) { return !kv.second.seenThisFrame || !kv.second.system.GetObject(); });
}

void SceneRenderer::BuildShadows() {
    shadowVerts_.clear();
    for (const Caster& k : casters_) {
        if (!k.hasBounds) continue;
        // The middle of the gathered box, not the object's origin, which may lie well off the
        // body.
        const glm::vec3 centreLocal = (k.localMin + k.localMax) * 0.5f;
        const glm::vec3 centre = glm::vec3(k.model * glm::vec4(centreLocal, 1));
        // The caster's footprint axes, flattened onto the ground.
        glm::vec3 ax = glm::vec3(k.model * glm::vec4(1, 0, 0, 0)) * (k.localMax.x - k.localMin.x) * 0.5f;
        glm::vec3 az = glm::vec3(k.model * glm::vec4(0, 0, 1, 0)) * (k.localMax.z - k.localMin.z) * 0.5f;
        ax.y = 0;
        az.y = 0;
        // The lowest of the eight corners in world space, so a tilted caster is measured from the
        // corner that hangs deepest.
        float bottom = 1e30f;
        for (int i = 0; i < 8; ++i)
            bottom = std::min(bottom, (k.model * glm::vec4(Corner(k.localMin, k.localMax, i), 1)).y);
        // The highest ground top beneath the centre wins. The tolerance of 0.1 keeps a ground the
        // caster sinks into slightly: with the bottom at 0.05, a road top at 0.1 still counts,
        // while a bridge at 3 overhead does not.
        float ground = -1e30f;
        for (const auto& [lo, hi] : grounds_)
            if (centre.x >= lo.x && centre.x <= hi.x && centre.z >= lo.z && centre.z <= hi.z && hi.y <= bottom + 0.1f)
                ground = std::max(ground, hi.y);
        // With no ground below, the blob lies at the caster's own bottom, so the height comes out
        // as 0 and the shadow at full strength.
        if (ground < -1e29f) ground = bottom;
        // Measured before the widening below, so the fade depends on the real half-size. With size
        // 1, a height of 0.75 gives 1 - 0.75 / 1.5 = 0.5; from 1.2 upwards it stays at 0.2, so the
        // blob never vanishes entirely.
        const float size = std::max(glm::length(ax), glm::length(az));
        const float height = std::max(0.0f, bottom - ground);
        // Lifted higher, the blob grows fainter: the car held up in the
        // hands casts a light one.
        const float fade = 1 - std::clamp(height / std::max(size * 1.5f, 0.01f), 0.0f, 0.8f);
        // Wider than the body, so that the soft edge shows around it.
        ax *= 1.35f;
        az *= 1.25f;
        // Lifted a little off the ground, as two surfaces at the same depth would flicker.
        const glm::vec3 c(centre.x, ground + 0.02f, centre.z);
        const glm::vec3 quad[4] = {c - ax - az, c + ax - az, c + ax + az, c - ax + az};
        PushQuad(shadowVerts_, quad, {0.05f, 0.06f, 0.1f, kShadowAlpha * fade});
    }
}

// ---- drawing -------------------------------------------------------------------------

void SceneRenderer::SetFog(ShaderProgram& p, const View& view) {
    // glUniform calls act on the program in use, so the caller must have called Use on p first.
    glUniform3fv(p.Uniform("uFogColor"), 1, glm::value_ptr(Rgb(RenderSettings::fogColor())));
    glUniform2fv(p.Uniform("uFogLine"), 1, glm::value_ptr(FogLine()));
    glUniform3fv(p.Uniform("uCameraPos"), 1, glm::value_ptr(view.position));
}

void SceneRenderer::DrawSky(const View* view, bool orthographic, bool behindMeshes) {
    if (behindMeshes) {
        glEnable(GL_DEPTH_TEST);
        // The depth buffer is cleared to the farthest value, and GL_LESS would reject a sky lying
        // exactly there. Where an opaque mesh has written a nearer depth, the sky is rejected.
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    // Under an orthographic camera all rays run the same way, so a sky looked up by direction
    // would come out as one flat colour. That case and the one without a camera use the variant
    // that needs no matrix.
    const bool byDirection = view && !orthographic;
    ShaderProgram* sky = sky_.Get(byDirection ? 1u : 0u);
    if (sky) {
        sky->Use();
        if (byDirection)
            glUniformMatrix4fv(sky->Uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(glm::inverse(view->viewProj)));
        glUniform3fv(sky->Uniform("uTop"), 1, glm::value_ptr(Rgb(RenderSettings::skyTopColor())));
        glUniform3fv(sky->Uniform("uHorizon"), 1, glm::value_ptr(Rgb(RenderSettings::skyHorizonColor())));
        glUniform3fv(sky->Uniform("uBottom"), 1, glm::value_ptr(Rgb(RenderSettings::skyBottomColor())));
        skyVao_.Bind();
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glDepthMask(GL_TRUE);
}

SceneRenderer::MeshProgram* SceneRenderer::UseMeshProgram(unsigned flags, const View& view) {
    // One entry per combination of switches. It keeps the locations of the uniforms that change
    // with each mesh, so they are looked up by name once and not for every draw.
    MeshProgram& mp = meshPrograms_[flags];
    if (!mp.resolved) {
        // Set before the attempt, so a variant that fails to build isn't tried again for each
        // mesh; the null program then makes the caller skip the mesh.
        mp.resolved = true;
        mp.program = mesh_.Get(flags);
        if (mp.program) {
            ShaderProgram& p = *mp.program;
            mp.model = p.Uniform("uModel");
            mp.normalMatrix = p.Uniform("uNormalMatrix");
            mp.color = p.Uniform("uColor");
            mp.emission = p.Uniform("uEmission");
            mp.specular = p.Uniform("uSpecular");
            mp.uvTransform = p.Uniform("uUvTransform");
            mp.pointCount = p.Uniform("uPointCount");
            mp.pointPos = p.Uniform("uPointPos");
            mp.pointColor = p.Uniform("uPointColor");
        }
    }
    if (!mp.program) return nullptr;
    ShaderProgram& p = *mp.program;
    p.Use();
    // A GL program keeps its uniform values while others are in use, so the values shared by a
    // whole view are sent once per program and view. Use still has to come before this return,
    // since another variant may be bound.
    if (mp.viewSerial == view.serial) return &mp;
    mp.viewSerial = view.serial;
    glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
    glUniform3fv(p.Uniform("uSunDir"), 1, glm::value_ptr(lights_.sunDir));
    glUniform3fv(p.Uniform("uSunColor"), 1, glm::value_ptr(lights_.sunColor));
    // Ambient light from the sky above and the ground below.
    const glm::vec3 top = Rgb(RenderSettings::skyTopColor()), horizon = Rgb(RenderSettings::skyHorizonColor());
    const glm::vec3 bottom = Rgb(RenderSettings::skyBottomColor());
    // The added constant keeps surfaces turned away from the sun from going black under a dark
    // sky.
    glUniform3fv(p.Uniform("uSkyAmbient"), 1, glm::value_ptr(glm::mix(horizon, top, 0.4f) * 0.55f + glm::vec3(0.12f)));
    glUniform3fv(p.Uniform("uGroundAmbient"), 1, glm::value_ptr(glm::mix(bottom, horizon, 0.5f) * 0.35f + glm::vec3(0.08f)));
    SetFog(p, view);
    glUniform1i(p.Uniform("uTexture"), 0);
    return &mp;
}

void SceneRenderer::DrawMeshes(const View& view, bool transparent) {
    std::vector<MeshItem>& items = transparent ? transparent_ : opaque_;
    if (items.empty()) return;
    // What lies outside the view is not drawn; the rest is sorted: opaque
    // meshes near ones first, so that the depth test skips the shading of
    // what they cover; blended ones far ones first, to blend in order.
    std::vector<MeshItem*> order;
    order.reserve(items.size());
    for (MeshItem& item : items) {
        // Whole meshes are tested by their bounding sphere; the number dropped goes into
        // stats_.culled below.
        if (!SphereInFrustum(view.planes, item.centre, item.radius)) continue;
        item.depth = glm::distance(item.centre, view.position);
        order.push_back(&item);
    }
    if (transparent) {
        std::sort(order.begin(), order.end(), [](const MeshItem* a, const MeshItem* b) { return a->depth > b->depth; });
    } else {
        std::sort(order.begin(), order.end(), [](const MeshItem* a, const MeshItem* b) { return a->depth < b->depth; });
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Blended meshes are tested against depth but don't write it, or a near one drawn early would
    // cut out what should show through it.
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    if (transparent) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    const bool fog = RenderSettings::fog();

    for (const MeshItem* it : order) {
        const MeshItem& item = *it;
        const Material& mat = *item.material;
        const std::string& shader = mat.shader();
        if (transparent) {
            // Additive light leaves the target's alpha as it was. The normal blend adds up
            // coverage instead: two layers of alpha 0.5 over a target cleared to 0 end at 0.75,
            // which matters for a camera that draws into a picture.
            if (shader == "additive") glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        // A mirrored object turns its triangles the other way round.
        const bool mirrored = glm::determinant(glm::mat3(item.model)) < 0;
        // A negative determinant, as from a scale of (-1, 1, 1), flips the winding. With the wrong
        // front face, culling would remove the outside and show the inside.
        glFrontFace(mirrored ? GL_CCW : GL_CW);
        const PrimitiveMesh kind = item.renderer->mesh();
        // Flat meshes are seen from both sides.
        const bool twoSided = kind == PrimitiveMesh::Quad || kind == PrimitiveMesh::Plane;
        if (twoSided) glDisable(GL_CULL_FACE);
        else glEnable(GL_CULL_FACE);

        // Unlit meshes skip the normal matrix, the highlight and the point lights, and take a
        // variant without those switches.
        const bool lit = !(shader == "unlit" || shader == "sky-gradient" || shader == "additive");
        const float gloss = std::clamp(MaterialFloat(mat, "_Glossiness", kDefaultGloss), 0.0f, 1.0f);
        const std::string& texture = mat.mainTexture();
        // The point lights that reach this mesh.
        PointLight reaching[4];
        // Can't pass 4, the size of the array, because DrawCamera cuts viewPoints_ to four. The
        // two limits have to change together.
        int pointCount = 0;
        if (lit)
            for (const PointLight& l : viewPoints_)
                if (glm::distance(l.position, item.centre) < l.range + item.radius) reaching[pointCount++] = l;
        unsigned flags = (texture.empty() ? 0u : kTextured) | (fog ? kFog : 0u);
        if (lit)
            flags |= kLit | (gloss > 0 ? kSpecular : 0u) | (pointCount > 0 ? kPoints : 0u) | (twoSided ? kTwoSided : 0u);
        MeshProgram* mp = UseMeshProgram(flags, view);
        if (!mp) continue;

        glUniformMatrix4fv(mp->model, 1, GL_FALSE, glm::value_ptr(item.model));
        if (lit) {
            // The inverse transpose keeps normals at right angles to the surface under uneven
            // scaling, where the model matrix itself would tilt them.
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
            glUniformMatrix3fv(mp->normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
            if (gloss > 0) glUniform2f(mp->specular, glm::mix(8.0f, 160.0f, gloss), gloss * 0.8f);
            if (pointCount > 0) {
                glm::vec4 pos[4];
                glm::vec3 col[4];
                for (int i = 0; i < pointCount; ++i) {
                    pos[i] = glm::vec4(reaching[i].position, reaching[i].range);
                    col[i] = reaching[i].color;
                }
                glUniform1i(mp->pointCount, pointCount);
                glUniform4fv(mp->pointPos, pointCount, glm::value_ptr(pos[0]));
                glUniform3fv(mp->pointColor, pointCount, glm::value_ptr(col[0]));
            }
        }
        Color color = mat.color();
        // An opaque material's alpha is ignored; written as it is, it would leave holes in the
        // alpha of a camera's picture.
        if (!transparent) color.a = 1;
        glUniform4fv(mp->color, 1, glm::value_ptr(ToGlm(color)));
        const glm::vec3 emission = mat.HasColor("_EmissionColor") ? Rgb(mat.GetColor("_EmissionColor")) : glm::vec3(0);
        glUniform3fv(mp->emission, 1, glm::value_ptr(emission));
        if (!texture.empty()) {
            glBindTexture(GL_TEXTURE_2D, gpu_->SurfaceTexture(texture));
            const float tiling = MaterialFloat(mat, "_Tiling", 1);
            const Vector2 offset = mat.mainTextureOffset();
            // The value for one axis wins over "_Tiling", which in turn falls back to 1. With
            // "_Tiling" 4 and "_TilingX" 2 the texture repeats 2 times by 4.
            glUniform4f(mp->uvTransform, MaterialFloat(mat, "_TilingX", tiling), MaterialFloat(mat, "_TilingY", tiling),
                        offset.x, offset.y);
        }
        GpuMesh& mesh = gpu_->Mesh(kind);
        mesh.buffer.Bind();
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.buffer.indexCount()), GL_UNSIGNED_INT, nullptr);
        ++stats_.meshes;
    }
    stats_.culled += static_cast<int>(items.size() - order.size());
    // Back to the state the billboards and labels expect: their quads are drawn with culling off,
    // whichever way they face.
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawBillboards(const View& view) {
    // Depth is tested but not written, so soft edges hide behind meshes without cutting into one
    // another.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    quads_.Bind();
    const unsigned fog = RenderSettings::fog() ? kQuadFog : 0u;
    // Draws one batch of PushQuad vertices with a single program. A texture, where the kind needs
    // one, must be bound before the call.
    auto draw = [&](const std::vector<float>& v, unsigned kind) {
        if (v.empty()) return;
        ShaderProgram* p = billboard_.Get(kind | fog);
        if (!p) return;
        p->Use();
        glUniformMatrix4fv(p->Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
        glUniform1i(p->Uniform("uTexture"), 0);
        SetFog(*p, view);
        quads_.Upload(v.data(), v.size(), true);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 9));
    };

    // Blob shadows first: they lie on the ground under everything else.
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the blobs towards the viewer in depth, most of all on ground seen at a flat angle, on
    // top of the small lift BuildShadows gives them.
    glPolygonOffset(-1, -4);
    draw(shadowVerts_, kBlobShadow);
    glDisable(GL_POLYGON_OFFSET_FILL);
    stats_.shadows += static_cast<int>(shadowVerts_.size() / 54);

    // Sprites, far ones first.
    std::sort(sprites_.begin(), sprites_.end(), [&](const SpriteItem& a, const SpriteItem& b) {
        return glm::distance(glm::vec3(a.model[3]), view.position) > glm::distance(glm::vec3(b.model[3]), view.position);
    });
    // Reused for the sprites and then the particles. Sprites go out one quad at a time, since each
    // may have its own texture; the particles share one batch.
    std::vector<float> verts;
    for (const SpriteItem& s : sprites_) {
        verts.clear();
        glm::vec3 c[4];
        const float xy[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        for (int i = 0; i < 4; ++i) c[i] = glm::vec3(s.model * glm::vec4(xy[i][0], xy[i][1], 0, 1));
        Color col = s.renderer->color();
        // The material's colour tints the sprite's: a sprite alpha of 0.5 under a material alpha
        // of 0.5 gives 0.25.
        if (const auto& m = s.renderer->sharedMaterial()) {
            const Color mc = m->color();
            col = {col.r * mc.r, col.g * mc.g, col.b * mc.b, col.a * mc.a};
        }
        PushQuad(verts, c, ToGlm(col));
        GLuint tex = gpu_->SpriteTexture(s.renderer->sprite());
        // Texture 0 means there is no picture; the white one then leaves a plain quad in the
        // sprite's colour.
        glBindTexture(GL_TEXTURE_2D, tex ? tex : gpu_->white());
        draw(verts, kQuadTexture);
    }

    // Particles: camera-facing quads, far ones first.
    std::vector<std::pair<float, const Particle*>> order;
    // Particles of all systems are sorted together, so that overlapping systems blend properly.
    // The pointers lead into the simulations and hold because nothing steps them while drawing.
    for (const auto& [id, e] : emitters_)
        for (const Particle& p : e.sim->particles())
            order.emplace_back(glm::distance(ToGlm(p.position), view.position), &p);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    verts.clear();
    for (const auto& [d, p] : order) {
        const float half = ParticleSim::SizeAt(*p) * 0.5f;
        const glm::vec3 pos = ToGlm(p->position);
        // Built from the camera's own axes, so the quad faces it squarely whatever way the system
        // is turned.
        const glm::vec3 r = view.right * half, u = view.up * half;
        const glm::vec3 c[4] = {pos - r - u, pos + r - u, pos + r + u, pos - r + u};
        glm::vec4 col = ToGlm(p->color);
        col.w *= ParticleSim::FadeAt(*p);
        PushQuad(verts, c, col);
    }
    draw(verts, kSoftParticle);
    stats_.particles += static_cast<int>(order.size());
    glDepthMask(GL_TRUE);
}

// Opacity of a label whose line fills the given share of the view's height. It is 0 below 0.66 of
// kLabelReadableMin and 1 from that minimum on; past kLabelReadableMax it falls again and reaches
// 0 at 1.5 times the maximum, so 1.25 times gives 0.5. The smaller of the two ramps counts.
float WorldLabelSizeFade(float share) {
    // Fades over a third of the limit on either side.
    const float low = std::clamp((share - kLabelReadableMin * 0.66f) / (kLabelReadableMin * 0.34f), 0.0f, 1.0f);
    const float high = std::clamp((kLabelReadableMax * 1.5f - share) / (kLabelReadableMax * 0.5f), 0.0f, 1.0f);
    return std::min(low, high);
}

void SceneRenderer::CollectLabel(GameObject& g, const glm::mat4& m) {
    const Text* text = g.GetComponent<Text>();
    // Text with a Canvas among its parents is no world label and is left out here.
    if (!text || !text->enabled() || text->text().empty() || g.GetComponentInParent<Canvas>()) return;
    Color color = text->color();
    // Replaces the colour's own alpha before the test, so a label faded out by other means is
    // dropped as well.
    color.a = text->EffectiveAlpha();
    if (color.a <= 0.002f) return;
    const float lineHeight = static_cast<float>(std::max(1, text->fontSize())) * kWorldTextUnitsPerPoint;
    labels_.push_back({m, text->text(), color, lineHeight, false});
}

void SceneRenderer::DrawLabels(const View& view) {
    if (labels_.empty() || !fonts_ || !fonts_->ready()) return;
    ShaderProgram* program = billboard_.Get(kAlphaTexture | (RenderSettings::fog() ? kQuadFog : 0u));
    if (!program) return;
    // Far ones first; each line is a quad of its texture's shape.
    std::sort(labels_.begin(), labels_.end(), [&](const WorldLabel& a, const WorldLabel& b) {
        return glm::distance(glm::vec3(a.model[3]), view.position) > glm::distance(glm::vec3(b.model[3]), view.position);
    });
    constexpr int kPixels = 96;  // a line's texture height: sharp for a label close to the camera
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program->Use();
    glUniformMatrix4fv(program->Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
    glUniform1i(program->Uniform("uTexture"), 0);
    SetFog(*program, view);
    quads_.Bind();
    std::vector<float> verts;
    for (const WorldLabel& l : labels_) {
        // Laid out at a fixed pixel size whatever the label's size in the world; unit then scales
        // the result, so a cached line can serve from any distance.
        const FontCache::Layout& layout = fonts_->LayoutText(l.text, kPixels, 0);
        const float unit = l.lineHeight / static_cast<float>(std::max(1, layout.lineHeight));  // world units a pixel
        const glm::vec3 origin(l.model[3]);
        // The axes aren't normalized: their length carries the object's scale into each offset
        // below.
        const glm::vec3 right = l.faceCamera ? view.right * glm::length(glm::vec3(l.model[0]))
                                             : glm::vec3(l.model[0]);
        const glm::vec3 up = l.faceCamera ? view.up * glm::length(glm::vec3(l.model[1])) : glm::vec3(l.model[1]);
        // A label wholly outside the view costs no text and no drawing.
        const float reach = (layout.width + layout.height) * unit * (glm::length(right) + glm::length(up));
        // The radius is generous, width plus height along both axes, so a label at the edge isn't
        // dropped too early. The test comes before Line, which supplies a texture for each line.
        if (!SphereInFrustum(view.planes, origin, reach)) continue;
        float alpha = l.color.a;
        if (view.yScale > 0) {
            const float depth = glm::dot(origin - view.position, view.forward);
            const float share = depth > 1e-3f ? l.lineHeight * glm::length(up) * view.yScale / (2 * depth) : 1.0f;
            alpha *= WorldLabelSizeFade(share);
        }
        if (alpha <= 0.002f) continue;
        // In pixels, from the middle of the block upwards, so the text is centred on the object's
        // origin.
        float top = layout.height * 0.5f;
        for (const TextLine& line : layout.lines) {
            const FontCache::LineTexture* tex = fonts_->Line(line.text, kPixels);
            // Moves down before the check for a texture, so a line without one still takes up its
            // height.
            top -= static_cast<float>(layout.lineHeight);
            if (!tex) continue;
            const float w = static_cast<float>(tex->width) * unit, h = static_cast<float>(tex->height) * unit;
            // Aligns the texture's top with the top of its line. For two lines of 100 pixels and
            // textures 96 high, the first spans 4 to 100 and the second -96 to 0.
            const float y0 = (top + static_cast<float>(layout.lineHeight) - static_cast<float>(tex->height)) * unit;
            const glm::vec3 bl = origin - right * (w * 0.5f) + up * y0;
            // Text rows are stored top first: the quad's v runs down.
            const glm::vec3 c[4] = {bl + up * h, bl + right * w + up * h, bl + right * w, bl};
            // A dark rim first, so that a light label reads against a light sky.
            verts.clear();
            const float rim = 2.5f * unit;
            // Four shifted copies go into the same batch ahead of the text and so are blended
            // first. All five lie in one plane, which works because depth isn't written here.
            const glm::vec3 offsets[4] = {right * rim, -right * rim, up * rim, -up * rim};
            const glm::vec4 dark(0.05f, 0.06f, 0.12f, 0.55f * alpha);
            for (const glm::vec3& o : offsets) {
                const glm::vec3 r[4] = {c[0] + o, c[1] + o, c[2] + o, c[3] + o};
                PushQuad(verts, r, dark);
            }
            glm::vec4 colour = ToGlm(l.color);
            colour.w = alpha;
            PushQuad(verts, c, colour);
            glBindTexture(GL_TEXTURE_2D, tex->texture);
            quads_.Upload(verts.data(), verts.size(), true);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size() / 9));
        }
    }
    glDepthMask(GL_TRUE);
}

void SceneRenderer::Draw(World& world, int width, int height, bool advance) {
    stats_ = Stats{};
    // DrawCamera builds its projection from aspect_, so it must be set for each target before the
    // call. A height of 0, as for a minimised window, falls back to 1.
    aspect_ = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    // Collected once for all cameras; only culling, sorting and the choice of point lights happen
    // per view.
    Collect(world);
    if (advance) StepParticles(world);
    BuildShadows();

    glViewport(0, 0, width, height);
    // glClear obeys the depth mask, so a mask left off by earlier drawing would keep the old
    // depths.
    glDepthMask(GL_TRUE);
    const std::vector<Camera*> cameras = Camera::allCameras();
    if (cameras.empty()) {
        // Nothing looks at the scene: the sky fills the screen behind the UI.
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawSky(nullptr, false, false);
        return;
    }
    // Cameras that draw into a picture first, each into its own target;
    // then the screen's cameras into the bound framebuffer.
    GLint screenFbo = 0;
    // Asked for rather than taken to be 0, since the caller may itself be drawing into a
    // framebuffer.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screenFbo);
    bool drewTarget = false;
    for (Camera* cam : cameras) {
        const RenderTexture& target = cam->targetTexture();
        if (!target.valid()) continue;
        const auto& rt = gpu_->Target(target.name, target.width, target.height);
        glBindFramebuffer(GL_FRAMEBUFFER, rt.fbo);
        glViewport(0, 0, rt.width, rt.height);
        // Fully transparent, so a camera that clears only depth, or nothing, leaves the empty
        // parts of its picture see-through.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        aspect_ = static_cast<float>(rt.width) / static_cast<float>(rt.height);
        DrawCamera(*cam);
        drewTarget = true;
    }
    if (drewTarget) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screenFbo));
        glViewport(0, 0, width, height);
        aspect_ = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    }
    for (Camera* cam : cameras)
        if (!cam->targetTexture().valid()) DrawCamera(*cam);
}

void SceneRenderer::DrawCamera(const Camera& cam) {
    ++stats_.cameras;
    const Transform& t = cam.transform();
    // Position and rotation only: a scale on the camera or its parents would otherwise stretch the
    // view.
    glm::mat4 camWorld = glm::translate(glm::mat4(1.0f), ToGlm(t.position())) * glm::mat4_cast(ToGlm(t.rotation()));
    glm::mat4 viewM = glm::inverse(camWorld);
    glm::mat4 proj;
    if (cam.orthographic()) {
        // Half the visible height: size 5 at an aspect of 1.6 shows 16 by 10 units. The lower
        // bound keeps a size of 0 from dividing by zero in the projection.
        const float h = std::max(cam.orthographicSize(), 1e-4f);
        proj = glm::orthoLH_NO(-h * aspect_, h * aspect_, -h, h, cam.nearClipPlane(), cam.farClipPlane());
    } else {
        // Left-handed, with +z into the screen as in the objects' own axes, and with depth from -1
        // to 1 as GL expects by default.
        proj = glm::perspectiveLH_NO(glm::radians(cam.fieldOfView()), aspect_, cam.nearClipPlane(),
                                     cam.farClipPlane());
    }
    View view{proj * viewM, ToGlm(t.position()), glm::vec3(camWorld[0]), glm::vec3(camWorld[1])};
    view.planes = FrustumPlanes(view.viewProj);
    view.forward = glm::vec3(camWorld[2]);
    // The factor from height over depth to half the view's height. It is set for perspective only,
    // since under an orthographic camera a label's size doesn't depend on its distance; DrawLabels
    // then skips the fade.
    if (!cam.orthographic()) view.yScale = proj[1][1];
    // A new number for each camera and frame makes UseMeshProgram send the view's values again.
    view.serial = ++viewSerial_;
    // The four point lights nearest the camera light the view.
    viewPoints_ = lights_.points;
    std::sort(viewPoints_.begin(), viewPoints_.end(), [&](const PointLight& a, const PointLight& b) {
        return glm::distance(a.position, view.position) < glm::distance(b.position, view.position);
    });
    // Matches the arrays of four in DrawMeshes, which rely on this cut and don't check.
    if (viewPoints_.size() > 4) viewPoints_.resize(4);

    switch (cam.clearFlags()) {
        case CameraClear::Skybox:
            // The colour isn't cleared, because the sky drawn after the opaque meshes fills the
            // pixels they leave open.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::SolidColor: {
            const Color bg = cam.backgroundColor();
            glClearColor(bg.r, bg.g, bg.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClear::Depth:
            // Keeps the colours already there and forgets their depth, so this camera's picture
            // lies on top of what earlier ones drew.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Nothing:
            break;
    }
    DrawMeshes(view, false);
    // After the opaque meshes, so hidden sky costs no shading, and before everything blended: that
    // writes no depth, and a later sky would paint over it.
    if (cam.clearFlags() == CameraClear::Skybox) DrawSky(&view, cam.orthographic(), true);
    DrawBillboards(view);
    // Blended meshes are sorted among themselves but not against sprites or particles, which lie
    // beneath them wherever both cover a pixel.
    DrawMeshes(view, true);
    DrawLabels(view);
}

}  // namespace eng::desktop
