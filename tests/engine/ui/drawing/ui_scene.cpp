/*
 * Builds the scenes the UI tests draw or tap. The constructor makes a world with one canvas; Node
 * adds an object at a screen position, and AddImage and AddLabel call it before adding their
 * component and copying the spec's settings into it. A parent therefore has to stand in its final
 * place before its children are added.
 */
#include "ui_scene.h"

#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

UiScene::UiScene(engine::Vector2Int screen) {
    canvasObject = &world.CreateGameObject("Canvas");
    canvas = &canvasObject->AddComponent<engine::Canvas>();
    canvas->SetScreenSize(screen);
}

engine::GameObject& UiScene::Node(const std::string& name, engine::Vector2 center, engine::Vector2 size,
                                  engine::GameObject* parent) {
    engine::GameObject& p = parent ? *parent : *canvasObject;
    engine::GameObject& object = world.CreateGameObject(name, &p.GetTransform());
    auto& rect = engine::RectTransform::Of(object);
    rect.SetSizeDelta(size);
    // The centre is given in screen space, whatever the parent, so it is converted into the
    // parent's local space. A child asked for at (160, 120) under a parent at (160, 120) gets the
    // local position (0, 0).
    object.GetTransform().SetLocalPosition(p.GetTransform().InverseTransformPoint(engine::Vector3(center, 0.0f)));
    return object;
}

engine::GameObject& UiScene::AddImage(const std::string& name, engine::Vector2 center, engine::Vector2 size,
                                      const ImageSpec& spec, engine::GameObject* parent) {
    engine::GameObject& object = Node(name, center, size, parent);
    auto& image = object.AddComponent<engine::Image>();
    if (!spec.sprite.empty()) {
        // The sprite carries just a name, which the renderer resolves through its atlases when it
        // draws.
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = spec.sprite;
        image.SetSprite(sprite);
    }
    image.SetType(spec.type);
    image.SetFillMethod(spec.fillMethod);
    image.SetFillOrigin(spec.fillOrigin);
    image.SetFillAmount(spec.fillAmount);
    image.SetFillCenter(spec.fillCenter);
    image.SetPreserveAspect(spec.preserveAspect);
    image.SetColor(spec.color);
    image.SetMaterial(spec.material);
    return object;
}

engine::GameObject& UiScene::AddLabel(const std::string& name, engine::Vector2 center, engine::Vector2 size,
                                      const LabelSpec& spec, engine::GameObject* parent) {
    engine::GameObject& object = Node(name, center, size, parent);
    auto& label = object.AddComponent<engine::Label>();
    label.SetText(spec.text);
    label.SetFontSize(spec.fontSize);
    label.SetAlignment(spec.alignment);
    label.SetColor(spec.color);
    label.SetWordWrap(spec.wordWrap);
    label.SetRichText(spec.richText);
    return object;
}
