/*
 * Turns collider geometry into a tiled Detour navigation mesh and answers path and nearest-point
 * queries on it. World-space triangles are voxelised tile by tile into tile cache layers, and the
 * mesh tiles are built from those layers, so obstacles can be carved later without voxelising
 * again. Obstacle changes are only queued and marked dirty; UpdateObstacles applies them, and both
 * kinds of query call it before reading the mesh. Remembered paths and island numbers hold for one
 * state of the mesh, so MeshChanged drops them together. An asynchronous build works on its own
 * copy of the geometry and hands the result over in Step.
 */
#include "engine/navigation/navigation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>
#include <recastnavigation/Recast.h>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/threads/worker_thread.h"

namespace engine {

namespace {

constexpr unsigned char WalkableArea = 63;
// The default query filter accepts a polygon when it has at least one flag set, so a polygon left
// at 0 is never crossed.
constexpr unsigned short WalkFlag = 1;
// Bounds both the layers stored per tile and the tile slots reserved in the cache; the two have to
// agree.
constexpr int MaxLayersPerTile = 8;
constexpr int MaxObstacles = 4096;
// A longer route is cut to its first 2048 polygons; its last one is then not the goal's, so
// FindPath reports it as partial.
constexpr int MaxPathPolys = 2048;
constexpr int MaxCorners = 512;
// Far more than the float error of a point's inside test or of a polygon's bounds.
constexpr float CoverMargin = 0.05f;

// Detour can be configured with 64-bit references, which the 32-bit return value of NearestPolygon
// would cut short.
static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "polygon references are handed out as 32 bits");

// Every polygon over all areas.
const dtQueryFilter& AllAreas() {
    // A default filter includes all flags, excludes none and gives each area the same cost. It is
    // built on first use and shared from then on.
    static const dtQueryFilter filter;
    return filter;
}

// Tiles are kept uncompressed: the cache trades memory for rebuild speed.
struct CopyCompressor final : dtTileCacheCompressor {
    // The tile cache sizes its buffer by this answer, and a plain copy needs exactly the input
    // size.
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxSize, int* compressedSize) override {
        // Refuses before copying, so a buffer that is too small is never written past its end.
        if (bufferSize > maxSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// The tile cache calls process for each mesh tile it builds, rebuilds around obstacles included.
// Without it the polygon flags would stay 0 and the filter would turn down the whole mesh.
struct WalkableFlags final : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* areas, unsigned short* flags) override {
        for (int i = 0; i < params->polyCount; ++i) flags[i] = areas[i] == DT_TILECACHE_WALKABLE_AREA ? WalkFlag : 0;
    }
};

std::string Failure(const char* what, dtStatus status) {
    return std::string("navigation mesh: ") + what + " failed (status " + std::to_string(status) + ")";
}

}  // namespace

// --- geometry

void NavMeshGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    // Vertices lie flat, three floats each, and are not shared between triangles. With two
    // triangles stored there are 18 floats, so base is 6 and the new indices are 6, 7 and 8.
    const int base = static_cast<int>(vertices.size() / 3);
    // The first triangle starts the bounds from its own corner, so the initial value of bounds
    // never stretches them.
    Vector3 lo = base == 0 ? a : bounds.Min(), hi = base == 0 ? a : bounds.Max();
    for (const Vector3& v : {a, b, c}) {
        vertices.insert(vertices.end(), {v.x, v.y, v.z});
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // Bounds takes a centre and half sizes: a range from 1 to 5 on one axis becomes centre 3 and
    // half size 2.
    bounds = Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
}

// Corners are placed in the box's local space and transformed one by one, so rotation and uneven
// scale carry over into the twelve triangles.
void NavMeshGeometry::AddBox(const Matrix4& localToWorld, const Vector3& center, const Vector3& size) {
    Vector3 c[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the side on x, y and z: i = 5 (binary 101) is high x, low y, high
        // z.
        const Vector3 corner = center + size * 0.5f * Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        c[i] = Vector3(localToWorld * Vector4(corner, 1.0f));
    }
    const Vector3 middle = Vector3(localToWorld * Vector4(center, 1.0f));
    // Each row walks round one face, so its first, second and third corner and its first, third
    // and fourth make two triangles that cover it. The row 0, 4, 6, 2 holds the corners with low
    // x.
    static const int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    // Each face wound so that its normal points out of the box: Recast walks upward faces only.
    auto add = [&](const Vector3& a, const Vector3& b, const Vector3& d) {
        // Tested on the transformed corners against the transformed centre, so a mirroring scale,
        // which reverses the winding, is handled as well.
        if (glm::dot(glm::cross(b - a, d - a), a - middle) >= 0)
            AddTriangle(a, b, d);
        else
            AddTriangle(a, d, b);
    };
    for (const auto& f : faces) {
        add(c[f[0]], c[f[1]], c[f[2]]);
        add(c[f[0]], c[f[2]], c[f[3]]);
    }
}

// --- the build

struct NavMeshData::Parts {
    // The tile cache keeps raw pointers to all three. They must stay at one address and outlive
    // it, which the heap-allocated Parts ensures even though NavMeshData is handed around.
    CopyCompressor compressor;
    WalkableFlags meshProcess;
    dtTileCacheAlloc allocator;
};

NavMeshData::NavMeshData() : _parts(std::make_unique<Parts>()) {}

// The body runs before the members are destroyed, so the cache goes while the compressor and
// allocator in _parts still exist. The query goes before the mesh it points to.
NavMeshData::~NavMeshData() {
    dtFreeNavMeshQuery(_query);
    dtFreeTileCache(_cache);
    dtFreeNavMesh(_mesh);
}

// Runs Recast's voxel steps once per tile, stores the resulting layers in the cache and lets the
// cache build the mesh tiles. It throws on empty geometry, bad settings or a failed step. The
// unique_ptr then releases the half-built data, but the Recast temporaries are raw pointers and
// must be freed by hand before each throw.
std::unique_ptr<NavMeshData> NavMeshData::Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s) {
    if (geometry.triangles.empty()) throw InvalidOperationError("navigation mesh: no geometry on the chosen layers");
    // Written as !(x > 0) so that NaN is refused too, which x <= 0 would let through. The cell
    // sizes are divisors further down.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || s.tileSize < 8 || !(s.agentHeight > 0) || s.agentRadius < 0)
        throw ArgumentOutOfRangeError("navigation mesh settings");
    auto data = std::make_unique<NavMeshData>();
    data->_settings = s;
    // False turns off Recast's logging and timers.
    rcContext context(false);

    const int nverts = static_cast<int>(geometry.vertices.size() / 3);
    const int ntris = static_cast<int>(geometry.triangles.size() / 3);
    float bmin[3], bmax[3];
    rcCalcBounds(geometry.vertices.data(), nverts, bmin, bmax);
    // Leaves room for a standing agent above the highest surface, inside the grid.
    bmax[1] += s.agentHeight;

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so whole cells never promise more than the
    // agent can do. With cells of 0.3, a height of 2 gives 7, a climb of 0.4 gives 1 and a radius
    // of 0.5 gives 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    // Each tile is voxelised with a rim of its neighbours' ground, so that erosion and the ledge
    // filter see past the edge; without it walkable ground would shrink at the seams. With
    // tileSize 48 and a radius of 2 cells the rim is 5 and the grid 58 wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);

    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, cfg.cs, &gw, &gh);
    // Rounds up so that a part tile at the far side is covered: 100 cells at 48 per tile give 147
    // / 48 = 3 tiles.
    const int tilesX = (gw + cfg.tileSize - 1) / cfg.tileSize;
    const int tilesZ = (gh + cfg.tileSize - 1) / cfg.tileSize;
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;

    dtTileCacheParams tcp{};
    rcVcopy(tcp.orig, bmin);
    tcp.cs = cfg.cs;
    tcp.ch = cfg.ch;
    tcp.width = cfg.tileSize;
    tcp.height = cfg.tileSize;
    // The tile cache takes height, radius and climb in world units, unlike cfg, which holds them
    // in cells.
    tcp.walkableHeight = s.agentHeight;
    tcp.walkableRadius = s.agentRadius;
    tcp.walkableClimb = s.agentMaxClimb;
    tcp.maxSimplificationError = cfg.maxSimplificationError;
    // One slot for each layer that can be stored, so the loop below cannot run out of them.
    tcp.maxTiles = tilesX * tilesZ * MaxLayersPerTile;
    tcp.maxObstacles = MaxObstacles;
    // Owned by data from here on, so a later throw frees it through the destructor.
    data->_cache = dtAllocTileCache();
    if (!data->_cache) throw InvalidOperationError("navigation mesh: out of memory");
    dtStatus status = data->_cache->init(&tcp, &data->_parts->allocator, &data->_parts->compressor,
                                         &data->_parts->meshProcess);
    if (dtStatusFailed(status)) throw InvalidOperationError(Failure("tile cache init", status));

    dtNavMeshParams nmp{};
    rcVcopy(nmp.orig, bmin);
    nmp.tileWidth = tileWorld;
    nmp.tileHeight = tileWorld;
    // A 32-bit reference holds salt, tile and polygon index. Tile and polygon share 22 bits here,
    // leaving the 10 that Detour demands for the salt. For 200 tile slots the loop stops at 8 bits
    // (256 tiles), which leaves 14 bits, or 16384 polygons, per tile.
    int tileBits = 1;
    while ((1 << tileBits) < tcp.maxTiles) ++tileBits;
    // The cap leaves at least 8 bits, that is 256 polygons, for each tile.
    tileBits = std::min(tileBits, 14);
    nmp.maxTiles = 1 << tileBits;
    nmp.maxPolys = 1 << (22 - tileBits);
    data->_mesh = dtAllocNavMesh();
    if (!data->_mesh) throw InvalidOperationError("navigation mesh: out of memory");
    status = data->_mesh->init(&nmp);
    if (dtStatusFailed(status)) throw InvalidOperationError(Failure("navmesh init", status));

    // Sized once for the worst case, a tile touched by all triangles, and reused; only the first
    // count entries matter for a tile.
    std::vector<unsigned char> triAreas(static_cast<std::size_t>(ntris));
    for (int tz = 0; tz < tilesZ; ++tz)
        for (int tx = 0; tx < tilesX; ++tx) {
            rcConfig tcfg = cfg;
            // The bounds reach borderSize cells beyond the tile on all four sides. Height is not
            // tiled: y keeps the range of the whole geometry.
            tcfg.bmin[0] = bmin[0] + static_cast<float>(tx) * tileWorld - static_cast<float>(cfg.borderSize) * cfg.cs;
            tcfg.bmin[2] = bmin[2] + static_cast<float>(tz) * tileWorld - static_cast<float>(cfg.borderSize) * cfg.cs;
            tcfg.bmax[0] = bmin[0] + static_cast<float>(tx + 1) * tileWorld + static_cast<float>(cfg.borderSize) * cfg.cs;
            tcfg.bmax[2] = bmin[2] + static_cast<float>(tz + 1) * tileWorld + static_cast<float>(cfg.borderSize) * cfg.cs;

            rcHeightfield* solid = rcAllocHeightfield();
            if (!solid || !rcCreateHeightfield(&context, *solid, tcfg.width, tcfg.height, tcfg.bmin, tcfg.bmax,
                                               tcfg.cs, tcfg.ch)) {
                // Freeing null is allowed, so a failed allocation and a failed creation share this
                // exit.
                rcFreeHeightField(solid);
                throw InvalidOperationError("navigation mesh: heightfield failed");
            }
            // Only the triangles whose box reaches this tile.
            std::vector<int> tileTris;
            for (int t = 0; t < ntris; ++t) {
                // Index 0 is x and index 1 is z, which is component 2 of the vertices and bounds;
                // height plays no part in the choice.
                float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
                for (int k = 0; k < 3; ++k) {
                    const float* v = &geometry.vertices[static_cast<std::size_t>(geometry.triangles[static_cast<std::size_t>(t * 3 + k)] * 3)];
                    lo[0] = std::min(lo[0], v[0]);
                    hi[0] = std::max(hi[0], v[0]);
                    lo[1] = std::min(lo[1], v[2]);
                    hi[1] = std::max(hi[1], v[2]);
                }
                // These bounds include the rim, so a triangle lying only in the rim is kept too.
                if (hi[0] < tcfg.bmin[0] || lo[0] > tcfg.bmax[0] || hi[1] < tcfg.bmin[2] || lo[1] > tcfg.bmax[2]) continue;
                tileTris.insert(tileTris.end(), geometry.triangles.begin() + t * 3, geometry.triangles.begin() + t * 3 + 3);
            }
            const int count = static_cast<int>(tileTris.size() / 3);
            if (count > 0) {
                // rcMarkWalkableTriangles writes only the entries of triangles flat enough to walk
                // on, so marks left from the previous tile would otherwise make steep ones
                // walkable.
                std::fill(triAreas.begin(), triAreas.begin() + count, 0);
                rcMarkWalkableTriangles(&context, tcfg.walkableSlopeAngle, geometry.vertices.data(), nverts,
                                        tileTris.data(), count, triAreas.data());
                rcRasterizeTriangles(&context, geometry.vertices.data(), nverts, tileTris.data(), triAreas.data(),
                                     count, *solid, tcfg.walkableClimb);
            }
            // Must come before the ledge filter: it makes low steps walkable again and would bring
            // back ledges that had already been removed.
            rcFilterLowHangingWalkableObstacles(&context, tcfg.walkableClimb, *solid);
            rcFilterLedgeSpans(&context, tcfg.walkableHeight, tcfg.walkableClimb, *solid);
            // Drops floor with too little clearance above it for the agent's height.
            rcFilterWalkableLowHeightSpans(&context, tcfg.walkableHeight, *solid);
            rcCompactHeightfield* chf = rcAllocCompactHeightfield();
            const bool built = chf && rcBuildCompactHeightfield(&context, tcfg.walkableHeight, tcfg.walkableClimb,
                                                                *solid, *chf);
            // The compact form replaces the solid one, which is released before the check so that
            // success and failure both free it.
            rcFreeHeightField(solid);
            // Erosion pulls walkable ground back from walls and drops by the agent's radius, so a
            // path can be followed by the agent's centre. The first test keeps a null chf from
            // being dereferenced.
            if (!built || !rcErodeWalkableArea(&context, tcfg.walkableRadius, *chf)) {
                rcFreeCompactHeightfield(chf);
                throw InvalidOperationError("navigation mesh: compact heightfield failed");
            }
            rcHeightfieldLayerSet* lset = rcAllocHeightfieldLayerSet();
            // Splits floors that lie above one another, such as a bridge and the road under it,
            // into flat layers, and cuts the rim off again.
            if (!lset || !rcBuildHeightfieldLayers(&context, *chf, tcfg.borderSize, tcfg.walkableHeight, *lset)) {
                rcFreeCompactHeightfield(chf);
                rcFreeHeightfieldLayerSet(lset);
                throw InvalidOperationError("navigation mesh: layers failed");
            }
            rcFreeCompactHeightfield(chf);
            // Layers past the limit are left out, which keeps the tile within the slots reserved
            // for it.
            for (int i = 0; i < std::min(lset->nlayers, MaxLayersPerTile); ++i) {
                const rcHeightfieldLayer& layer = lset->layers[i];
                dtTileCacheLayerHeader header{};
                header.magic = DT_TILECACHE_MAGIC;
                header.version = DT_TILECACHE_VERSION;
                header.tx = tx;
                // Detour's second tile coordinate runs along world z. Layers of one grid position
                // share tx and ty and differ in tlayer.
                header.ty = tz;
                header.tlayer = i;
                rcVcopy(header.bmin, layer.bmin);
                rcVcopy(header.bmax, layer.bmax);
                header.width = static_cast<unsigned char>(layer.width);
                header.height = static_cast<unsigned char>(layer.height);
                header.minx = static_cast<unsigned char>(layer.minx);
                header.maxx = static_cast<unsigned char>(layer.maxx);
                header.miny = static_cast<unsigned char>(layer.miny);
                header.maxy = static_cast<unsigned char>(layer.maxy);
                header.hmin = static_cast<unsigned short>(layer.hmin);
                header.hmax = static_cast<unsigned short>(layer.hmax);
                unsigned char* tileData = nullptr;
                int tileSize = 0;
                // Allocates tileData, which stays with this function until addTile succeeds.
                status = dtBuildTileCacheLayer(&data->_parts->compressor, &header, layer.heights, layer.areas,
                                               layer.cons, &tileData, &tileSize);
                if (dtStatusFailed(status)) {
                    rcFreeHeightfieldLayerSet(lset);
                    throw InvalidOperationError(Failure("tile layer", status));
                }
                // With this flag the cache frees the data itself, but only once it has accepted
                // the tile; on failure it is still ours to free.
                status = data->_cache->addTile(tileData, tileSize, DT_COMPRESSEDTILE_FREE_DATA, nullptr);
                if (dtStatusFailed(status)) {
                    dtFree(tileData);
                    rcFreeHeightfieldLayerSet(lset);
                    throw InvalidOperationError(Failure("add tile", status));
                }
            }
            rcFreeHeightfieldLayerSet(lset);
            // Builds mesh tiles from all the layers stored at this grid position, so it has to
            // follow the loop that adds them.
            status = data->_cache->buildNavMeshTilesAt(tx, tz, data->_mesh);
            if (dtStatusFailed(status)) throw InvalidOperationError(Failure("navmesh tile", status));
            // Counts grid positions, whether they hold no layer or several.
            ++data->_tiles;
        }

    data->_query = dtAllocNavMeshQuery();
    if (!data->_query) throw InvalidOperationError("navigation mesh: out of memory");
    // The number is the size of the search's node pool. A search that needs more nodes can end in
    // a partial path even where a full one exists.
    status = data->_query->init(data->_mesh, 4096);
    if (dtStatusFailed(status)) throw InvalidOperationError(Failure("query init", status));
    return data;
}

// Detour ranks the polygons in the box by distance, the first of equal ones kept, and counts a
// polygon the point stands on within climbing height as at distance zero. Such polygons cover the
// point, so a box around it with the climb and a margin to spare holds every one of them, met in
// the same order as in the whole box: when the small box's nearest is at distance zero it is the
// whole box's too. Otherwise the whole box is searched.
std::uint32_t NavMeshData::NearestPolygon(const Vector3& point, Vector3& nearest) const {
    const float p[3] = {point.x, point.y, point.z};
    // Capped so that the small box is never taller than the whole one; otherwise it could find a
    // polygon that the whole search would not.
    const float climb = std::min(_settings.agentMaxClimb + CoverMargin, SearchExtents[1]);
    const float cover[3] = {CoverMargin, climb, CoverMargin};
    dtPolyRef ref = 0;
    float found[3];
    bool over = false;
    // The query also succeeds when the box is empty, leaving ref at 0, so both have to be checked.
    if (dtStatusSucceed(_query->findNearestPoly(p, cover, &AllAreas(), &ref, found, &over)) && ref) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        // The unchecked lookup is enough because the reference has just come from a query on this
        // same mesh.
        _mesh->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
        float diff[3];
        dtVsub(diff, p, found);
        float d = 0;
        if (over) {
            // Above or below a polygon only the height beyond the climb counts. With a climb of
            // 0.4, a point 0.3 off gives 0, while one 0.6 off gives 0.2 squared, 0.04, and goes on
            // to the whole search.
            d = dtAbs(diff[1]) - tile->header->walkableClimb;
            d = d > 0 ? d * d : 0;
        } else {
            d = dtVlenSqr(diff);
        }
        if (d == 0) {
            nearest = Vector3(found[0], found[1], found[2]);
            return ref;
        }
    }
    // Cleared because the small box may have left a polygon here that was not at distance zero. A
    // return of 0 means nothing was found, and nearest is then untouched.
    ref = 0;
    if (dtStatusFailed(_query->findNearestPoly(p, SearchExtents, &AllAreas(), &ref, found)) || !ref) return 0;
    nearest = Vector3(found[0], found[1], found[2]);
    return ref;
}

// --- the module

Navigation::Navigation(World& world) : _world(world) {}

// Obstacles may outlive the module. Clearing _navigation turns their later OnDisable and Changed
// calls into no-ops, and dropping the observers ends their transform notices.
Navigation::~Navigation() {
    for (NavMeshObstacle* o : _obstacles) {
        o->GetTransform().RemoveObserver(*o);
        o->_navigation = nullptr;
        o->_ref = 0;
    }
}

// Gathers triangles in world space from solid colliders that are in physics, on a layer in the
// mask and accepted by include; an empty include accepts all.
NavMeshGeometry Navigation::CollectGeometry(const NavMeshBuildSettings& settings,
                                            const std::function<bool(const Collider&)>& include) const {
    NavMeshGeometry geometry;
    for (Collider* c : _world.FindObjectsOfType<Collider>()) {
        if (c->IsTrigger() || !c->InPhysics()) continue;
        if (include && !include(*c)) continue;
        const int layer = c->GetGameObject().Layer();
        // The range test comes first because shifting by 32 or more is undefined. Layer 3 is
        // tested against mask bit 8.
        if (layer < 0 || layer >= 32 || !(settings.layerMask & (1u << layer))) continue;
        const Matrix4 toWorld = c->GetTransform().LocalToWorldMatrix();
        if (const auto* box = dynamic_cast<const BoxCollider*>(c)) {
            geometry.AddBox(toWorld, box->Center(), box->Size());
        } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(c)) {
            const auto& v = mesh->Vertices();
            const auto& idx = mesh->Indices();
            // Stops before an incomplete last triple, so seven indices give two triangles.
            for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
                const Vector3 a(toWorld * Vector4(v[idx[i]], 1.0f));
                const Vector3 b(toWorld * Vector4(v[idx[i + 1]], 1.0f));
                const Vector3 d(toWorld * Vector4(v[idx[i + 2]], 1.0f));
                geometry.AddTriangle(a, b, d);
            }
        } else {
            // Round shapes block as their bounding boxes.
            const Bounds b = c->GetBounds();
            // These bounds are already in world space, hence the identity matrix.
            geometry.AddBox(Matrix4(1.0f), b.center, b.Size());
        }
    }
    return geometry;
}

// Blocks until the mesh is ready. If the build throws, SetData is not reached and the present mesh
// stays in use.
void Navigation::Build(const NavMeshBuildSettings& settings) { SetData(NavMeshData::Build(CollectGeometry(settings), settings)); }

namespace {

// Builds on a worker thread and installs the result from Step. It holds a plain reference, so the
// Navigation has to outlive it.
class NavMeshBuildOperation final : public AsyncOperation {
public:
    NavMeshBuildOperation(Navigation& navigation, NavMeshGeometry geometry, NavMeshBuildSettings settings)
        : _navigation(navigation) {
        // The worker uses only its own copies of geometry and settings and writes only _result, so
        // the scene may change meanwhile.
        _worker.Start([this, geometry = std::move(geometry), settings] {
            _result = NavMeshData::Build(geometry, settings);
        });
    }
    ~NavMeshBuildOperation() override { _worker.Join(); }

protected:
    void Step() override {
        if (!_worker.IsDone()) return;
        // Joined before the error and the result are read, so the worker is finished with both.
        _worker.Join();
        if (!_worker.Error().empty()) {
            Log::Error(_worker.Error());
            Fail(_worker.Error());
            return;
        }
        // The mesh is swapped here rather than on the worker, so no query running between steps
        // sees it change. A failed build returns earlier and leaves the old mesh in place.
        _navigation.SetData(std::move(_result));
        Finish();
    }

private:
    Navigation& _navigation;
    std::unique_ptr<NavMeshData> _result;
    WorkerThread _worker;  // declared last: joined before the result it writes is freed
};

}  // namespace

AsyncOperationPtr Navigation::BuildAsync(const NavMeshBuildSettings& settings) {
    // Colliders are read now, on the calling thread; what moves after this call is not in the new
    // mesh.
    auto operation = std::make_shared<NavMeshBuildOperation>(*this, CollectGeometry(settings), settings);
    _world.AddOperation(operation);
    return operation;
}

// Accepts null, which leaves the module without a mesh while its obstacles stay registered for the
// next one.
void Navigation::SetData(std::unique_ptr<NavMeshData> data) {
    // These references belong to the old cache. They must be 0, since AddToCache skips an obstacle
    // that still has one.
    for (NavMeshObstacle* o : _obstacles) o->_ref = 0;
    MeshChanged();
    _data = std::move(data);
    if (!_data) return;
    for (NavMeshObstacle* o : _obstacles) AddToCache(*o);
    // Carves the obstacles in at once instead of leaving that work to the first query.
    UpdateObstacles();
}

void Navigation::Register(NavMeshObstacle& obstacle) {
    // Registering twice would observe the transform twice and list the obstacle twice, so a repeat
    // is ignored.
    if (std::find(_obstacles.begin(), _obstacles.end(), &obstacle) != _obstacles.end()) return;
    _obstacles.push_back(&obstacle);
    obstacle._navigation = this;
    // AddToCache reads the transform as it is now, so an older move needs no handling. Without a
    // mesh, SetData adds the obstacle later.
    obstacle._moved = false;
    obstacle.GetTransform().AddObserver(obstacle);
    if (_data) AddToCache(obstacle);
}

void Navigation::Unregister(NavMeshObstacle& obstacle) {
    // Done first, while _ref still names the carved shape; the ground opens again at the next
    // UpdateObstacles.
    RemoveFromCache(obstacle);
    _obstacles.erase(std::remove(_obstacles.begin(), _obstacles.end(), &obstacle), _obstacles.end());
    obstacle.GetTransform().RemoveObserver(obstacle);
    obstacle._navigation = nullptr;
}

// Queues the obstacle in the tile cache and marks the mesh dirty. A _ref of 0 stands for not in
// the cache, so an obstacle already there is not added twice.
void Navigation::AddToCache(NavMeshObstacle& o) {
    if (!_data || o._ref != 0) return;
    const Transform& t = o.GetTransform();
    // Remembered so that UpdateObstacles can tell a real move from a notice that changed nothing.
    o._placedPosition = t.Position();
    o._placedRotation = t.Rotation();
    // Absolute values keep a mirrored object from giving negative extents.
    const Vector3 scale = glm::abs(t.LossyScale());
    const Vector3 center = t.TransformPoint(o._center);
    dtObstacleRef ref = 0;
    dtStatus status = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (o._shape == NavMeshObstacle::Shape::Box) {
            const Vector3 half = o._size * scale * 0.5f;
            const Vector3 forward = t.Rotation() * Vector3(0, 0, 1);
            // Only the heading survives, so a tilted box is carved upright. A forward of (1, 0, 0)
            // gives a yaw of a quarter turn.
            const float yaw = std::atan2(forward.x, forward.z);
            const float c[3] = {center.x, center.y, center.z}, h[3] = {half.x, half.y, half.z};
            status = _data->Cache().addBoxObstacle(c, h, yaw, &ref);
        } else {
            // The cylinder stays round, so the larger horizontal scale wins: radius 0.5 with scale
            // (2, 1, 3) becomes 1.5.
            const float radius = o._radius * std::max(scale.x, scale.z);
            const float height = o._height * scale.y;
            // Detour places a cylinder by its base: a centre at height 1 with height 2 starts at
            // 0.
            const float bottom[3] = {center.x, center.y - height * 0.5f, center.z};
            status = _data->Cache().addObstacle(bottom, radius, height, &ref);
        }
        // A full request queue empties into the tiles first.
        if (!(status & DT_BUFFER_TOO_SMALL)) break;
        // UpdateObstacles returns early on a clean mesh, so the flag is needed to make it drain
        // the queue before the second attempt.
        _dirty = true;
        UpdateObstacles();
    }
    if (dtStatusFailed(status)) {
        Log::Warning("navigation obstacle \"" + o.GetGameObject().Name() + "\" not added (status " +
                     std::to_string(status) + ")");
        // _ref stays 0, so later moves pass this obstacle over; a changed shape or a new mesh
        // tries it again.
        return;
    }
    o._ref = ref;
    _dirty = true;
}

void Navigation::RemoveFromCache(NavMeshObstacle& o) {
    if (!_data || o._ref == 0) return;
    dtStatus status = _data->Cache().removeObstacle(o._ref);
    if (status & DT_BUFFER_TOO_SMALL) {
        _dirty = true;
        UpdateObstacles();
        // Reads _ref afresh, because UpdateObstacles may have placed a moved obstacle again under
        // another reference.
        status = _data->Cache().removeObstacle(o._ref);
    }
    o._ref = 0;
    _dirty = true;
}

// Brings the mesh up to date with moved, added and removed obstacles. It costs next to nothing
// when nothing changed, so queries can call it each time.
void Navigation::UpdateObstacles() {
    if (!_data) return;
    // Obstacles that moved are placed again, in their order. A full request queue may bring this
    // back in the middle of the loop: the flags, cleared one by one, keep each move handled once.
    if (_obstaclesMoved) {
        for (NavMeshObstacle* o : _obstacles) {
            if (!o->_moved) continue;
            o->_moved = false;
            // Not in the cache, so there is nothing to move.
            if (o->_ref == 0) continue;
            const Transform& t = o->GetTransform();
            // An obstacle that is back where it was placed leaves the tiles alone.
            if (t.Position() != o->_placedPosition || t.Rotation() != o->_placedRotation) {
                RemoveFromCache(*o);
                AddToCache(*o);
            }
        }
        _obstaclesMoved = false;
    }
    if (!_dirty) return;
    // Called before the tiles change, so no remembered path or island number survives them.
    MeshChanged();
    bool upToDate = false;
    // One update call rebuilds at most one tile, so it is repeated until the cache reports that
    // nothing is left; guard bounds the loop.
    for (int guard = 0; guard < 100000 && !upToDate; ++guard) {
        const dtStatus status = _data->Cache().update(0, &_data->Mesh(), &upToDate);
        if (dtStatusFailed(status)) {
            Log::Error(Failure("obstacle update", status));
            break;
        }
    }
    // Cleared after a failure too, so the next query does not run into the same error unless
    // something has changed since.
    _dirty = false;
}

// An empty _islands tells IslandOf to number the polygons again on its next call.
void Navigation::MeshChanged() {
    _recentPaths.Clear();
    _islands.clear();
}

bool Navigation::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) {
    return Calculate(from, to, nullptr, path);
}

bool Navigation::CalculatePathEndingNear(const Vector3& from, const Vector3& to, float reach, NavMeshPath& path) {
    return Calculate(from, to, &reach, path);
}

// Shared by both public calls; a null reach asks for the path however far from the goal it ends.
bool Navigation::Calculate(const Vector3& from, const Vector3& to, const float* reach, NavMeshPath& path) {
    path.corners.clear();
    path.status = NavMeshPathStatus::Invalid;
    if (!_data) return false;
    // Has to precede the lookup, since it may empty the remembered paths.
    UpdateObstacles();
    // The key leaves out reach. That works because only the outcomes of completed searches are
    // stored, and those do not depend on it.
    if (const FoundPath* recent = _recentPaths.Find(from, to)) {
        path = recent->path;
        return recent->found;
    }
    const Outcome outcome = FindPath(from, to, reach, path);
    // A search cut short is no answer for the callers without a reach.
    if (outcome == Outcome::TooFar) return false;
    const bool found = outcome == Outcome::Found;
    // Failures are stored as well, so asking again for an impossible path does not repeat the
    // search.
    _recentPaths.Store(from, to, FoundPath{found, path});
    return found;
}

namespace {

// The filter's own test, which Detour keeps out of its interface.
bool Crossable(const dtPoly& poly) {
    return (poly.flags & AllAreas().getIncludeFlags()) != 0 && (poly.flags & AllAreas().getExcludeFlags()) == 0;
}

// The tile index picks the row and the polygon index the entry: tile 3, polygon 7 is
// islands[3][7]. The salt can be ignored because the table is dropped when the mesh changes.
int& IslandSlot(std::vector<std::vector<int>>& islands, const dtNavMesh& mesh, dtPolyRef ref) {
    unsigned int salt = 0, it = 0, ip = 0;
    mesh.decodePolyId(ref, salt, it, ip);
    return islands[it][ip];
}

// Whether any polygon met belongs to the island.
struct IslandSearch final : dtPolyQuery {
    IslandSearch(std::vector<std::vector<int>>& islands, const dtNavMesh& mesh, int island)
        : _islands(islands), _mesh(mesh), _island(island) {}
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        // Detour may deliver polygons in several batches; once met is true, later batches fall
        // straight through.
        for (int i = 0; i < count && !met; ++i) met = IslandSlot(_islands, _mesh, refs[i]) == _island;
    }
    bool met = false;

private:
    std::vector<std::vector<int>>& _islands;
    const dtNavMesh& _mesh;
    int _island;
};

}  // namespace

// Returns the number of the connected region that holds the polygon, numbering the whole mesh on
// the first call after a change. Two polygons can reach each other exactly when their numbers
// match.
int Navigation::IslandOf(std::uint32_t polygon) {
    const dtNavMesh& mesh = _data->Mesh();
    if (_islands.empty()) {
        // Numbered over the links between polygons the queries may cross, both ways: a search
        // from one polygon never leaves its island.
        const int tiles = mesh.getMaxTiles();
        _islands.assign(static_cast<std::size_t>(tiles), {});
        // Unused tile slots have no header and keep an empty row. In the others -1 means not
        // numbered yet, and polygons that cannot be crossed keep it.
        for (int i = 0; i < tiles; ++i)
            if (const dtMeshTile* tile = mesh.getTile(i); tile->header)
                _islands[static_cast<std::size_t>(i)].assign(static_cast<std::size_t>(tile->header->polyCount), -1);
        const auto slot = [&](dtPolyRef ref) -> int& { return IslandSlot(_islands, mesh, ref); };
        int next = 0;
        std::vector<dtPolyRef> open;
        for (int i = 0; i < tiles; ++i) {
            const dtMeshTile* tile = mesh.getTile(i);
            if (!tile->header) continue;
            const dtPolyRef base = mesh.getPolyRefBase(tile);
            for (int p = 0; p < tile->header->polyCount; ++p) {
                // The polygon index sits in the lowest bits of a reference, so or-ing it into the
                // tile's base gives the full one.
                const dtPolyRef first = base | static_cast<dtPolyRef>(p);
                if (!Crossable(tile->polys[p]) || slot(first) >= 0) continue;
                slot(first) = next;
                open.assign(1, first);
                // Flood fill with an explicit stack, so a large island cannot overflow the call
                // stack.
                while (!open.empty()) {
                    const dtPolyRef ref = open.back();
                    open.pop_back();
                    const dtMeshTile* at = nullptr;
                    const dtPoly* poly = nullptr;
                    mesh.getTileAndPolyByRefUnsafe(ref, &at, &poly);
                    for (unsigned int l = poly->firstLink; l != DT_NULL_LINK; l = at->links[l].next) {
                        const dtPolyRef neighbour = at->links[l].ref;
                        if (!neighbour || slot(neighbour) >= 0) continue;
                        const dtMeshTile* nt = nullptr;
                        const dtPoly* np = nullptr;
                        mesh.getTileAndPolyByRefUnsafe(neighbour, &nt, &np);
                        if (!Crossable(*np)) continue;
                        // Numbered when pushed, not when popped, so a polygon with several open
                        // neighbours enters the stack once.
                        slot(neighbour) = next;
                        open.push_back(neighbour);
                    }
                }
                // Each crossable polygon still at -1 starts a new island: two rooms without a link
                // become 0 and 1.
                ++next;
            }
        }
    }
    return IslandSlot(_islands, mesh, polygon);
}

bool Navigation::IslandComesNear(int island, const Vector3& point, float reach) {
    // A box round the point over all heights holds every polygon reaching within `reach` of it
    // across the ground, and so the one any path would end on.
    const float p[3] = {point.x, point.y, point.z};
    const float box[3] = {reach + CoverMargin, 1e5f, reach + CoverMargin};
    IslandSearch search(_islands, _data->Mesh(), island);
    // Detour compares bounding boxes here, so a polygon slightly out of reach may count. That only
    // costs a search; a polygon within reach is not missed.
    _data->Query().queryPolygons(p, box, &AllAreas(), &search);
    return search.met;
}

// Snaps both ends to the mesh, finds the chain of polygons between them and pulls it tight into
// corners. None means no path at all, TooFar that the search was skipped because of reach.
Navigation::Outcome Navigation::FindPath(const Vector3& from, const Vector3& to, const float* reach, NavMeshPath& path) {
    dtNavMeshQuery& query = _data->Query();
    const dtQueryFilter& filter = AllAreas();
    Vector3 nearFrom, nearTo;
    const dtPolyRef startRef = _data->NearestPolygon(from, nearFrom);
    if (!startRef) return Outcome::None;
    const dtPolyRef endRef = _data->NearestPolygon(to, nearTo);
    if (!endRef) return Outcome::None;
    // A goal off the start's island gives a partial path, which ends on that island.
    if (reach) {
        const int island = IslandOf(startRef);
        // On different islands a search would exhaust the start's island before giving up. It is
        // skipped unless that island comes within reach of the requested goal itself, not of its
        // snapped point.
        if (island != IslandOf(endRef) && !IslandComesNear(island, to, *reach)) return Outcome::TooFar;
    }
    const float startPoint[3] = {nearFrom.x, nearFrom.y, nearFrom.z}, endPoint[3] = {nearTo.x, nearTo.y, nearTo.z};
    dtPolyRef polys[MaxPathPolys];
    int polyCount = 0;
    const dtStatus found = query.findPath(startRef, endRef, startPoint, endPoint, &filter, polys, &polyCount, MaxPathPolys);
    if (dtStatusFailed(found) || polyCount == 0) return Outcome::None;
    // The first test also catches a route cut off at MaxPathPolys, whose last polygon is not the
    // goal's.
    const bool partial = polys[polyCount - 1] != endRef || dtStatusDetail(found, DT_PARTIAL_RESULT);
    float goal[3];
    dtVcopy(goal, endPoint);
    if (partial) {
        // The reachable point nearest to the goal, on the last polygon the search reached.
        bool overPoly = false;
        query.closestPointOnPoly(polys[polyCount - 1], endPoint, goal, &overPoly);
    }
    float corners[MaxCorners * 3];
    unsigned char flags[MaxCorners];
    dtPolyRef cornerPolys[MaxCorners];
    int cornerCount = 0;
    // Gives a point only where the path turns, plus its ends; 0 asks for no extra points at
    // polygon borders.
    const dtStatus straight = query.findStraightPath(startPoint, goal, polys, polyCount, corners, flags, cornerPolys,
                                                     &cornerCount, MaxCorners, 0);
    if (dtStatusFailed(straight) || cornerCount == 0) return Outcome::None;
    // Room for two even when one corner comes back, as that one is doubled below.
    path.corners.reserve(static_cast<std::size_t>(std::max(cornerCount, 2)));
    for (int i = 0; i < cornerCount; ++i) path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    // Start and end on the same spot merge into one corner; a path always has its two ends.
    if (path.corners.size() == 1) path.corners.push_back(path.corners.front());
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return Outcome::Found;
}

// Returns nothing when there is no mesh or no ground within maxDistance.
std::optional<Vector3> Navigation::NearestPoint(const Vector3& point, float maxDistance) {
    if (!_data) return std::nullopt;
    UpdateObstacles();
    const float p[3] = {point.x, point.y, point.z};
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(_data->Query().findNearestPoly(p, extents, &AllAreas(), &ref, nearest)) || !ref) return std::nullopt;
    const Vector3 result(nearest[0], nearest[1], nearest[2]);
    // The search box reaches further at its corners than maxDistance. With a limit of 1, a point
    // off by (0.9, 0.9, 0) lies in the box but is about 1.27 away and is refused.
    if (glm::length(result - point) > maxDistance) return std::nullopt;
    return result;
}

// --- obstacles

void NavMeshObstacle::OnEnable() { Navigation::Of(GetWorld()).Register(*this); }

void NavMeshObstacle::OnDisable() {
    // Null when the Navigation was destroyed first, and then there is nothing to leave.
    if (_navigation) _navigation->Unregister(*this);
}

// Only sets flags. The carving waits for the next UpdateObstacles, so many moves between two
// queries cost one rebuild.
void NavMeshObstacle::OnTransformMoved() {
    _moved = true;
    if (_navigation) _navigation->_obstaclesMoved = true;
}

// Queues the old shape's removal before the new shape. A disabled obstacle only keeps its values,
// which are read when it registers.
void NavMeshObstacle::Changed() {
    if (!_navigation) return;
    _navigation->RemoveFromCache(*this);
    _navigation->AddToCache(*this);
}

void NavMeshObstacle::SetShape(Shape shape) {
    // Stored before Changed, which reads the fields to place the obstacle again; the other setters
    // keep the same order.
    _shape = shape;
    Changed();
}
void NavMeshObstacle::SetCenter(const Vector3& center) {
    _center = center;
    Changed();
}
void NavMeshObstacle::SetSize(const Vector3& size) {
    // Used by the box shape only; radius and height serve the other one.
    _size = size;
    Changed();
}
void NavMeshObstacle::SetRadius(float radius) {
    _radius = radius;
    Changed();
}
void NavMeshObstacle::SetHeight(float height) {
    _height = height;
    Changed();
}

}  // namespace engine
