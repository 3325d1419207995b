#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "engine/io/files.h"
#include "engine/json/json.h"
#include "engine/render/png/image.h"
#include "engine/resources/asset_store.h"

namespace app_testing {

// The repository's content folder, copied (the content refuses links out of its folder), with the
// arena's match ending at its fifth opponent death and eight bots starting far from the player:
// the cull's first pass decides it.
inline std::filesystem::path ShortMatchContent(const std::filesystem::path& folder) {
    const auto real = engine::AssetStore::DefaultRoot();
    const auto content = folder / "content";
    std::filesystem::copy(real, content, std::filesystem::copy_options::recursive);
    auto document = engine::Json::ParseNode(engine::Files::ReadAllText(real / "content.json"));
    document->At("vorx").AsNode()->At("vorx_0").AsNode()->Set("enemy_count", std::int64_t{5});
    document->At("locations").AsNode()->At("vorx_0").AsNode()->At("avatars").AsNode()->Set(
        "bot_scavenger", engine::Json::Parse(R"([{"type": "common", "amount": {"type": "single", "amount": 6}}])"));
    engine::Files::WriteAllText(content / "content.json", engine::Json::Write(document));
    return content;
}

using Rgb = std::array<int, 3>;

// Pixel (x, y), y from the top row.
inline Rgb ColourAt(const engine::RasterImage& image, int x, int y) {
    const auto pixel = image.PixelAt(x, y);
    return {int(pixel >> 24), int((pixel >> 16) & 0xff), int((pixel >> 8) & 0xff)};
}

// The result dialog's panel: dark and nearly grey, unlike the navy sky and the green ground around it.
inline bool DialogPanel(Rgb c) { return c[0] < 70 && c[1] < 70 && c[2] < 70 && c[2] - c[0] < 25; }

}  // namespace app_testing
