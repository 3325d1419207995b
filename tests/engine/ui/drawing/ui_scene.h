#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_item.h"
#include "engine/ui/layout.h"

// The tests make their images and labels through these helpers and check the device in their own files.

struct ImageSpec {
    std::string sprite{};  // empty: no sprite
    engine::ImageType type = engine::ImageType::Simple;
    engine::FillMethod fillMethod = engine::FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillCenter = true;
    bool preserveAspect = false;
    engine::Color color{1, 1, 1, 1};
    std::string material{};
};

struct LabelSpec {
    std::string text{};
    float fontSize = 20.0f;
    engine::TextAnchor alignment = engine::TextAnchor::UpperLeft;
    engine::Color color{1, 1, 1, 1};
    bool wordWrap = false;
    bool richText = true;
};

// One overlay canvas of the given screen size at scale 1 in a world of its own.
class UiScene {
public:
    explicit UiScene(engine::Vector2Int screen = {320, 240});

    // A node under parent (the canvas by default) centred on the given screen pixel.
    engine::GameObject& Node(const std::string& name, engine::Vector2 center, engine::Vector2 size,
                             engine::GameObject* parent = nullptr);
    engine::GameObject& AddImage(const std::string& name, engine::Vector2 center, engine::Vector2 size,
                                 const ImageSpec& spec = {}, engine::GameObject* parent = nullptr);
    engine::GameObject& AddLabel(const std::string& name, engine::Vector2 center, engine::Vector2 size,
                                 const LabelSpec& spec, engine::GameObject* parent = nullptr);

    engine::World world;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};
