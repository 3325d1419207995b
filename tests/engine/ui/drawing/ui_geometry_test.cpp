/*
 * Checks the meshes that UiGeometry builds for filled, sliced and tiled sprites, and the rectangle
 * it fits a sprite into, without a renderer or device. The tests do not compare triangle lists:
 * they measure the total area, probe single points and count vertices, so a shape may be cut into
 * triangles in more than one way. Positions are in the rect's own space, starting at (0, 0).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/ui/drawing/ui_geometry.h"

using namespace engine;

namespace {

// Half the cross product of two edges gives a triangle's area. The absolute value makes winding
// irrelevant, and overlapping triangles count twice, so a mesh that draws a region double shows up
// as too large.
float Area(const UiGeometry& g) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) {
        const Vector2 a = g.vertices[g.indices[i]].position, b = g.vertices[g.indices[i + 1]].position,
                      c = g.vertices[g.indices[i + 2]].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// A point is inside a triangle when it lies on the same side of its three edges. Both sign
// patterns are accepted, so either winding works, and zero counts as inside, so points on an edge
// are covered.
bool Covers(const UiGeometry& g, Vector2 p) {
    for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) {
        const Vector2 a = g.vertices[g.indices[i]].position, b = g.vertices[g.indices[i + 1]].position,
                      c = g.vertices[g.indices[i + 2]].position;
        const auto side = [](Vector2 p1, Vector2 p2, Vector2 q) {
            return (p2.x - p1.x) * (q.y - p1.y) - (p2.y - p1.y) * (q.x - p1.x);
        };
        const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
    }
    return false;
}

}  // namespace

TEST(UiGeometry, FillsCoverTheirShareOfTheRectFromTheirOrigin) {
    // In these rows the area equals the amount, since the rect has area 1. The full circle covers
    // the whole square, so its outside point has to lie beyond the rect.
    const struct {
        FillMethod method;
        int origin;
        float amount;
        float area;  // of the unit square
        Vector2 inside, outside;
    } cases[] = {
        {FillMethod::Horizontal, 0, 0.3f, 0.3f, {0.1f, 0.5f}, {0.5f, 0.5f}},
        {FillMethod::Horizontal, 1, 0.3f, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
        {FillMethod::Vertical, 0, 0.25f, 0.25f, {0.5f, 0.1f}, {0.5f, 0.5f}},
        {FillMethod::Vertical, 1, 0.25f, 0.25f, {0.5f, 0.9f}, {0.5f, 0.5f}},
        // Clockwise from the corner's upward edge: the half above the diagonal.
        {FillMethod::Radial90, 0, 0.5f, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
        {FillMethod::Radial90, 2, 0.5f, 0.5f, {0.8f, 0.2f}, {0.2f, 0.8f}},
        // From the bottom edge's middle, clockwise from the left: the left half.
        {FillMethod::Radial180, 0, 0.5f, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
        {FillMethod::Radial180, 2, 0.5f, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},
        // From the centre towards the bottom, clockwise: the lower-left quarter, then the left half.
        {FillMethod::Radial360, 0, 0.25f, 0.25f, {0.25f, 0.2f}, {0.75f, 0.25f}},
        {FillMethod::Radial360, 0, 0.5f, 0.5f, {0.25f, 0.75f}, {0.75f, 0.5f}},
        {FillMethod::Radial360, 2, 0.75f, 0.75f, {0.75f, 0.25f}, {0.25f, 0.75f}},
        {FillMethod::Radial360, 1, 1.0f, 1.0f, {0.5f, 0.9f}, {2.0f, 2.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount);
        UiGeometry g;
        UiGeometry::Filled(g, {1, 1}, {0, 0}, {1, 1}, c.method, c.origin, c.amount);
        EXPECT_NEAR(Area(g), c.area, 1e-4f);
        EXPECT_TRUE(Covers(g, c.inside));
        EXPECT_FALSE(Covers(g, c.outside));
        // Texture coordinates follow the positions on a unit sprite.
        for (const auto& v : g.vertices) {
            EXPECT_NEAR(v.uv.x, v.position.x, 1e-5f);
            EXPECT_NEAR(v.uv.y, v.position.y, 1e-5f);
        }
    }
    // An amount of zero yields no triangles at all, not degenerate ones.
    UiGeometry empty;
    UiGeometry::Filled(empty, {1, 1}, {0, 0}, {1, 1}, FillMethod::Radial360, 0, 0.0f);
    EXPECT_TRUE(empty.indices.empty());
}

TEST(UiGeometry, SlicedKeepsCornersAtSpriteSizeAndShrinksThemInSmallRects) {
    // A 20x20 sprite in the upper-right quarter of its texture, borders left 4, bottom 2, right 6, top 8.
    const Vector2 uvMin{0.5f, 0.5f}, uvMax{1.0f, 1.0f};
    UiGeometry g;
    UiGeometry::Sliced(g, {100, 50}, {4, 2, 6, 8}, {20, 20}, uvMin, uvMax, true);
    // Nine patches with four vertices of their own make 36; neighbours share none.
    ASSERT_EQ(g.vertices.size(), 36u);
    EXPECT_NEAR(Area(g), 5000.0f, 1e-2f);
    // Each vertex's x is one of the four column edges, with the matching texture coordinate.
    const float columns[4][2] = {{0, 0.5f}, {4, 0.6f}, {94, 0.85f}, {100, 1.0f}};
    // The borders keep their pixel size while the middle stretches: 4 of 20 pixels is a fifth of
    // the 0.5 wide texture range, so u is 0.6 at x 4, and the right border starts at x 100 - 6 =
    // 94 with u 1 - 0.3 * 0.5 = 0.85.
    std::set<int> seen;
    for (const auto& v : g.vertices) {
        int found = -1;
        for (int i = 0; i < 4; ++i)
            if (std::abs(v.position.x - columns[i][0]) < 1e-4f && std::abs(v.uv.x - columns[i][1]) < 1e-5f) found = i;
        EXPECT_GE(found, 0) << v.position.x << " " << v.uv.x;
        seen.insert(found);
    }
    EXPECT_EQ(seen.size(), 4u);

    UiGeometry hollow;
    UiGeometry::Sliced(hollow, {100, 50}, {4, 2, 6, 8}, {20, 20}, uvMin, uvMax, false);
    // Without the centre patch eight quads remain, and the middle of the rect is a hole.
    EXPECT_EQ(hollow.vertices.size(), 32u);
    EXPECT_FALSE(Covers(hollow, {50, 25}));

    // Narrower than its borders: they share the width in proportion and the middle column vanishes.
    UiGeometry narrow;
    // Borders of 4 + 6 = 10 must fit into 5, so they halve to 2 and 3. Two columns by three rows
    // leave six quads, or 24 vertices.
    UiGeometry::Sliced(narrow, {5, 50}, {4, 2, 6, 8}, {20, 20}, uvMin, uvMax, true);
    float maxX = 0;
    for (const auto& v : narrow.vertices) maxX = std::max(maxX, v.position.x);
    EXPECT_FLOAT_EQ(maxX, 5.0f);
    EXPECT_NEAR(Area(narrow), 250.0f, 1e-3f);
    EXPECT_EQ(narrow.vertices.size(), 24u);
}

TEST(UiGeometry, FitAspectCentresTheSpriteShape) {
    Vector2 min, size;
    // The smaller of the scales 4 and 2 wins, giving 100x100, and the spare 100 pixels of width
    // are split evenly.
    UiGeometry::FitAspect({200, 100}, {50, 50}, min, size);
    EXPECT_EQ(min, Vector2(50, 0));
    EXPECT_EQ(size, Vector2(100, 100));
    UiGeometry::FitAspect({100, 200}, {40, 20}, min, size);
    EXPECT_EQ(min, Vector2(0, 75));
    EXPECT_EQ(size, Vector2(100, 50));
    // A sprite without a size has no shape to keep, so it gets the whole rect.
    UiGeometry::FitAspect({100, 200}, {0, 0}, min, size);
    EXPECT_EQ(size, Vector2(100, 200));
}

TEST(UiGeometry, TiledRepeatsAtSpriteSizeAndCutsTheLastTiles) {
    UiGeometry g;
    UiGeometry::Tiled(g, {50, 20}, {20, 20}, {0, 0}, {0.5f, 1.0f});
    ASSERT_EQ(g.vertices.size(), 12u);  // 20 + 20 + 10
    EXPECT_NEAR(Area(g), 1000.0f, 1e-3f);
    // The cut tile shows the left half of the sprite.
    float maxU = 0;
    // Vertices 8 to 11 are the third tile, 10 of 20 pixels wide, so u stops at half of 0.5.
    for (std::size_t i = 8; i < 12; ++i) maxU = std::max(maxU, g.vertices[i].uv.x);
    EXPECT_FLOAT_EQ(maxU, 0.25f);

    UiGeometry stretched;
    // One-pixel tiles would take 25 million quads here; such a rect gets a single stretched quad
    // instead.
    UiGeometry::Tiled(stretched, {5000, 5000}, {1, 1}, {0, 0}, {1, 1});
    EXPECT_EQ(stretched.vertices.size(), 4u);
}
