/*
 * Times whole UI frames of a made-up lobby, first on a recording device and then in a real window.
 * Lobby builds the screen once, with Image and Text both going through Node for the object, its
 * size and its place. Each benchmark then draws one frame untimed before its loop, and the loop
 * redraws the unchanged screen.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/source_tree.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/drawing/sprite_atlas.h"
#include "engine/ui/drawing/ui_frame.h"
#include "engine/ui/drawing/ui_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace {

// A lobby-like screen of 1280x720 on the bundled UI atlas: a background, a top bar with counters, a
// grid of cards with icons, names and progress bars, and the arena button: 43 images and labels.
struct Lobby {
    engine::World world;
    engine::SpriteAtlasRegistry atlases;
    // Owned by the world. Node falls back on it as the parent, so it is set before the first
    // element is made.
    engine::GameObject* canvasObject = nullptr;

    Lobby() {
        // Comes before the first Image, which asks the atlases for its sprite.
        atlases.Add(engine::SpriteAtlas::LoadFolder(engine::SourceTree() / "content/atlases", "UI"));
        canvasObject = &world.CreateGameObject("Canvas");
        canvasObject->AddComponent<engine::Canvas>().SetScreenSize({1280, 720});
        Image("Background", {640, 360}, {1280, 720}, "UI/lobby_background");
        // Places are centres in screen units with y growing upwards: at 690 and 60 high, the bar
        // spans 660 to 720, the top edge.
        engine::GameObject& bar = Image("TopBar", {640, 690}, {1280, 60}, "UI/button_plain", engine::ImageType::Sliced);
        const char* icons[] = {"UI/icon_coins", "UI/icon_energy", "UI/icon_battle_points"};
        for (int i = 0; i < 3; ++i) {
            // The icons stand at x = 200, 460 and 720, each with its count centred 80 further
            // right: 1250, 2500 and 3750.
            const float x = 200.0f + 260.0f * static_cast<float>(i);
            Image("Icon", {x, 690}, {40, 40}, icons[i], engine::ImageType::Simple, &bar);
            Text("Count", {x + 80, 690}, {110, 40}, std::to_string(1250 * (i + 1)), 26, &bar);
        }
        Image("Rank", {60, 690}, {56, 56}, "UI/rank_r3", engine::ImageType::Simple, &bar);
        Image("Settings", {1230, 690}, {52, 52}, "UI/icon_settings", engine::ImageType::Simple, &bar);
        engine::GameObject& list = Node("Cards", {500, 380}, {900, 440});
        // The group sits on the parent of the cards, not on each card.
        list.AddComponent<engine::CanvasGroup>().SetAlpha(0.9f);
        for (int i = 0; i < 6; ++i) {
            // Three columns and two rows, filled row by row: card 4 is in column 1 of row 1, at
            // (220 + 280, 500 - 230) = (500, 270).
            const engine::Vector2 at{220.0f + 280.0f * static_cast<float>(i % 3),
                                     500.0f - 230.0f * static_cast<float>(i / 3)};
            engine::GameObject& card =
                Image("Card", at, {250, 200}, "UI/button_plain", engine::ImageType::Sliced, &list);
            // The portraits run from rank_r1 to rank_r5, and the sixth card starts again at
            // rank_r1.
            Image("Portrait", at + engine::Vector2(0, 30), {90, 90}, "UI/rank_r" + std::to_string(i % 5 + 1),
                  engine::ImageType::Simple, &card);
            Text("Name", at - engine::Vector2(0, 40), {220, 30}, "<b>Arena</b> " + std::to_string(i + 1), 22, &card);
            Image("ProgressBack", at - engine::Vector2(0, 75), {200, 14}, "UI/progress_back", engine::ImageType::Simple,
                  &card);
            auto& fill = Image("ProgressFill", at - engine::Vector2(0, 75), {200, 14}, "UI/progress_fill",
                               engine::ImageType::Filled, &card);
            // The bars fill in steps from 0.15 on the first card to 0.9 on the sixth, so no two
            // are alike.
            fill.GetComponent<engine::Image>()->SetFillAmount(0.15f * static_cast<float>(i + 1));
        }
        engine::GameObject& button =
            Image("ArenaButton", {1080, 90}, {320, 112}, "UI/button_arena", engine::ImageType::Sliced);
        Text("ArenaLabel", {1080, 90}, {300, 90}, "TO BATTLE", 40, &button);
    }

    // Takes the centre in canvas coordinates whatever the parent, so nested elements can be laid
    // out without adding up offsets. A null parent means the canvas.
    engine::GameObject& Node(const std::string& name, engine::Vector2 center, engine::Vector2 size,
                             engine::GameObject* parent = nullptr) {
        engine::GameObject& p = parent ? *parent : *canvasObject;
        engine::GameObject& object = world.CreateGameObject(name, &p.GetTransform());
        engine::RectTransform::Of(object).SetSizeDelta(size);
        // Turns the centre into the parent's own space, which needs the parent to be in place
        // already. An icon at (200, 690) under the bar at (640, 690) gets the local position
        // (-440, 0) when nothing is scaled.
        object.GetTransform().SetLocalPosition(p.GetTransform().InverseTransformPoint(engine::Vector3(center, 0.0f)));
        return object;
    }
    // Returns the object and not the image component, so that the caller can pass it on as a
    // parent.
    engine::GameObject& Image(const std::string& name, engine::Vector2 center, engine::Vector2 size,
                              const std::string& sprite, engine::ImageType type = engine::ImageType::Simple,
                              engine::GameObject* parent = nullptr) {
        engine::GameObject& object = Node(name, center, size, parent);
        // The qualified name is needed: inside Lobby, plain Image is this method.
        auto& image = object.AddComponent<engine::Image>();
        image.SetSprite(atlases.MakeSprite(sprite));
        image.SetType(type);
        return object;
    }
    void Text(const std::string& name, engine::Vector2 center, engine::Vector2 size, const std::string& text,
              float fontSize, engine::GameObject* parent) {
        auto& label = Node(name, center, size, parent).AddComponent<engine::Label>();
        label.SetText(text);
        label.SetFontSize(fontSize);
        label.SetAlignment(engine::TextAnchor::MiddleCenter);
    }
};

// One whole UI frame of the lobby on the recording device, glyphs already rasterised.
void BM_LobbyUiDrawNullDevice(benchmark::State& state) {
    Lobby lobby;
    // Declared after the lobby whose atlases it is given, and so destroyed before it.
    engine::UiRenderer renderer(lobby.atlases);
    const auto device = engine::MakeRecordingDevice({1280, 720});
    // This untimed frame gets the glyphs rasterised, which would otherwise weigh on the first
    // iteration.
    engine::DrawUiFrame(*device, renderer, lobby.world);
    for (auto _ : state) benchmark::DoNotOptimize(engine::DrawUiFrame(*device, renderer, lobby.world));
    // The figures are those of the last frame alone, not totals over the loop.
    state.counters["draws"] = renderer.LastStats().draws;
    state.counters["items"] = renderer.LastStats().items;
    state.counters["vertices"] = static_cast<double>(renderer.LastStats().vertices);
}
BENCHMARK(BM_LobbyUiDrawNullDevice)->Unit(benchmark::kMicrosecond);

// Frames of the lobby in an OpenGL window (Xvfb and Mesa's software renderer in CI), swaps included.
void BM_LobbyFramesInAWindow(benchmark::State& state) {
    // The device comes first, so that without a display the benchmark ends before it builds the
    // lobby.
    const auto device = engine::MakeWindowDevice({1280, 720});
    if (!device) {
        state.SkipWithError("no display");
        return;
    }
    Lobby lobby;
    engine::UiRenderer renderer(lobby.atlases);
    engine::DrawUiFrame(*device, renderer, lobby.world);
    for (auto _ : state) benchmark::DoNotOptimize(engine::DrawUiFrame(*device, renderer, lobby.world));
    // A rate is divided by the elapsed time, which UseRealTime makes wall time: 120 frames in 2
    // seconds give 60.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LobbyFramesInAWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
