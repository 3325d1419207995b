/*
 * Writes small PNG images and JSON sidecars into a temporary folder, loads them as sprite atlases
 * and checks the sprites found by name. An atlas comes from a sidecar beside its image, from a
 * folder of loose PNGs packed into one texture, or from memory. A registry gathers atlases and
 * resolves a sprite name to its atlas and sprite, so names must be unique across it. Malformed
 * data, absent files and duplicate names each have their own exception type.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/errors.h"
#include "engine/render/png/image.h"
#include "test_atlas.h"
#include "tests/support/temp_path.h"

using namespace engine;

namespace {

// Gives each test a folder named after it, so that tests do not see each other's files.
class SpriteAtlasFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder = test_support::ProcessTempPath("atlas_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left, which LoadDirectory would otherwise pick
        // up and count.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        RasterImage image(64, 32);
        // Four bytes make a pixel. The left half gets channel 0, red, and the right half channel
        // 2, blue: the pixel at x 40, y 1 sets byte (64 + 40) * 4 + 2 = 418.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) image.pixels[(y * 64 + x) * 4 + (x < 32 ? 0 : 2)] = 255;
        image.WritePng(folder / "lobby.png");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // a test loads it.
    void Write(const std::string& file, const std::string& text) { std::ofstream(folder / file) << text; }

    std::filesystem::path folder;
};

}  // namespace

TEST_F(SpriteAtlasFiles, LoadsSpritesWithTextureCoordinatesFromTheBottomLeft) {
    // No texture is named here, so the loader takes the PNG with the sidecar's own name.
    Write("lobby.json", R"({"sprites": {"red": {"x": 0, "y": 0, "width": 32, "height": 16},
                                        "blue": {"x": 32, "y": 16, "width": 32, "height": 16,
                                                 "border": [4, 2, 6, 8]}}})");
    const auto atlas = SpriteAtlas::Load(folder / "lobby.json");
    EXPECT_EQ(atlas->Name(), "lobby");
    ASSERT_EQ(atlas->Texture()->Width(), 64);
    const AtlasSprite* red = atlas->Find("red");
    const AtlasSprite* blue = atlas->Find("blue");
    ASSERT_TRUE(red && blue);
    // "red" is the top-left quarter: the upper half of the texture in bottom-up coordinates.
    EXPECT_FLOAT_EQ(red->uvMin.x, 0.0f);
    // The sidecar counts y down from the top, texture coordinates count up from the bottom. For
    // "red" the lower edge is 1 - (0 + 16) / 32 = 0.5 and the upper 1 - 0 / 32 = 1; for "blue" the
    // lower edge is 1 - (16 + 16) / 32 = 0.
    EXPECT_FLOAT_EQ(red->uvMin.y, 0.5f);
    EXPECT_FLOAT_EQ(red->uvMax.x, 0.5f);
    EXPECT_FLOAT_EQ(red->uvMax.y, 1.0f);
    EXPECT_FLOAT_EQ(blue->uvMin.y, 0.0f);
    EXPECT_EQ(blue->border, Vector4(4, 2, 6, 8));
    EXPECT_FALSE(red->HasBorder());
    // An unknown name gives null here and does not throw.
    EXPECT_EQ(atlas->Find("green"), nullptr);
}

TEST_F(SpriteAtlasFiles, RejectsMalformedSidecarsNamingTheSprite) {
    // Each case breaks one rule and names a part of the message it must cause. The first sprite
    // ends at 40 + 32 = 72 in a texture 64 wide; in the second, borders of 5 + 5 = 10 do not fit
    // into a width of 8. A texture must be a plain file name, so both a parent step and an
    // absolute path are refused.
    const struct {
        const char* json;
        const char* mentions;
    } cases[] = {
        {R"({"sprites": {"a": {"x": 40, "y": 0, "width": 32, "height": 16}}})", "\"a\" lies outside"},
        {R"({"sprites": {"a": {"x": 0, "y": 0, "width": 8, "height": 8, "border": [5, 0, 5, 0]}}})", "borders"},
        {R"({"sprites": {"a": {"x": 0, "y": 0, "width": 8, "height": 8, "border": [1, 1]}}})", "four numbers"},
        {R"({"sprites": {"a": {"x": 0, "width": 8, "height": 8}}})", "\"y\""},
        {R"({"sprites": {"a": {"x": -1, "y": 0, "width": 8, "height": 8}}})", "bad \"x\""},
        {R"({"sprites": []})", "\"sprites\" must be an object"},
        {R"({"texture": "../lobby.png", "sprites": {}})", "beside the atlas"},
        {R"({"texture": "/etc/lobby.png", "sprites": {}})", "beside the atlas"},
        {R"([1, 2])", "not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Write("lobby.json", c.json);
        try {
            SpriteAtlas::Load(folder / "lobby.json");
            ADD_FAILURE() << "no error";
        } catch (const FormatError& error) {
            EXPECT_NE(std::string(error.what()).find(c.mentions), std::string::npos) << error.what();
            // The message must name the atlas as well, since a folder can hold many.
            EXPECT_NE(std::string(error.what()).find("\"lobby\""), std::string::npos) << error.what();
        }
    }
    // An absent sidecar, like an absent image below, is reported as a missing key and not as a
    // format error.
    EXPECT_THROW(SpriteAtlas::Load(folder / "absent.json"), KeyNotFoundError);
    Write("other.json", R"({"texture": "missing.png", "sprites": {}})");
    EXPECT_THROW(SpriteAtlas::Load(folder / "other.json"), KeyNotFoundError);
}

TEST_F(SpriteAtlasFiles, RegistryLoadsAFolderAndResolvesSpritesByName) {
    Write("lobby.json", R"({"sprites": {"button": {"x": 0, "y": 0, "width": 32, "height": 20}}})");
    // Two sidecars may share one image; this one names it because its own name would lead to
    // another file.
    Write("icons.json", R"({"texture": "lobby.png", "sprites": {"coin": {"x": 32, "y": 0, "width": 8, "height": 8}}})");
    SpriteAtlasRegistry registry;
    // The count is of atlases, one for each sidecar; the PNG beside them adds nothing.
    EXPECT_EQ(registry.LoadDirectory(folder), 2);
    const auto coin = registry.Resolve("coin");
    ASSERT_TRUE(coin.has_value());
    EXPECT_EQ(coin->atlas->Name(), "icons");
    EXPECT_EQ(coin->sprite->width, 8);
    EXPECT_FALSE(registry.Resolve("nothing").has_value());
    // Resolve answers an unknown name with an empty optional, while MakeSprite throws.
    EXPECT_THROW(registry.MakeSprite("nothing"), KeyNotFoundError);

    // Removing an atlas takes its sprite names out of the registry and leaves those of the others.
    EXPECT_TRUE(registry.Remove("icons"));
    EXPECT_FALSE(registry.Resolve("coin").has_value());
    EXPECT_TRUE(registry.Resolve("button").has_value());
}

TEST(SpriteAtlasRegistry, ADuplicateSpriteOrAtlasAddsNothing) {
    SpriteAtlasRegistry registry;
    registry.Add(MakeAtlas("a", {{.name = "one"}, {.name = "two"}}));
    // "three" is new and stands before the clashing "two", so an Add that entered sprites until it
    // met the clash would leave it behind.
    EXPECT_THROW(registry.Add(MakeAtlas("b", {{.name = "three"}, {.name = "two"}})), DuplicateKeyError);
    EXPECT_FALSE(registry.Resolve("three").has_value());
    EXPECT_EQ(registry.Resolve("two")->atlas->Name(), "a");
    // Here the sprite is new and the atlas name alone clashes, which is enough to refuse it.
    EXPECT_THROW(registry.Add(MakeAtlas("a", {{.name = "four"}})), DuplicateKeyError);
    EXPECT_EQ(registry.AtlasCount(), 1u);
}

TEST_F(SpriteAtlasFiles, AFolderOfPngsPacksIntoOneTextureWithOptionalBorders) {
    const auto ui = folder / "UI";
    std::filesystem::create_directories(ui);
    // The red value differs for each image, so a pixel of the packed texture shows which image it
    // came from.
    const struct {
        const char* name;
        int width, height;
        std::uint8_t red;
    } pngs[] = {{"button_plain", 40, 20, 10}, {"icon_coins", 12, 12, 20}, {"_Pixel", 1, 1, 30}};
    for (const auto& p : pngs) {
        RasterImage image(p.width, p.height);
        for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
            image.pixels[i] = p.red;
            // Alpha is set to opaque; green and blue stay as the image was created.
            image.pixels[i + 3] = 255;
        }
        image.WritePng(ui / (std::string(p.name) + ".png"));
    }
    // Borders are given for one image, and the others load without. The text file written next
    // must be passed over, which leaves three sprites.
    std::ofstream(ui / "borders.json") << R"({"button_plain": [8, 6, 8, 6]})";
    std::ofstream(ui / "notes.txt") << "not a sprite";

    const auto atlas = SpriteAtlas::LoadFolder(folder, "UI");
    EXPECT_EQ(atlas->Sprites().size(), 3u);
    const auto& texture = atlas->Texture()->GetImage();
    // PixelAt holds red in its top byte, so shifting by 24 leaves just that. The loops go one
    // pixel past each side, so the 1x1 image is checked as a 3x3 block of 30. Without such a
    // copied edge, filtered sampling at a sprite's border would mix in its neighbour.
    for (const auto& p : pngs) {
        SCOPED_TRACE(p.name);
        // Packed sprites are named by the folder, a slash and the file name without its extension.
        const AtlasSprite* sprite = atlas->Find(std::string("UI/") + p.name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->width, p.width);
        EXPECT_EQ(sprite->height, p.height);
        // Its pixels, and the copied edge just outside them, are its own.
        for (int y = sprite->y - 1; y <= sprite->y + sprite->height; ++y)
            for (int x = sprite->x - 1; x <= sprite->x + sprite->width; ++x)
                ASSERT_EQ(texture.PixelAt(x, y) >> 24, p.red) << x << "," << y;
    }
    EXPECT_EQ(atlas->Find("UI/button_plain")->border, Vector4(8, 6, 8, 6));
    EXPECT_FALSE(atlas->Find("UI/icon_coins")->HasBorder());

    std::ofstream(ui / "broken.png") << "not a png";
    // One unreadable PNG fails the whole folder, although the other three loaded before.
    EXPECT_THROW(SpriteAtlas::LoadFolder(folder, "UI"), FormatError);
    EXPECT_THROW(SpriteAtlas::LoadFolder(folder, "Store"), KeyNotFoundError);
}
