/*
 * Builds a sprite atlas in memory from a list of coloured blocks, so a test can draw sprites
 * without image files. The texture is as wide as the blocks together and as tall as the tallest,
 * and the entries record where the blocks lie, which lets a test work out texture coordinates by
 * hand.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/resources/texture.h"
#include "engine/ui/drawing/sprite_atlas.h"

// An atlas in memory: each sprite a solid block of its colour, side by side on one row.
struct TestSprite {
    std::string name{};
    int width = 16, height = 16;
    engine::Color color{1, 1, 1, 1};
    engine::Vector4 border{0.0f};
};

inline std::shared_ptr<engine::SpriteAtlas> MakeAtlas(const std::string& name, const std::vector<TestSprite>& sprites) {
    int width = 0, height = 1;
    for (const auto& s : sprites) {
        width += s.width;
        height = std::max(height, s.height);
    }
    // An empty list still gives a 1x1 texture, not one of zero size.
    auto texture = std::make_shared<engine::Texture2D>(std::max(width, 1), height);
    std::vector<engine::AtlasSprite> entries;
    int x = 0;
    for (const auto& s : sprites) {
        for (int py = 0; py < s.height; ++py)
            for (int px = 0; px < s.width; ++px) texture->SetPixel(x + px, py, s.color);
        engine::AtlasSprite entry;
        entry.name = s.name;
        entry.x = x;
        entry.width = s.width;
        entry.height = s.height;
        entry.border = s.border;
        entries.push_back(entry);
        x += s.width;
    }
    return std::make_shared<engine::SpriteAtlas>(name, texture, entries);
}
