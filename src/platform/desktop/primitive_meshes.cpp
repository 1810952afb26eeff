/*
 * Generates vertices and indices for the basic solids from a few parts: rectangles, sphere bands,
 * open tubes and discs. The parts append to one MeshData, so they can be combined, and those with
 * several rows offset their indices by the number of vertices already there. Triangles go through
 * one helper that settles their winding from the normals, which therefore have to be right before
 * a triangle is added. Bounds are measured from the finished vertices.
 */
#include "platform/desktop/primitive_meshes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/math.h"

namespace eng::desktop {

namespace {

// Adds a triangle, turned if needed so that it faces along the normals of
// its corners (the generators below then need not care about order).
void Tri(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    const Vector3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
    const Vector3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
    // For the quad, a, b, d run counter-clockwise in x and y and their cross product points to +z,
    // while the normal is -z, so b and c are swapped. A triangle without area gives 0 and keeps
    // its order.
    if (Vector3::Dot(Vector3::Cross(pb - pa, pc - pa), n) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

uint32_t Vert(MeshData& m, Vector3 p, Vector3 n, Vector2 uv) {
    m.vertices.push_back({p, n, uv});
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

// A flat rectangle: centre, two half-edge vectors, its normal.
void Face(MeshData& m, Vector3 c, Vector3 u, Vector3 v, Vector3 n) {
    // The texture runs from (0, 0) at c - u - v to (1, 1) at c + u + v, so the directions of u and
    // v decide how a picture lies on the face.
    uint32_t a = Vert(m, c - u - v, n, {0, 0});
    uint32_t b = Vert(m, c + u - v, n, {1, 0});
    uint32_t d = Vert(m, c + u + v, n, {1, 1});
    uint32_t e = Vert(m, c - u + v, n, {0, 1});
    Tri(m, a, b, d);
    Tri(m, a, d, e);
}

// The faces share no vertices, 24 in total, because a shared corner could hold just one normal and
// the edges would shade as if rounded.
void Box(MeshData& m) {
    const float h = 0.5f;
    Face(m, {h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0});
    Face(m, {-h, 0, 0}, {0, 0, -h}, {0, h, 0}, {-1, 0, 0});
    Face(m, {0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0});
    Face(m, {0, -h, 0}, {h, 0, 0}, {0, 0, -h}, {0, -1, 0});
    Face(m, {0, 0, h}, {-h, 0, 0}, {0, h, 0}, {0, 0, 1});
    Face(m, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});
}

// Part of a sphere of `radius` centred at (0, centreY, 0), from latitude
// lat0 to lat1 (-pi/2 is the bottom pole): `rows` rows of `segments` quads
// around y, with texture v running from vStart to vEnd.
void Lathe(MeshData& m, int segments, int rows, float lat0, float lat1, float radius, float centreY,
           float vStart, float vEnd) {
    // Parts added earlier keep their indices; this one counts from here.
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (int r = 0; r <= rows; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rows);
        const float lat = lat0 + (lat1 - lat0) * t;  // -pi/2 (bottom) .. pi/2 (top)
        const float y = std::sin(lat), ring = std::cos(lat);
        // One more column than segments: the last has the position of the first but u = 1 instead
        // of 0. Sharing them would squeeze the whole texture backwards into the last quad.
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float a = u * 2 * math::kPi;
            // The normal has length 1, since ring and y are the cosine and sine of one angle, so
            // the position is simply the normal scaled and lifted.
            Vector3 n{ring * std::sin(a), y, ring * std::cos(a)};
            Vector3 p{n.x * radius, centreY + n.y * radius, n.z * radius};
            Vert(m, p, n, {u, vStart + (vEnd - vStart) * t});
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t a = base + static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
            uint32_t b = a + 1, c = a + row, d = a + row + 1;
            // The rows at the poles collapse to a point; skip their empty halves.
            if (r > 0 || std::cos(lat0) > 1e-4f) Tri(m, a, b, d);
            // For the sphere, 32 segments and 16 rows give 1024 quads, and dropping 32 triangles
            // at each pole leaves 1984. A half sphere that ends at the equator has a cosine of 1
            // there and keeps its full row.
            if (r < rows - 1 || std::cos(lat1) > 1e-4f) Tri(m, a, d, c);
        }
}

// Both ends stay open and the normals are horizontal. The ring at y0 comes first, then the one at
// y1, with a doubled seam column as in Lathe.
void Tube(MeshData& m, int segments, float radius, float y0, float y1, float v0, float v1) {
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (int k = 0; k < 2; ++k)
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float a = u * 2 * math::kPi;
            Vector3 n{std::sin(a), 0, std::cos(a)};
            Vert(m, {n.x * radius, k ? y1 : y0, n.z * radius}, n, {u, k ? v1 : v0});
        }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int s = 0; s < segments; ++s) {
        uint32_t a = base + static_cast<uint32_t>(s), b = a + 1, c = a + row, d = a + row + 1;
        Tri(m, a, b, d);
        Tri(m, a, d, c);
    }
}

// A fan around a centre vertex. The rim has vertices of its own because its normals point along y,
// not outwards as on the tube. `ny` is 1 or -1, and Tri turns the triangles to match, so one loop
// serves both caps.
void Disc(MeshData& m, int segments, float radius, float y, float ny) {
    const uint32_t centre = Vert(m, {0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        const float a = static_cast<float>(s) / static_cast<float>(segments) * 2 * math::kPi;
        Vert(m, {std::sin(a) * radius, y, std::cos(a) * radius}, {0, ny, 0},
             {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (int s = 0; s < segments; ++s)
        Tri(m, centre, centre + 1 + static_cast<uint32_t>(s), centre + 2 + static_cast<uint32_t>(s));
}

}  // namespace

MeshData BuildPrimitiveMesh(PrimitiveMesh mesh) {
    MeshData m;
    constexpr int kSegments = 32;
    switch (mesh) {
        case PrimitiveMesh::Box:
            Box(m);
            break;
        case PrimitiveMesh::Sphere:
            Lathe(m, kSegments, 16, -math::kPi / 2, math::kPi / 2, 0.5f, 0, 0, 1);
            break;
        case PrimitiveMesh::Cylinder:
            Tube(m, kSegments, 0.5f, -1, 1, 0, 1);
            Disc(m, kSegments, 0.5f, 1, 1);
            Disc(m, kSegments, 0.5f, -1, -1);
            break;
        case PrimitiveMesh::Capsule:
            // The half spheres are centred at y = -0.5 and 0.5, so the capsule spans -1 to 1.
            // Texture v meets at 0.25 and 0.75, and the normals at both joins are horizontal on
            // either side, which hides the seams.
            Lathe(m, kSegments, 8, -math::kPi / 2, 0, 0.5f, -0.5f, 0, 0.25f);
            Tube(m, kSegments, 0.5f, -0.5f, 0.5f, 0.25f, 0.75f);
            Lathe(m, kSegments, 8, 0, math::kPi / 2, 0.5f, 0.5f, 0.75f, 1);
            break;
        case PrimitiveMesh::Plane: {
            // A grid, so that per-vertex fog and lighting stay smooth on a long road.
            constexpr int kCells = 10;
            const uint32_t base = static_cast<uint32_t>(m.vertices.size());
            for (int z = 0; z <= kCells; ++z)
                for (int x = 0; x <= kCells; ++x) {
                    // u and v go from 0 to 1 over 11 points a side, which puts the 121 vertices
                    // between -5 and 5.
                    const float u = static_cast<float>(x) / kCells, v = static_cast<float>(z) / kCells;
                    Vert(m, {(u - 0.5f) * 10, 0, (v - 0.5f) * 10}, {0, 1, 0}, {u, v});
                }
            for (int z = 0; z < kCells; ++z)
                for (int x = 0; x < kCells; ++x) {
                    uint32_t a = base + static_cast<uint32_t>(z * (kCells + 1) + x);
                    uint32_t b = a + 1, c = a + kCells + 1, d = c + 1;
                    Tri(m, a, b, d);
                    Tri(m, a, d, c);
                }
            break;
        }
        case PrimitiveMesh::Quad:
            Face(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
            break;
    }
    if (!m.vertices.empty()) {
        // Starting from a real vertex rather than from zero keeps the origin out of the box unless
        // the mesh reaches it.
        m.boundsMin = m.boundsMax = m.vertices[0].position;
        for (const MeshVertex& v : m.vertices) {
            m.boundsMin = {std::min(m.boundsMin.x, v.position.x), std::min(m.boundsMin.y, v.position.y),
                           std::min(m.boundsMin.z, v.position.z)};
            m.boundsMax = {std::max(m.boundsMax.x, v.position.x), std::max(m.boundsMax.y, v.position.y),
                           std::max(m.boundsMax.z, v.position.z)};
        }
    }
    return m;
}

}  // namespace eng::desktop
