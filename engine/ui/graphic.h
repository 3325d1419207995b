#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/ui/draw_item.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;

// A named picture with its size in pixels, as the asset store describes it.
struct Sprite {
    std::string name;
    Vector2 size{0.0f};
};

// Anything a canvas draws; the event system hits only graphics that are raycast targets.
class Graphic : public Component {
public:
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }
    // The alpha of the element's renderer, multiplied in after the colour.
    float RendererAlpha() const { return _rendererAlpha; }
    void SetRendererAlpha(float alpha) { _rendererAlpha = alpha; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }
    const std::string& Material() const { return _material; }
    void SetMaterial(std::string material) { _material = std::move(material); }

    RectTransform& Rect() const { return RectTransform::Of(GetGameObject()); }
    // The nearest canvas at or above this node; null outside any canvas.
    Canvas* GetCanvas() const;

    // Whether the screen point lies on this graphic (its rect, for most graphics).
    virtual bool Raycast(Vector2 screenPoint, const UiCamera* camera) const;
    // Appends what it draws, its colour multiplied by the inherited alpha.
    virtual void Populate(std::vector<DrawItem>& items, float inheritedAlpha) const = 0;

protected:
    DrawItem BaseItem(DrawItem::Kind kind, float inheritedAlpha) const;

private:
    Color _color{1, 1, 1, 1};
    float _rendererAlpha = 1.0f;
    bool _raycastTarget = true;
    std::string _material;
};

class Image : public Graphic {
public:
    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { _sprite = std::move(sprite); }
    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    float FillAmount() const { return _fillAmount; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);
    bool FillCenter() const { return _fillCenter; }
    void SetFillCenter(bool value) { _fillCenter = value; }
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value) { _preserveAspect = value; }
    // Sizes the rect to the sprite's pixel size; nothing without a sprite.
    void SetNativeSize();

    void Populate(std::vector<DrawItem>& items, float inheritedAlpha) const override;

private:
    std::shared_ptr<const Sprite> _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    float _fillAmount = 1.0f;
    bool _fillCenter = true;
    bool _preserveAspect = false;
};

// Shows a texture the atlases do not hold, such as a camera's render target, over its whole rect;
// the UV rect picks the part of the texture shown (x, y from its bottom left). Plain white without one.
class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }
    const struct Rect& UvRect() const { return _uvRect; }
    void SetUvRect(const struct Rect& rect) { _uvRect = rect; }

    void Populate(std::vector<DrawItem>& items, float inheritedAlpha) const override;

private:
    std::shared_ptr<Texture> _texture;
    struct Rect _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

// Catches pointer events over its rect and draws nothing.
class HitArea : public Graphic {
public:
    void Populate(std::vector<DrawItem>&, float) const override {}
};

}  // namespace engine
