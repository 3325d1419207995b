/*
 * Builds the triangles of one UI image in rect units, with the origin at the rect's lower-left
 * corner. Each shape function appends to the geometry it is given through AddQuad or AddFan and
 * doesn't clear it, so the caller does that between images. Texture coordinates are interpolated
 * between uvMin and uvMax, which keeps each shape inside its sprite's part of the atlas. Tiled and
 * Filled fall back to Simple where a plain quad will do.
 */
#include "engine/ui/drawing/ui_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Where a ray from a point inside (or on the edge of) the unit square leaves it.
Vector2 ExitPoint(Vector2 from, float angle) {
    const Vector2 d{std::cos(angle), std::sin(angle)};
    float t = 1e9f;
    // Directions within 1e-6 of an axis are skipped, because cos(Pi / 2) is not exactly 0 in
    // floats. From (0, 0) straight up, a tiny negative d.x would otherwise give t = 0 and leave
    // the point at the start instead of at (0, 1).
    if (d.x > 1e-6f) t = std::min(t, (1.0f - from.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -from.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.0f - from.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -from.y / d.y);
    const Vector2 p = from + d * t;
    return {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
}

float Wrap(float angle) {
    angle = std::fmod(angle, 2 * Pi);
    // fmod keeps the sign of its input, so negative angles get a full turn added: -Pi / 2 becomes
    // 3 * Pi / 2.
    return angle < 0 ? angle + 2 * Pi : angle;
}

}  // namespace

void UiGeometry::AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({{min.x, min.y}, {uvMin.x, uvMin.y}});
    vertices.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}});
    vertices.push_back({{max.x, max.y}, {uvMax.x, uvMax.y}});
    vertices.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiGeometry::AddFan(const std::vector<Vertex>& points) {
    // n points make n - 2 triangles around the first one, so fewer than three make none.
    if (points.size() < 3) return;
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), points.begin(), points.end());
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) indices.insert(indices.end(), {base, base + i, base + i + 1});
}

void UiGeometry::Simple(UiGeometry& out, Vector2 size, Vector2 uvMin, Vector2 uvMax) {
    out.AddQuad({0, 0}, size, uvMin, uvMax);
}

void UiGeometry::Sliced(UiGeometry& out, Vector2 size, Vector4 border, Vector2 spriteSize, Vector2 uvMin, Vector2 uvMax,
                        bool fillCenter) {
    float left = border.x, bottom = border.y, right = border.z, top = border.w;
    // Borders too wide for the rect shrink in proportion instead of overlapping: 16 and 48 in a
    // width of 32 become 8 and 24.
    if (left + right > size.x && left + right > 0) {
        const float k = size.x / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > size.y && bottom + top > 0) {
        const float k = size.y / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const Vector2 uvPerPixel{spriteSize.x > 0 ? (uvMax.x - uvMin.x) / spriteSize.x : 0.0f,
                             spriteSize.y > 0 ? (uvMax.y - uvMin.y) / spriteSize.y : 0.0f};
    const float xs[4] = {0, left, size.x - right, size.x};
    const float ys[4] = {0, bottom, size.y - top, size.y};
    // Uses the unshrunk borders, so a squeezed corner still shows its whole piece of the sprite.
    const float us[4] = {uvMin.x, uvMin.x + border.x * uvPerPixel.x, uvMax.x - border.z * uvPerPixel.x, uvMax.x};
    const float vs[4] = {uvMin.y, uvMin.y + border.y * uvPerPixel.y, uvMax.y - border.w * uvPerPixel.y, uvMax.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // A border of zero, or a centre squeezed to nothing, leaves an empty column or row
            // that needs no quad.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            out.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]});
        }
}

void UiGeometry::Tiled(UiGeometry& out, Vector2 size, Vector2 spriteSize, Vector2 uvMin, Vector2 uvMax,
                       int maxTiles) {
    // Without a sprite size there is no step to advance by, and the loops below would not end.
    if (spriteSize.x <= 0 || spriteSize.y <= 0) {
        Simple(out, size, uvMin, uvMax);
        return;
    }
    const float columns = std::ceil(size.x / spriteSize.x), rows = std::ceil(size.y / spriteSize.y);
    // Compared as floats, so a huge rect with a tiny sprite can't overflow an integer count.
    if (columns * rows > static_cast<float>(maxTiles)) {
        Simple(out, size, uvMin, uvMax);
        return;
    }
    for (float y = 0; y < size.y; y += spriteSize.y)
        for (float x = 0; x < size.x; x += spriteSize.x) {
            const Vector2 max{std::min(x + spriteSize.x, size.x), std::min(y + spriteSize.y, size.y)};
            // The last tile in a row or column is cut, not squeezed: a 64 wide sprite in a width
            // of 100 gets a second tile 36 wide, showing 0.5625 of the texture's width.
            const Vector2 part{(max.x - x) / spriteSize.x, (max.y - y) / spriteSize.y};
            out.AddQuad({x, y}, max, uvMin, uvMin + (uvMax - uvMin) * part);
        }
}

void UiGeometry::Filled(UiGeometry& out, Vector2 size, Vector2 uvMin, Vector2 uvMax, FillMethod method, int origin,
                        float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return;
    const auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        Vector2 lo{0, 0}, hi{1, 1};
        const int axis = method == FillMethod::Horizontal ? 0 : 1;
        // Origin 1 fills from the right or top: an amount of 0.25 covers 0.75 to 1. Any other
        // origin fills from the left or bottom.
        if (origin == 1)
            lo[axis] = 1 - amount;
        else
            hi[axis] = amount;
        out.AddQuad(lo * size, hi * size, {lerp(uvMin.x, uvMax.x, lo.x), lerp(uvMin.y, uvMax.y, lo.y)},
                    {lerp(uvMin.x, uvMax.x, hi.x), lerp(uvMin.y, uvMax.y, hi.y)});
        return;
    }
    if (amount >= 1) {
        Simple(out, size, uvMin, uvMax);
        return;
    }
    // Brings any origin into 0 to 3 for the tables, negatives included: -1 becomes 3.
    origin = ((origin % 4) + 4) % 4;
    Vector2 pivot;
    float start = 0, range = 0;
    if (method == FillMethod::Radial90) {
        static constexpr Vector2 pivots[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static constexpr float starts[4] = {Pi / 2, 0, -Pi / 2, Pi};
        pivot = pivots[origin];
        start = starts[origin];
        range = Pi / 2;
    } else if (method == FillMethod::Radial180) {
        static constexpr Vector2 pivots[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static constexpr float starts[4] = {Pi, Pi / 2, 0, -Pi / 2};
        pivot = pivots[origin];
        start = starts[origin];
        range = Pi;
    } else {
        static constexpr float starts[4] = {-Pi / 2, 0, Pi / 2, Pi};
        pivot = {0.5f, 0.5f};
        start = starts[origin];
        range = 2 * Pi;
    }
    // Angles are measured in the unit square and stretched to the rect afterwards, so half of a
    // Radial90 fill ends at the opposite corner whatever the rect's proportions.
    const float sweep = range * amount;
    // Boundary points from the start clockwise to the end of the sweep, with the corners passed on the way.
    std::vector<std::pair<float, Vector2>> boundary{{0.0f, ExitPoint(pivot, start)}};
    static constexpr Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const Vector2& c : corners) {
        const Vector2 d = c - pivot;
        // A corner that is the pivot itself has no direction and is already the fan's centre.
        if (std::abs(d.x) < 1e-6f && std::abs(d.y) < 1e-6f) continue;
        // The clockwise angle from the start to this corner. In the full-circle case with origin 0
        // and amount 0.5, the sweep is Pi from the bottom centre; the left corners lie at Pi / 4
        // and 3 * Pi / 4 and are added, the right ones lie beyond it, so the left half is filled.
        const float delta = Wrap(start - std::atan2(d.y, d.x));
        // The margins leave out corners that coincide with either end point, which would add
        // triangles without area.
        if (delta > 1e-4f && delta < sweep - 1e-4f) boundary.push_back({delta, c});
    }
    boundary.push_back({sweep, ExitPoint(pivot, start - sweep)});
    // The corners were visited in a fixed order, but the fan needs its points in sweep order or
    // its triangles would overlap.
    std::sort(boundary.begin(), boundary.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<Vertex> fan;
    const auto vertex = [&](Vector2 unit) {
        return Vertex{unit * size, {lerp(uvMin.x, uvMax.x, unit.x), lerp(uvMin.y, uvMax.y, unit.y)}};
    };
    fan.push_back(vertex(pivot));
    for (const auto& [delta, point] : boundary) fan.push_back(vertex(point));
    out.AddFan(fan);
}

void UiGeometry::FitAspect(Vector2 size, Vector2 spriteSize, Vector2& min, Vector2& fitted) {
    min = {0, 0};
    fitted = size;
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || size.x <= 0 || size.y <= 0) return;
    const float spriteAspect = spriteSize.x / spriteSize.y;
    // A rect wider than the sprite's shape keeps its height and is centred sideways: a square
    // sprite in 200 by 100 becomes 100 by 100, starting at x = 50.
    if (size.x / size.y > spriteAspect) {
        fitted.x = size.y * spriteAspect;
        min.x = (size.x - fitted.x) * 0.5f;
    } else {
        fitted.y = size.x / spriteAspect;
        min.y = (size.y - fitted.y) * 0.5f;
    }
}

}  // namespace engine
