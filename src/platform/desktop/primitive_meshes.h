#pragma once
// The primitive meshes, built in code: vertices of position, normal and
// texture coordinate, and triangles whose corners run so that the cross
// product of (b - a) and (c - a) points out of the surface.
//
// Sizes follow the engine's unit meshes: a box of 1 x 1 x 1, a sphere of
// diameter 1, a cylinder and a capsule of diameter 1 and height 2 (centred
// on the origin, along y), a plane of 10 x 10 facing up, a quad of 1 x 1
// facing -z. All are centred on the object's origin.
#include <cstdint>
#include <vector>

#include "platform/render.h"
#include "platform/vec.h"

namespace eng::desktop {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
    Vector3 boundsMin, boundsMax;   // in the mesh's own space
};

MeshData BuildPrimitiveMesh(PrimitiveMesh mesh);

}  // namespace eng::desktop
