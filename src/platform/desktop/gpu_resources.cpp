/*
 * Builds the primitive meshes and a white pixel up front, then makes each texture or off-screen
 * target the first time its name is asked for and keeps it in a map. Init has to run before Mesh
 * or white is of use, and the GL context must be current for all GL work here, the destructor
 * included. The name maps work together: once Target has made a name, SurfaceTexture answers that
 * name with the target's colour texture.
 */
#include "platform/desktop/gpu_resources.h"

#include "platform/texture.h"

namespace eng::desktop {

GpuResources::~GpuResources() {
    for (auto& [name, tex] : surfaces_) glDeleteTextures(1, &tex);
    for (auto& [name, tex] : sprites_)
        if (tex) glDeleteTextures(1, &tex);
    if (white_) glDeleteTextures(1, &white_);
    for (auto& [name, entry] : runtime_)
        if (entry.first) glDeleteTextures(1, &entry.first);
    for (auto& [name, t] : targets_) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
}

// The reference stays valid while other targets are added, since an unordered_map does not move
// its elements. A resize, say from 256 x 256 to 512 x 256, keeps the same GL names and only
// replaces their storage, so a colour texture id handed out earlier still belongs to this target.
const GpuResources::RenderTarget& GpuResources::Target(const std::string& name, int width, int height) {
    RenderTarget& t = targets_[name];
    if (t.fbo && t.width == width && t.height == height) return t;
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.color);
        glGenRenderbuffers(1, &t.depth);
    }
    t.width = width;
    t.height = height;
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level; GL's default minifying filter wants mipmaps and would leave
    // it incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    // Remaking can happen while another framebuffer is bound, so that binding is put back
    // afterwards. The texture and renderbuffer bindings are left changed.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return t;
}

void GpuResources::Init() {
    static const int kLayout[] = {3, 3, 2, 0};
    for (size_t i = 0; i < meshes_.size(); ++i) {
        MeshData data = BuildPrimitiveMesh(static_cast<PrimitiveMesh>(i));
        auto mesh = std::make_unique<GpuMesh>();
        mesh->buffer.Create(kLayout);
        // The cast below reads each vertex as eight floats in the order of kLayout, so a new field
        // in MeshVertex means changing the layout and the count together.
        static_assert(sizeof(MeshVertex) == 8 * sizeof(float));
        mesh->buffer.Upload(reinterpret_cast<const float*>(data.vertices.data()), data.vertices.size() * 8, false);
        mesh->buffer.UploadIndices(data.indices.data(), data.indices.size());
        mesh->boundsMin = data.boundsMin;
        mesh->boundsMax = data.boundsMax;
        meshes_[i] = std::move(mesh);
    }
    Pixels white;
    white.width = white.height = 1;
    white.rgba = {255, 255, 255, 255};
    white_ = Upload(white, true);
}

GLuint GpuResources::Upload(const Pixels& p, bool repeat) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return tex;
}

GLuint GpuResources::SurfaceTexture(const std::string& name) {
    if (auto t = targets_.find(name); t != targets_.end()) return t->second.color;
    if (const uint64_t version = Textures::Version(name)) {
        auto& [tex, uploaded] = runtime_[name];
        if (uploaded != version) {
            if (tex) glDeleteTextures(1, &tex);
            tex = 0;
            const PixelImage* image = Textures::Find(name);
            if (image && image->valid()) tex = Upload(Pixels{image->width, image->height, image->rgba}, false);
            // Recorded even when no valid image was found, so the name is not tried again until
            // its version changes; meanwhile tex is 0 and the generated picture below answers.
            uploaded = version;
        }
        if (tex) return tex;
    }
    auto it = surfaces_.find(name);
    if (it != surfaces_.end()) return it->second;
    GLuint tex = Upload(MakeSurfaceTexture(name), true);
    surfaces_.emplace(name, tex);
    return tex;
}

GLuint GpuResources::SpriteTexture(const std::string& name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    std::optional<Pixels> p = MakeSpriteImage(name);
    // A name without a picture is cached as 0, which spares matching its keywords again on later
    // calls.
    GLuint tex = p ? Upload(*p, false) : 0;
    sprites_.emplace(name, tex);
    return tex;
}

}  // namespace eng::desktop
