#pragma once
// What a camera sees, for leaving out meshes that lie outside it: the six
// planes of a view-projection matrix, and bounding spheres tested against
// them.
#include <array>

#include <glm/glm.hpp>

namespace eng::desktop {

// Left, right, bottom, top, near, far, for a matrix to GL's clip space
// (z from -w to w); normals point inwards and have length 1, so that a
// plane gives signed distances.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& viewProj);

// False only when the sphere lies wholly outside one plane. (A sphere near
// a corner outside two planes may count as in: it is then drawn, which
// costs a little, never a missing object.)
bool SphereInFrustum(const std::array<glm::vec4, 6>& planes, const glm::vec3& centre, float radius);

struct Sphere {
    glm::vec3 centre;
    float radius;
};
// A sphere holding the box lo..hi of a mesh's own space under `model`
// (turned, scaled, even sheared).
Sphere BoundingSphere(const glm::mat4& model, const glm::vec3& lo, const glm::vec3& hi);

}  // namespace eng::desktop
