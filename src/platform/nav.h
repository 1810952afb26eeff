#pragma once
// Navigation: a walkable mesh built with Recast from floor boxes and
// obstacle boxes, and queried with Detour.
//
// - NavMesh is the built mesh and its queries. Floors are boxes whose tops
//   are walked on; obstacles are boxes cut out of the floor, grown by the
//   agent's radius, so an agent's centre never comes closer to them than its
//   radius. The floor's outer edges are walls the same way. Each of the first
//   62 obstacles can be opened and closed after the build (its polygons are
//   switched, nothing is rebuilt); the others are always closed.
// - NavMeshSurface (a component) builds the mesh once, when it wakes, from
//   its `floors` (objects read as unit boxes under their transforms: the
//   scale is the box size) and every NavMeshObstacle below it, active or
//   not. An obstacle is closed while it is enabled on an active object; the
//   surface notices a change at the next query.
// - NavMeshAgent (a component) keeps its object on the mesh: Move(offset)
//   slides along walls and obstacles instead of passing through them, and
//   with a speed above 0 it walks toward its destination by itself.
//
// Everything is axis-aligned: obstacle boxes are the world bounds of their
// (possibly turned) boxes.
#include <memory>
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/vec.h"

namespace eng {

struct NavBox {
    Vector3 min, max;
};

struct NavSettings {
    float cellSize = 0.2f;     // horizontal voxel size
    float cellHeight = 0.1f;
    float agentRadius = 0.45f;
    float agentHeight = 1.8f;
    float agentClimb = 0.3f;
};

class NavMesh {
public:
    static constexpr int kSwitchableObstacles = 62;

    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds the mesh; false (with the reason in *error) when nothing
    // walkable comes out. Obstacle i of the list can be switched later.
    bool Build(const std::vector<NavBox>& floors, const std::vector<NavBox>& obstacles, const NavSettings& settings,
               std::string* error = nullptr);
    bool built() const;
    // Opens (walkable) or closes obstacle i; an index without a switch does
    // nothing.
    void SetObstacleOpen(int index, bool open);
    bool ObstacleOpen(int index) const;

    // The nearest point of the mesh within `range` (horizontally and
    // vertically) of p; false when there is none.
    bool SamplePosition(Vector3 p, float range, Vector3* out) const;
    // From a point of the mesh toward `to`: the farthest point reached
    // sliding along the surface (never through a wall or a closed obstacle),
    // on the surface's height. From a point off the mesh it first snaps to
    // the nearest point of the mesh.
    Vector3 MoveAlongSurface(Vector3 from, Vector3 to) const;
    // The corners of the shortest walkable path from one point to another
    // (both ends included); false when no path exists.
    bool FindPath(Vector3 from, Vector3 to, std::vector<Vector3>* corners) const;
    // Whether p lies on the open mesh (within a small tolerance).
    bool OnMesh(Vector3 p) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class NavMeshObstacle : public Component {
public:
    Vector3 center{};       // local
    Vector3 size{1, 1, 1};  // local; rotation and lossy scale apply
    // The world box it covers now.
    NavBox WorldBox() const;
    bool closed() const { return isActiveAndEnabled(); }
    void VisitFields(FieldVisitor& v) override;
};

class NavMeshSurface : public Component {
public:
    std::vector<Ref<GameObject>> floors;
    NavSettings settings;

    void Awake() override;
    // Builds (again) from the floors and obstacles as they are now.
    bool Build();
    // The mesh, with every obstacle's switch brought up to date.
    const NavMesh& mesh();
    // The first built surface of the current world, or null.
    static NavMeshSurface* Find(World& world);

    void VisitFields(FieldVisitor& v) override;

private:
    NavMesh mesh_;
    std::vector<Ref<NavMeshObstacle>> obstacles_;  // in switch order
};

class NavMeshAgent : public Component {
public:
    float speed = 0;              // units per second toward the destination
    float stoppingDistance = 0.05f;
    Vector3 destination{};
    bool hasDestination = false;

    void Start() override;
    void Update() override;
    // Moves by an offset along the mesh.
    void Move(Vector3 offset);
    void SetDestination(Vector3 target);
    // Puts the agent at the mesh point nearest to p.
    void Warp(Vector3 p);
    // The surface it walks on (found on first use), or null.
    NavMeshSurface* surface();

    void VisitFields(FieldVisitor& v) override;

private:
    Ref<NavMeshSurface> surface_;
};

void RegisterNavComponents();

}  // namespace eng
