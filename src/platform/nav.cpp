/*
 * Turns floor and obstacle boxes into a Recast and Detour navigation mesh, answers movement and
 * path queries on it, and ties it to scene objects. NavMeshSurface::Build collects world boxes and
 * hands them to NavMesh::Build, which goes from voxels to regions, contours and polygons and then
 * to Detour data. A switchable obstacle keeps polygons under its own area id, so opening or
 * closing it means changing polygon flags that the shared query filter tests. Agents reach the
 * mesh through NavMeshSurface::mesh(), which brings those flags up to date before the query runs.
 */
#include "platform/nav.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/log.h"
#include "platform/registry.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace eng {

namespace {

constexpr unsigned short kWalkFlag = 1;
// The 62 switchable obstacles take ids 1 to 62, which lie strictly between RC_NULL_AREA (0) and
// RC_WALKABLE_AREA (63) and fit Detour's six-bit area field. Raising kSwitchableObstacles would
// make an obstacle collide with the floor's id.
constexpr unsigned char kFirstObstacleArea = 1;  // obstacle i has area 1 + i; the floor RC_WALKABLE_AREA
constexpr int kMaxPathPolys = 256;
constexpr int kMaxNodes = 2048;

// The free function is a template argument, so the deleter has no state. The aliases below let
// Build return from the middle of any step without leaking the Recast objects made so far.
template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using Compact = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using Detail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

void ToArray(Vector3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vector3 FromArray(const float* a) { return {a[0], a[1], a[2]}; }

// Logs Recast's own errors instead of dropping them.
class LogContext final : public rcContext {
public:
    LogContext() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int) override {
        if (category == RC_LOG_ERROR) log::Warning(std::string("NavMesh: ") + msg);
    }
};

}  // namespace

// Owns the Detour objects as raw pointers. Detour's free functions accept null, so a half-built
// Impl can be dropped at any point of the setup; the query goes first because it refers to the
// mesh.
struct NavMesh::Impl {
    dtNavMesh* nav = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    int obstacles = 0;
    // Has `obstacles` entries, one per switch; ApplyFlags turns an entry into polygon flags, so a
    // change here has no effect on queries until it runs.
    std::vector<bool> open;
    // Half sizes of the box in which a point is snapped to the mesh when the caller gives no
    // range. Build replaces the vertical one with the agent's height.
    float halfExtents[3] = {2, 4, 2};

    ~Impl() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(nav);
    }

    // Returns 0 when no polygon that passes the filter touches the search box; `nearest` must not
    // be read then. Polygons of closed obstacles fail the filter, so a point inside one snaps to
    // open ground nearby.
    dtPolyRef Nearest(Vector3 p, float* nearest, const float* extents = nullptr) const {
        float c[3];
        ToArray(p, c);
        dtPolyRef ref = 0;
        query->findNearestPoly(c, extents ? extents : halfExtents, &filter, &ref, nearest);
        return ref;
    }

    // Finds the obstacle's polygons by area id (index 2 looks for area 3) and gives them the walk
    // flag or 0. One obstacle may own several polygons, or none if it misses the floor, so the
    // whole mesh is scanned.
    void ApplyFlags(int index) {
        // Detour's public getTile is the const overload, hence the const pointer; setPolyFlags
        // below needs the non-const one.
        const dtNavMesh* cnav = nav;
        const unsigned char area = static_cast<unsigned char>(kFirstObstacleArea + index);
        for (int t = 0; t < cnav->getMaxTiles(); ++t) {
            const dtMeshTile* tile = cnav->getTile(t);
            // Unused tile slots have no header and no polygons.
            if (!tile || !tile->header) continue;
            const dtPolyRef base = cnav->getPolyRefBase(tile);
            for (int i = 0; i < tile->header->polyCount; ++i)
                if (tile->polys[i].getArea() == area)
                    nav->setPolyFlags(base | static_cast<dtPolyRef>(i), open[static_cast<size_t>(index)] ? kWalkFlag : 0);
        }
    }
};

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

bool NavMesh::built() const { return impl_ != nullptr; }

// Drops the old mesh first and stores the new one only after the last step has succeeded, so a
// failed rebuild leaves built() false and not the previous mesh.
bool NavMesh::Build(const std::vector<NavBox>& floors, const std::vector<NavBox>& obstacles, const NavSettings& s,
                    std::string* error) {
    impl_.reset();
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        log::Warning("NavMesh: " + why);
        return false;
    };
    if (floors.empty()) return fail("no floor to walk on");

    // The floors' tops as triangles, wound so that they face up.
    std::vector<float> verts;
    std::vector<int> tris;
    // Starts inverted, so that the first floor box replaces both bounds.
    Vector3 bmin{1e30f, 1e30f, 1e30f}, bmax{-1e30f, -1e30f, -1e30f};
    for (const NavBox& f : floors) {
        const float y = f.max.y;
        const int base = static_cast<int>(verts.size() / 3);
        const float corners[4][2] = {{f.min.x, f.min.z}, {f.max.x, f.min.z}, {f.max.x, f.max.z}, {f.min.x, f.max.z}};
        for (const auto& c : corners) verts.insert(verts.end(), {c[0], y, c[1]});
        // With corners 0 (min x, min z), 3 (min x, max z) and 2 (max x, max z), the cross product
        // of the edges points to +y. The opposite winding would face down, and
        // rcMarkWalkableTriangles would leave the triangle unwalkable.
        tris.insert(tris.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
        bmin = {std::min(bmin.x, f.min.x), std::min(bmin.y, f.min.y), std::min(bmin.z, f.min.z)};
        bmax = {std::max(bmax.x, f.max.x), std::max(bmax.y, f.max.y), std::max(bmax.z, f.max.z)};
    }
    // Leaves room in the grid for an agent standing on the highest floor.
    bmax.y += s.agentHeight;

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = 45;
    // Recast wants whole voxels here. Height and radius round up and climb rounds down, so the
    // voxel agent is never smaller or more nimble than the real one. With the default settings the
    // height is 18 voxels, the climb 3, and the radius 0.45 / 0.2 = 2.25 becomes 3 cells, or 0.6
    // units.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas count cells: at a cell size of 0.2, 64 cells are 2.56 square units, and smaller
    // isolated islands are discarded.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour accepts at most six vertices per polygon; a larger value would make
    // dtCreateNavMeshData fail.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    ToArray(bmin, cfg.bmin);
    ToArray(bmax, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    LogContext ctx;
    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("the height field could not be made");
    const int nv = static_cast<int>(verts.size() / 3), nt = static_cast<int>(tris.size() / 3);
    // Zero is RC_NULL_AREA, so a triangle counts as unwalkable until the next call finds its slope
    // gentle enough.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb))
        return fail("the floors could not be rasterised");
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Compact chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("the compact height field could not be made");
    solid.reset();
    // Has to come before the obstacles are marked: those past the switchable ones become
    // RC_NULL_AREA, and eroding afterwards would widen them by the radius a second time.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("the floor edges could not be eroded");
    // Obstacles grown by the radius, so that the agent's centre keeps its
    // radius away from them (the erosion above did the same for the edges).
    for (size_t i = 0; i < obstacles.size(); ++i) {
        const NavBox& o = obstacles[i];
        // An obstacle from x = 2 to 3 with radius 0.45 marks 1.55 to 3.45. The extra unit below
        // and above lets a box that just rests on the floor, or hovers slightly over it, still
        // catch the floor's surface.
        const float lo[3] = {o.min.x - s.agentRadius, o.min.y - 1, o.min.z - s.agentRadius};
        const float hi[3] = {o.max.x + s.agentRadius, o.max.y + 1, o.max.z + s.agentRadius};
        // A switchable obstacle stays in the mesh under its own id; the others become permanent
        // holes. rcMarkBoxArea skips cells that are already null, so an obstacle reaching past the
        // floor adds no ground there.
        const unsigned char area = i < static_cast<size_t>(kSwitchableObstacles)
                                       ? static_cast<unsigned char>(kFirstObstacleArea + i)
                                       : static_cast<unsigned char>(RC_NULL_AREA);
        rcMarkBoxArea(&ctx, lo, hi, area, *chf);
    }
    // The regions are grown from the distance field, so the order is fixed. Regions do not cross
    // area borders, which gives an obstacle polygons separate from the floor around it.
    if (!rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("the regions could not be built");
    Contours cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail("the contours could not be built");
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("no polygon mesh");
    Detail dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("no detail mesh");
    // Happens when erosion eats the whole floor: a single floor 1 unit wide is 5 cells of 0.2, and
    // losing 3 from either side leaves none.
    if (pmesh->npolys == 0) return fail("nothing walkable is left");
    // The filter rejects polygons without this flag. Obstacle polygons get it too at first and
    // lose it in the ApplyFlags loop at the end.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = kWalkFlag;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike their voxel counterparts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("the Detour data could not be made");

    auto impl = std::make_unique<Impl>();
    impl->nav = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands `data` to the mesh once init succeeds; until then it belongs to this
    // function, so the failure branch frees it. Later failures leave that to Impl's destructor.
    if (!impl->nav || dtStatusFailed(impl->nav->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return fail("the Detour mesh could not be set up");
    }
    impl->query = dtAllocNavMeshQuery();
    if (!impl->query || dtStatusFailed(impl->query->init(impl->nav, kMaxNodes)))
        return fail("the Detour query could not be set up");
    impl->filter.setIncludeFlags(kWalkFlag);
    impl->filter.setExcludeFlags(0);
    // Obstacles beyond the limit have no switch, and SetObstacleOpen ignores their indices.
    impl->obstacles = static_cast<int>(std::min<size_t>(obstacles.size(), kSwitchableObstacles));
    impl->open.assign(static_cast<size_t>(impl->obstacles), false);
    impl->halfExtents[1] = s.agentHeight;
    impl_ = std::move(impl);
    // All entries of `open` are false here, so this closes the switchable obstacles; they stay
    // shut until SetObstacleOpen is called.
    for (int i = 0; i < impl_->obstacles; ++i) impl_->ApplyFlags(i);
    return true;
}

void NavMesh::SetObstacleOpen(int index, bool open) {
    if (!impl_ || index < 0 || index >= impl_->obstacles) return;
    // NavMeshSurface::mesh() calls this for its obstacles on each access, so an unchanged state
    // must not cost a scan of the mesh.
    if (impl_->open[static_cast<size_t>(index)] == open) return;
    impl_->open[static_cast<size_t>(index)] = open;
    impl_->ApplyFlags(index);
}

bool NavMesh::ObstacleOpen(int index) const {
    return impl_ && index >= 0 && index < impl_->obstacles && impl_->open[static_cast<size_t>(index)];
}

// Leaves *out untouched on failure; `out` may be null when only the answer matters.
bool NavMesh::SamplePosition(Vector3 p, float range, Vector3* out) const {
    if (!impl_) return false;
    const float extents[3] = {range, range, range};
    float nearest[3];
    if (!impl_->Nearest(p, nearest, extents)) return false;
    if (out) *out = FromArray(nearest);
    return true;
}

// Without a mesh nothing constrains the move and `to` comes back as is. With a mesh but no ground
// near `from`, the point stays where it was.
Vector3 NavMesh::MoveAlongSurface(Vector3 from, Vector3 to) const {
    if (!impl_) return to;
    float start[3];
    const dtPolyRef startRef = impl_->Nearest(from, start);
    if (!startRef) return from;
    float end[3], result[3];
    ToArray(to, end);
    dtPolyRef visited[16];
    int visitedCount = 0;
    if (dtStatusFailed(impl_->query->moveAlongSurface(startRef, start, end, &impl_->filter, result, visited,
                                                      &visitedCount, 16)) ||
        visitedCount == 0)
        return FromArray(start);
    // moveAlongSurface does not fit the result's height to the ground, so it is looked up on the
    // last polygon visited, the one the move ended in. If the lookup fails, the unadjusted height
    // stays.
    float h = result[1];
    if (dtStatusSucceed(impl_->query->getPolyHeight(visited[visitedCount - 1], result, &h))) result[1] = h;
    return FromArray(result);
}

// Snaps both ends, finds a corridor of polygons, then pulls it tight into corner points. `corners`
// may be null to test reachability, and is left alone on failure.
bool NavMesh::FindPath(Vector3 from, Vector3 to, std::vector<Vector3>* corners) const {
    if (!impl_) return false;
    float start[3], end[3];
    const dtPolyRef a = impl_->Nearest(from, start);
    const dtPolyRef b = impl_->Nearest(to, end);
    if (!a || !b) return false;
    dtPolyRef path[kMaxPathPolys];
    int count = 0;
    // Detour reports success even for a partial path that ends at the closest polygon it could
    // reach. Comparing the last polygon with `b` turns that into a failure, and likewise a
    // corridor cut off at kMaxPathPolys.
    if (dtStatusFailed(impl_->query->findPath(a, b, start, end, &impl_->filter, path, &count, kMaxPathPolys)) ||
        count == 0 || path[count - 1] != b)
        return false;
    float straight[kMaxPathPolys * 3];
    int n = 0;
    if (dtStatusFailed(impl_->query->findStraightPath(start, end, path, count, straight, nullptr, nullptr, &n,
                                                      kMaxPathPolys)))
        return false;
    if (corners) {
        corners->clear();
        for (int i = 0; i < n; ++i) corners->push_back(FromArray(straight + 3 * i));
    }
    return true;
}

// The height may be off by up to about 0.5, but the horizontal gap must stay under 0.05: a point
// 0.3 above the floor passes, one 0.1 outside its edge does not.
bool NavMesh::OnMesh(Vector3 p) const {
    Vector3 q;
    if (!SamplePosition(p, 0.5f, &q)) return false;
    return std::hypot(q.x - p.x, q.z - p.z) < 0.05f;
}

// ---- components -------------------------------------------------------------------------------------

namespace {

// World bounds of a local box. The three bits of k pick the corner's side on x, y and z (k = 5 is
// +x, -y, +z); all eight are needed because rotation can make any of them the outermost. A unit
// box turned 45 degrees about y comes out about 1.41 wide.
NavBox BoxOf(const Transform& t, Vector3 center, Vector3 size) {
    NavBox b{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
    for (int k = 0; k < 8; ++k) {
        const Vector3 local{center.x + size.x * ((k & 1) ? 0.5f : -0.5f), center.y + size.y * ((k & 2) ? 0.5f : -0.5f),
                            center.z + size.z * ((k & 4) ? 0.5f : -0.5f)};
        const Vector3 w = t.TransformPoint(local);
        b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y), std::min(b.min.z, w.z)};
        b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y), std::max(b.max.z, w.z)};
    }
    return b;
}

}  // namespace

NavBox NavMeshObstacle::WorldBox() const { return BoxOf(transform(), center, size); }

void NavMeshObstacle::VisitFields(FieldVisitor& v) {
    Field(v, "center", center);
    Field(v, "size", size);
}

void NavMeshSurface::Awake() { Build(); }

bool NavMeshSurface::Build() {
    std::vector<NavBox> floorBoxes;
    // Floor references that are null are skipped; if none are left, NavMesh::Build fails.
    for (auto& ref : floors)
        if (GameObject* f = ref.get()) floorBoxes.push_back(BoxOf(f->transform(), {}, {1, 1, 1}));
    obstacles_.clear();
    std::vector<NavBox> boxes;
    // obstacles_ and boxes are filled in step, so position i in obstacles_ is switch i in the
    // mesh. mesh() relies on that order.
    for (NavMeshObstacle* o : gameObject()->GetComponentsInChildren<NavMeshObstacle>(true)) {
        obstacles_.emplace_back(o);
        boxes.push_back(o->WorldBox());
    }
    std::string error;
    if (!mesh_.Build(floorBoxes, boxes, settings, &error)) {
        log::Error("NavMeshSurface " + gameObject()->Path() + ": " + error);
        return false;
    }
    return true;
}

const NavMesh& NavMeshSurface::mesh() {
    for (size_t i = 0; i < obstacles_.size() && i < static_cast<size_t>(NavMesh::kSwitchableObstacles); ++i) {
        NavMeshObstacle* o = obstacles_[i].get();
        // An obstacle whose reference has become null counts as open, so its ground becomes
        // walkable without a rebuild.
        mesh_.SetObstacleOpen(static_cast<int>(i), !o || !o->closed());
    }
    return mesh_;
}

NavMeshSurface* NavMeshSurface::Find(World& world) {
    for (NavMeshSurface* s : world.FindObjectsOfType<NavMeshSurface>(true))
        if (s->mesh_.built()) return s;
    return nullptr;
}

// The settings are read in Build, so changing one later has no effect until the next Build.
void NavMeshSurface::VisitFields(FieldVisitor& v) {
    Field(v, "floors", floors);
    Field(v, "cellSize", settings.cellSize);
    Field(v, "cellHeight", settings.cellHeight);
    Field(v, "agentRadius", settings.agentRadius);
    Field(v, "agentHeight", settings.agentHeight);
    Field(v, "agentClimb", settings.agentClimb);
}

// A null result is not remembered: the search repeats on each call until a built surface turns up.
NavMeshSurface* NavMeshAgent::surface() {
    if (!surface_) surface_ = NavMeshSurface::Find(world());
    return surface_.get();
}

void NavMeshAgent::Start() {
    if (surface()) Warp(transform().position());
}

// Without a surface the offset is applied freely, with no walls.
void NavMeshAgent::Move(Vector3 offset) {
    NavMeshSurface* s = surface();
    const Vector3 from = transform().position();
    transform().SetPosition(s ? s->mesh().MoveAlongSurface(from, from + offset) : from + offset);
}

void NavMeshAgent::SetDestination(Vector3 target) {
    destination = target;
    hasDestination = true;
}

void NavMeshAgent::Warp(Vector3 p) {
    Vector3 on = p;
    if (NavMeshSurface* s = surface()) {
        // Looks up to 4 units around p; with no mesh in reach the agent is put at p itself, off
        // the mesh.
        if (!s->mesh().SamplePosition(p, 4, &on)) on = p;
    }
    transform().SetPosition(on);
}

// Heads straight for the destination, ignoring height, and leaves walls to Move; FindPath is not
// used. hasDestination stays set on arrival, so an agent pushed away walks back.
void NavMeshAgent::Update() {
    if (!hasDestination || speed <= 0) return;
    const Vector3 here = transform().position();
    Vector3 to = destination - here;
    to.y = 0;
    const float distance = to.Magnitude();
    if (distance <= stoppingDistance) return;
    // Caps the step so that it ends at the stopping distance. With speed 3, a 0.016 s frame and
    // stoppingDistance 0.05, an agent 1 unit away moves 0.048, and one 0.07 away moves just 0.02.
    const float step = std::min(distance - stoppingDistance, speed * world().time().deltaTime);
    Move(to * (step / distance));
}

void NavMeshAgent::VisitFields(FieldVisitor& v) {
    Field(v, "speed", speed);
    Field(v, "stoppingDistance", stoppingDistance);
}

void RegisterNavComponents() {
    // Makes repeated calls harmless: the types are registered once per process.
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = Registry::instance();
    r.Register<NavMeshSurface>("NavMeshSurface").executionOrder = -2000;
    r.Register<NavMeshObstacle>("NavMeshObstacle");
    r.Register<NavMeshAgent>("NavMeshAgent");
}

}  // namespace eng
