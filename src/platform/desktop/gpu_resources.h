#pragma once
// What the renderer keeps on the GPU: the primitive meshes, made once, and
// the pictures made from names (surface textures, sprites), made on first
// use and kept for the run.
#include <array>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/desktop/gl.h"
#include "platform/desktop/gl_util.h"
#include "platform/desktop/primitive_meshes.h"
#include "platform/desktop/procedural_images.h"

namespace eng::desktop {

struct GpuMesh {
    VertexBuffer buffer;
    Vector3 boundsMin, boundsMax;
};

class GpuResources {
public:
    GpuResources() = default;
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    void Init();
    GpuMesh& Mesh(PrimitiveMesh mesh) { return *meshes_[static_cast<size_t>(mesh)]; }
    // A repeating, mipmapped texture for a material's texture name.
    GLuint SurfaceTexture(const std::string& name);
    // A sprite's picture, or 0 when the name has none (it is drawn as a shape).
    GLuint SpriteTexture(const std::string& name);
    GLuint white() const { return white_; }

    // A camera's picture (Camera::targetTexture): a framebuffer with an RGBA8
    // colour texture and a depth buffer, remade when its size changes. Once
    // made, SurfaceTexture(name) answers its colour texture.
    struct RenderTarget {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    const RenderTarget& Target(const std::string& name, int width, int height);

private:
    GLuint Upload(const Pixels& p, bool repeat);

    std::array<std::unique_ptr<GpuMesh>, 6> meshes_;
    std::unordered_map<std::string, GLuint> surfaces_;
    std::unordered_map<std::string, GLuint> sprites_;
    std::unordered_map<std::string, RenderTarget> targets_;
    // Pictures set at run time (platform/texture.h) and the version uploaded.
    std::unordered_map<std::string, std::pair<GLuint, uint64_t>> runtime_;
    GLuint white_ = 0;
};

}  // namespace eng::desktop
