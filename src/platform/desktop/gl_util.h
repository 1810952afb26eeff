#pragma once
// Small owners of GL objects: shader programs with cached uniform
// locations, and a vertex buffer with its attribute layout.
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/desktop/gl.h"

namespace eng::desktop {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; false with the compiler's log in `error`.
    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource, std::string* error);
    void Use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }
    // -1 for a uniform the linker dropped; setting it is then a no-op.
    GLint Uniform(const char* name);

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

// A vertex array with one interleaved float buffer and an optional index
// buffer, uploaded once (static) or every frame (stream).
class VertexBuffer {
public:
    VertexBuffer() = default;
    ~VertexBuffer();
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    // `layout` lists the float count of each attribute, 0-terminated, e.g. {3, 3, 2, 0}.
    void Create(const int* layout);
    void Upload(const float* data, size_t floatCount, bool stream);
    void UploadIndices(const unsigned* data, size_t count);
    void Bind() const { glBindVertexArray(vao_); }
    int stride() const { return stride_; }  // floats per vertex
    size_t indexCount() const { return indexCount_; }

private:
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    int stride_ = 0;
    size_t capacity_ = 0;  // bytes
    size_t indexCount_ = 0;
};

// Drains the GL error queue; the name of the first error, or empty.
std::string TakeGlError();

}  // namespace eng::desktop
