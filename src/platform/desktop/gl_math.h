#pragma once
// Conversions between the engine's value types and glm, for the renderer.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/transform.h"
#include "platform/vec.h"

namespace eng::desktop {

inline glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }
inline glm::quat ToGlm(Quaternion q) { return glm::quat(q.w, q.x, q.y, q.z); }
inline glm::vec4 ToGlm(Color c) { return {c.r, c.g, c.b, c.a}; }
inline glm::vec3 Rgb(Color c) { return {c.r, c.g, c.b}; }
inline Vector3 FromGlm(glm::vec3 v) { return {v.x, v.y, v.z}; }

// The local matrix of a transform: translate, rotate, scale.
inline glm::mat4 LocalMatrix(const Transform& t) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), ToGlm(t.localPosition()));
    m *= glm::mat4_cast(ToGlm(t.localRotation()));
    return glm::scale(m, ToGlm(t.localScale()));
}

}  // namespace eng::desktop
