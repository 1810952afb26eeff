#include "platform/desktop/frustum.h"

namespace eng::desktop {

std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& viewProj) {
    // Rows of the matrix: a point is inside when -w <= x, y, z <= w.
    const glm::mat4 rows = glm::transpose(viewProj);
    std::array<glm::vec4, 6> planes;
    for (int i = 0; i < 6; ++i) {
        const glm::vec4 p = rows[3] + (i % 2 ? -1.0f : 1.0f) * rows[i / 2];
        const float n = glm::length(glm::vec3(p));
        planes[static_cast<size_t>(i)] = n > 0 ? p / n : glm::vec4(0, 0, 0, 1);
    }
    return planes;
}

bool SphereInFrustum(const std::array<glm::vec4, 6>& planes, const glm::vec3& c, float radius) {
    for (const glm::vec4& p : planes)
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
    return true;
}

Sphere BoundingSphere(const glm::mat4& model, const glm::vec3& lo, const glm::vec3& hi) {
    const glm::vec3 half = (hi - lo) * 0.5f;
    // A corner is the centre plus the three scaled half axes, each either
    // way: no farther than the sum of their lengths.
    const float radius = glm::length(glm::vec3(model[0]) * half.x) + glm::length(glm::vec3(model[1]) * half.y) +
                         glm::length(glm::vec3(model[2]) * half.z);
    return {glm::vec3(model * glm::vec4((lo + hi) * 0.5f, 1)), radius};
}

}  // namespace eng::desktop
