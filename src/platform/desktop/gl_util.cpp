/*
 * Compiles and links shader programs and fills vertex buffers through OpenGL, keeping the object
 * names and deleting them in the destructors, so a GL context must be current for both. A vertex
 * buffer has to be created with its layout before data goes in; its vertex array then carries the
 * layout and the index binding to the draw. A program remembers its uniform locations by name
 * until it is rebuilt.
 */
#include "platform/desktop/gl_util.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace eng::desktop {

namespace {

// Returns 0 on failure, with the shader object already deleted, so the caller has nothing to free
// in that case.
GLuint Compile(GLenum kind, const char* source, std::string* log) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // A log length of 0 still gets one zero byte, so the text reads as an empty string.
        std::vector<char> text(static_cast<size_t>(len > 0 ? len : 1), '\0');
        glGetShaderInfoLog(s, len, nullptr, text.data());
        *log = text.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (id_) glDeleteProgram(id_);
}

// The held program is replaced only after the new one has linked; a failed rebuild leaves the old
// program and its cached locations in use.
bool ShaderProgram::Build(std::string_view name, const char* vs, const char* fs, std::string* error) {
    std::string log;
    GLuint v = Compile(GL_VERTEX_SHADER, vs, &log);
    if (!v) {
        *error = "shader " + std::string(name) + " (vertex): " + log;
        return false;
    }
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, &log);
    if (!f) {
        glDeleteShader(v);
        *error = "shader " + std::string(name) + " (fragment): " + log;
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // GL keeps attached shaders alive until the program goes, so they can be released here whether
    // or not the link worked.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> text(static_cast<size_t>(len > 0 ? len : 1), '\0');
        glGetProgramInfoLog(p, len, nullptr, text.data());
        *error = "shader " + std::string(name) + " (link): " + text.data();
        glDeleteProgram(p);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = p;
    // Locations belong to one linked program, so those of the old one must go.
    uniforms_.clear();
    return true;
}

GLint ShaderProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, name);
    // A result of -1 is stored too, which saves asking the driver again.
    uniforms_.emplace(name, loc);
    return loc;
}

VertexBuffer::~VertexBuffer() {
    if (ebo_) glDeleteBuffers(1, &ebo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void VertexBuffer::Create(const int* layout) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    stride_ = 0;
    for (const int* l = layout; *l; ++l) stride_ += *l;
    int offset = 0;
    GLuint index = 0;
    for (const int* l = layout; *l; ++l, ++index) {
        glEnableVertexAttribArray(index);
        // This call records the buffer bound to GL_ARRAY_BUFFER, so vbo_ must be bound by now. A
        // layout of {3, 3, 2, 0} gives a stride of 32 bytes and offsets of 0, 12 and 24 for
        // locations 0, 1 and 2.
        glVertexAttribPointer(index, *l, GL_FLOAT, GL_FALSE, stride_ * static_cast<GLsizei>(sizeof(float)),
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(offset) * sizeof(float)));
        offset += *l;
    }
    glBindVertexArray(0);
}

void VertexBuffer::Upload(const float* data, size_t floatCount, bool stream) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = floatCount * sizeof(float);
    // Static data gets storage of its exact size on each upload. A stream buffer that holds 1000
    // bytes and needs 1200 grows to 2000.
    if (bytes > capacity_ || !stream) {
        // Grow in steps so that a stream buffer is not reallocated every frame.
        capacity_ = stream ? std::max(bytes, capacity_ * 2) : bytes;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr,
                     stream ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void VertexBuffer::UploadIndices(const unsigned* data, size_t count) {
    // The index buffer binding is stored in the vertex array, so the array must be bound before
    // ebo_ is.
    glBindVertexArray(vao_);
    if (!ebo_) glGenBuffers(1, &ebo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(unsigned)), data, GL_STATIC_DRAW);
    glBindVertexArray(0);
    indexCount_ = count;
}

std::string TakeGlError() {
    std::string first;
    for (GLenum e; (e = glGetError()) != GL_NO_ERROR;) {
        if (!first.empty()) continue;
        switch (e) {
            case GL_INVALID_ENUM: first = "GL_INVALID_ENUM"; break;
            case GL_INVALID_VALUE: first = "GL_INVALID_VALUE"; break;
            case GL_INVALID_OPERATION: first = "GL_INVALID_OPERATION"; break;
            case GL_INVALID_FRAMEBUFFER_OPERATION: first = "GL_INVALID_FRAMEBUFFER_OPERATION"; break;
            case GL_OUT_OF_MEMORY: first = "GL_OUT_OF_MEMORY"; break;
            default: first = "GL error " + std::to_string(e);
        }
    }
    return first;
}

}  // namespace eng::desktop
