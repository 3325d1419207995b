/*
 * Turns a canvas into triangle batches in two passes. Build first collects the draw items, works
 * out each one's clip and world axes, and lays out and rasterises text; then it commits the glyph
 * atlases it touched and lets BuildImage and BuildText write vertices. The order matters because a
 * glyph's texture coordinates are settled only once every label has been rasterised. Both writers
 * go through BatchFor, which extends the last batch when the state matches and otherwise opens a
 * new one. Glyph atlases and the set of logged warnings live as long as the builder, while pieces
 * last for one Build.
 */
#include "engine/ui/drawing/ui_batch_builder.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/base/log.h"
#include "engine/base/source_tree.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/drawing/text_layout.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_rect.h"

namespace engine {

namespace {

constexpr const char* DefaultMaterial = "UI/Default";

std::filesystem::path BundledFontFile() {
    return engine::SourceTree() / "content/fonts/DejaVuSans.ttf";
}

// No rectangle in a means no clip so far, so b is taken whole. Rectangles that don't meet give a
// size of zero, never a negative one: x from 0 to 100 against 150 to 200 has width 0, which Build
// takes as fully hidden.
std::optional<RectInt> Intersect(const std::optional<RectInt>& a, const RectInt& b) {
    if (!a) return b;
    const int x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    const int x1 = std::min(a->x + a->width, b.x + b.width), y1 = std::min(a->y + a->height, b.y + b.height);
    return RectInt{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The pixel rectangle a rect covers on the target.
RectInt ScreenRect(const RectTransform& rect, const CameraData& camera, Vector2Int target) {
    // The bounds start inside out so that the first corner sets them. Taking the extremes of all
    // corners gives a rotated rect its enclosing upright rectangle.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vector3& corner : rect.GetWorldCorners()) {
        const Vector3 p = camera.WorldToScreen(corner, target);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // Rounds outwards so that partly covered pixels stay in, with 0.001 of slack against float
    // noise: a left edge at 9.9995 gives 10 rather than 9, and a right edge at 20.0004 gives 20
    // rather than 21.
    const int left = std::clamp(static_cast<int>(std::floor(x0 + 0.001f)), 0, target.x);
    const int bottom = std::clamp(static_cast<int>(std::floor(y0 + 0.001f)), 0, target.y);
    const int right = std::clamp(static_cast<int>(std::ceil(x1 - 0.001f)), 0, target.x);
    const int top = std::clamp(static_cast<int>(std::ceil(y1 - 0.001f)), 0, target.y);
    return RectInt{left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
}

Color Multiply(Color a, Color b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color Mix(Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

// One draw item with what it needs from its graphic: where its rect lies in world space (origin and
// one rect unit along each axis), its clip, and its text laid out.
struct UiBatchBuilder::Piece {
    // Points into Build's items vector, which must not grow once pieces exist.
    const DrawItem* item = nullptr;
    const Graphic* graphic = nullptr;
    Vector3 origin{0.0f}, axisX{0.0f}, axisY{0.0f};
    Vector2 size{0.0f};
    std::optional<RectInt> clip;
    float pixelsPerUnit = 1.0f;
    GlyphAtlas* glyphs = nullptr;
    std::vector<PlacedGlyph> text;

    // Maps a point in rect units from the rect's lower-left corner to world space; rotation and
    // scale are already in the axes.
    Vector3 World(Vector2 local) const { return origin + axisX * local.x + axisY * local.y; }
};

// Registers the default font's family up front, so labels using it don't trigger the missing file
// warning in GlyphsFor.
UiBatchBuilder::UiBatchBuilder(const SpriteAtlasRegistry& atlases) : _atlases(atlases) {
    _fontFiles[Font::Default()->FamilyName()] = BundledFontFile();
}

UiBatchBuilder::~UiBatchBuilder() = default;

void UiBatchBuilder::SetFontFile(const std::string& familyName, std::filesystem::path file) {
    _fontFiles[familyName] = std::move(file);
}

GlyphAtlas& UiBatchBuilder::GlyphsFor(const Font& font) {
    auto file = _fontFiles.find(font.FamilyName());
    std::filesystem::path path = BundledFontFile();
    if (file != _fontFiles.end())
        path = file->second;
    else
        WarnOnce("font " + font.FamilyName(), "no glyph file for the font \"" + font.FamilyName() +
                                                  "\"; its labels are drawn with the bundled font");
    // Keyed by file and not by family, so families that share a file, or fall back to the bundled
    // one, share one atlas and can share batches. The map holds pointers, so a returned reference
    // stays good when more atlases are added.
    auto& atlas = _glyphs[path.string()];
    if (!atlas) atlas = std::make_unique<GlyphAtlas>(path);
    return *atlas;
}

void UiBatchBuilder::WarnOnce(const std::string& key, const std::string& line) {
    // insert reports whether the key was new, so a problem that recurs every frame is logged once
    // per builder.
    if (_warned.insert(key).second) Log::Warning(line);
}

CameraData UiBatchBuilder::CameraFor(const Canvas& canvas, Vector2Int target) {
    if (canvas.GetRenderMode() != RenderMode::ScreenSpaceOverlay && canvas.WorldCamera())
        return canvas.WorldCamera()->camera;
    return CameraData::Screen(target.x, target.y);
}

void UiBatchBuilder::Build(const Canvas& canvas, const CameraData& camera, Vector2Int target,
                           std::vector<UiBatch>& batches, UiDrawStats& stats) {
    ++stats.canvases;

    // The viewports of the canvas's scroll views clip everything below them.
    std::unordered_set<const GameObject*> viewports;
    for (const ScrollRect* scroll : canvas.GetGameObject().GetComponentsInChildren<ScrollRect>())
        if (scroll->IsActiveAndEnabled())
            viewports.insert(scroll->viewport ? &scroll->viewport->GetGameObject() : &scroll->GetGameObject());

    std::vector<DrawItem> items;
    std::vector<const Graphic*> owners;
    for (const Graphic* graphic : canvas.GraphicsInOrder()) {
        graphic->Populate(items, CanvasGroup::EffectiveAlpha(graphic->GetGameObject()));
        // resize fills only the new slots, so the items this graphic just appended get it as owner
        // and earlier entries keep theirs. A graphic that adds no items adds no owner.
        owners.resize(items.size(), graphic);
    }

    std::vector<Piece> pieces;
    pieces.reserve(items.size());
    std::vector<GlyphAtlas*> touched;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (item.color.a <= 0) continue;
        Piece piece;
        piece.item = &item;
        piece.graphic = owners[i];
        const Transform* parent = piece.graphic->GetTransform().Parent();
        // Starts at the parent, so a graphic on the viewport object itself is not clipped by that
        // viewport. Nested viewports narrow the clip step by step.
        for (const Transform* t = parent; t; t = t->Parent()) {
            if (!viewports.contains(&t->GetGameObject())) continue;
            if (const auto* rect = t->GetGameObject().GetComponent<RectTransform>())
                piece.clip = Intersect(piece.clip, ScreenRect(*rect, camera, target));
        }
        // Dropping hidden pieces here also spares laying out and rasterising text that has
        // scrolled out of view.
        if (piece.clip && (piece.clip->width <= 0 || piece.clip->height <= 0)) continue;

        const Rect rect = piece.graphic->Rect().GetRect();
        const Transform& transform = piece.graphic->GetTransform();
        piece.origin = transform.TransformPoint(Vector3(rect.x, rect.y, 0));
        // The difference between two transformed points one unit apart is the world vector for one
        // rect unit, with the translation cancelled out.
        piece.axisX = transform.TransformPoint(Vector3(rect.x + 1, rect.y, 0)) - piece.origin;
        piece.axisY = transform.TransformPoint(Vector3(rect.x, rect.y + 1, 0)) - piece.origin;
        piece.size = rect.Size();
        const Vector3 screenOrigin = camera.WorldToScreen(piece.origin, target);
        const Vector3 screenX = camera.WorldToScreen(piece.origin + piece.axisX, target);
        // Measured along the x axis only. At 2 pixels per unit a glyph of size 24 is rasterised at
        // 48 pixels and BuildText scales it back by 0.5. The lower bound keeps that reciprocal
        // finite.
        piece.pixelsPerUnit = std::clamp(glm::length(Vector2(screenX - screenOrigin)), 0.01f, 100.0f);

        if (item.kind == DrawItem::Kind::Text) {
            const auto* label = dynamic_cast<const Label*>(piece.graphic);
            const Font& font = label ? *label->GetFont() : *Font::Default();
            piece.glyphs = &GlyphsFor(font);
            // Layout reads 0 as no wrapping, so a wrapping label whose rect has no width stays on
            // one line, apart from its newlines.
            const float wrap = label && label->WordWrap() ? piece.size.x : 0.0f;
            const TextAnchor alignment = label ? label->Alignment() : TextAnchor::UpperLeft;
            piece.text = TextLayout::Layout(item.runs, font, item.fontSize, item.color, wrap, alignment, piece.size);
            // Rasterise now: the atlas may grow, which moves texture coordinates of earlier glyphs.
            for (const PlacedGlyph& g : piece.text)
                piece.glyphs->Get(g.codePoint, static_cast<int>(std::lround(g.size * piece.pixelsPerUnit)), g.bold,
                                  g.italic);
            if (std::find(touched.begin(), touched.end(), piece.glyphs) == touched.end())
                touched.push_back(piece.glyphs);
        } else if (piece.size.x <= 0 || piece.size.y <= 0) {
            continue;
        }
        pieces.push_back(std::move(piece));
    }
    // Must come after the last Get of the first pass and before BuildText reads any texture
    // coordinates. An atlas used by several labels is committed once per Build.
    for (GlyphAtlas* atlas : touched) atlas->Commit();

    for (const Piece& piece : pieces) {
        if (piece.item->kind == DrawItem::Kind::Text)
            BuildText(piece, batches, stats);
        else
            BuildImage(piece, batches);
        ++stats.items;
    }
}

UiBatch& UiBatchBuilder::BatchFor(std::vector<UiBatch>& batches, const SpriteAtlas* atlas, GlyphAtlas* glyphs,
                                  const std::shared_ptr<Texture>& texture, const std::string& material,
                                  const std::optional<RectInt>& clip) {
    const std::string name = material.empty() ? std::string(DefaultMaterial) : material;
    // Only the last batch is tried: joining an earlier one would draw this item beneath whatever
    // was added in between. The default material name is filled in first, so an empty name and
    // "UI/Default" match. As batches is appended to, a canvas can also continue the previous
    // canvas's last batch.
    if (!batches.empty() && batches.back().SameState(atlas, glyphs, texture.get(), name, clip)) return batches.back();
    UiBatch& batch = batches.emplace_back();
    batch.atlas = atlas;
    batch.glyphs = glyphs;
    batch.texture = texture;
    batch.material = name;
    batch.clip = clip;
    // The reference holds only until the next batch is added, which may move the vector's
    // contents.
    return batch;
}

void UiBatchBuilder::BuildImage(const Piece& piece, std::vector<UiBatch>& batches) {
    const DrawItem& item = *piece.item;
    const SpriteAtlas* atlas = nullptr;
    Vector2 uvMin{0, 0}, uvMax{1, 1}, spriteSize{0, 0};
    Vector4 border{0.0f};
    // An item's own texture wins over its sprite name. It leaves spriteSize and border at zero, so
    // such an image is never sliced, ignores preserveAspect and falls back from tiling to a single
    // quad. An unresolved sprite behaves the same way, with the full 0 to 1 coordinates.
    if (item.texture) {
        uvMin = item.uvMin;
        uvMax = item.uvMax;
    } else if (!item.sprite.empty()) {
        if (const auto resolved = _atlases.Resolve(item.sprite)) {
            atlas = resolved->atlas;
            uvMin = resolved->sprite->uvMin;
            uvMax = resolved->sprite->uvMax;
            spriteSize = resolved->sprite->Size();
            border = resolved->sprite->border;
        } else {
            WarnOnce("sprite " + item.sprite, "UI sprite \"" + item.sprite + "\" is in no atlas; it is drawn white");
        }
    }

    // The scratch geometry is shared by all images, so what the previous one left must go first.
    _scratch.Clear();
    Vector2 min{0, 0}, size = piece.size;
    const bool sliced = item.imageType == ImageType::Sliced && border != Vector4(0.0f);
    // Sliced and tiled images fill the whole rect by design of their shapes, so only the others
    // are shrunk; min then holds the offset that centres them.
    if (item.preserveAspect && !sliced && item.imageType != ImageType::Tiled)
        UiGeometry::FitAspect(piece.size, spriteSize, min, size);
    if (sliced)
        UiGeometry::Sliced(_scratch, size, border, spriteSize, uvMin, uvMax, item.fillCenter);
    else if (item.imageType == ImageType::Tiled)
        UiGeometry::Tiled(_scratch, size, spriteSize, uvMin, uvMax);
    else if (item.imageType == ImageType::Filled)
        UiGeometry::Filled(_scratch, size, uvMin, uvMax, item.fillMethod, item.fillOrigin, item.fillAmount);
    else
        UiGeometry::Simple(_scratch, size, uvMin, uvMax);
    // Returns before BatchFor, so an image with nothing to show, such as a fill amount of 0,
    // neither opens a batch nor splits the one its neighbours share.
    if (_scratch.indices.empty()) return;

    UiBatch& batch = BatchFor(batches, atlas, nullptr, item.texture, item.material, piece.clip);
    // Scratch indices count from 0, so they are shifted past the vertices already in the batch.
    const auto base = static_cast<std::uint32_t>(batch.positions.size());
    for (const auto& v : _scratch.vertices) {
        batch.positions.push_back(piece.World(min + v.position));
        batch.uvs.push_back(v.uv);
        batch.colors.push_back(item.color);
    }
    for (std::uint32_t index : _scratch.indices) batch.indices.push_back(base + index);
}

void UiBatchBuilder::BuildText(const Piece& piece, std::vector<UiBatch>& batches, UiDrawStats& stats) {
    const DrawItem& item = *piece.item;
    GlyphAtlas& atlas = *piece.glyphs;
    UiBatch* batch = nullptr;
    const float unitsPerPixel = 1.0f / piece.pixelsPerUnit;
    const auto gradientAt = [&](Vector2 local) {
        // Glyph corners can lie outside the rect; clamping gives them the nearest edge's colour
        // instead of extrapolating. An axis without length uses the left or bottom colours.
        const float u = piece.size.x > 0 ? std::clamp(local.x / piece.size.x, 0.0f, 1.0f) : 0.0f;
        const float v = piece.size.y > 0 ? std::clamp(local.y / piece.size.y, 0.0f, 1.0f) : 0.0f;
        const auto& c = item.gradientColors;  // top left, top right, bottom left, bottom right
        return Mix(Mix(c[2], c[3], u), Mix(c[0], c[1], u), v);
    };
    for (const PlacedGlyph& g : piece.text) {
        // The size must be computed exactly as in Build's first pass, so that this asks for the
        // glyphs rasterised there.
        const GlyphBitmap* bitmap =
            atlas.Get(g.codePoint, static_cast<int>(std::lround(g.size * piece.pixelsPerUnit)), g.bold, g.italic);
        if (!bitmap || bitmap->width == 0 || bitmap->height == 0 || g.color.a <= 0) continue;
        // The batch is opened at the first visible glyph, so text made only of spaces opens none.
        // The pointer stays good through the loop because no other batch is added meanwhile.
        if (!batch) batch = &BatchFor(batches, nullptr, &atlas, nullptr, item.material, piece.clip);
        // The bitmap's top is measured up from the baseline, so its lower edge is top - height:
        // with top 10, height 12 and 0.5 units per pixel the quad starts 1 unit below the
        // baseline.
        const Vector2 min =
            g.pen +
            Vector2(static_cast<float>(bitmap->left), static_cast<float>(bitmap->top - bitmap->height)) * unitsPerPixel;
        const Vector2 max =
            min + Vector2(static_cast<float>(bitmap->width), static_cast<float>(bitmap->height)) * unitsPerPixel;
        const Vector2 uvMin = atlas.UvMin(*bitmap), uvMax = atlas.UvMax(*bitmap);
        const auto base = static_cast<std::uint32_t>(batch->positions.size());
        const Vector2 corners[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
        const Vector2 uvs[4] = {{uvMin.x, uvMin.y}, {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}};
        for (int i = 0; i < 4; ++i) {
            batch->positions.push_back(piece.World(corners[i]));
            batch->uvs.push_back(uvs[i]);
            // The gradient tints the glyph's colour, which already carries the item's colour and
            // alpha from Layout. It is sampled per corner, so it runs across the whole rect and
            // not anew in each glyph.
            batch->colors.push_back(item.gradient ? Multiply(gradientAt(corners[i]), g.color) : g.color);
        }
        batch->indices.insert(batch->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        ++stats.glyphs;
    }
}

}  // namespace engine
