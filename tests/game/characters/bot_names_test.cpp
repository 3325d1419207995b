/*
 * Loads the packaged name list through the asset store, checks its lines, then puts it in the
 * fixture's database and checks that created bots take their names from it.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/source_tree.h"
#include "engine/resources/asset_store.h"
#include "game/core/text.h"
#include "tests/game/characters/character_fixture.h"

namespace character_test {
namespace {

// The packaged "names" resource, read as start-up reads it, is what bot names are drawn from.
TEST(BotNamesTest, ThePackagedNamesAreDistinctNonEmptyLinesAndBotNamesComeFromThem) {
    CharacterContent content;
    engine::AssetStore assets(engine::SourceTree() / "content");
    NoRequests requests;
    References packaged(requests, [&](std::string_view path) {
        const auto text = assets.TryLoadText(path);
        // A missing resource becomes empty text, so the size check below reports it.
        return text ? *text : std::string();
    });
    packaged.Load({"http://127.0.0.1:9/content"});
    // The set drops repeats, so equal sizes prove that the names are distinct.
    const std::set<std::string> names(packaged.Names.begin(), packaged.Names.end());
    EXPECT_GE(names.size(), 30u);
    EXPECT_EQ(names.size(), packaged.Names.size());
    for (const auto& name : packaged.Names) {
        EXPECT_FALSE(name.empty());
        // Catches Windows line ends left on a name after splitting.
        EXPECT_EQ(name.find('\r'), std::string::npos) << name;
    }

    // Replaces the fixture's three names before the bots are made.
    content.Database().Names = packaged.Names;
    Characters characters(content.clock, References::Instance().GetNode("characters"), RawNode::Make());
    for (int i = 0; i < 20; ++i) {
        const auto bot = characters.CreateCharacter("bot", {0, 0, 0}, nullptr, 0, "", 0);
        EXPECT_TRUE(names.contains(bot->Name())) << bot->Name();
    }
}

}  // namespace
}  // namespace character_test
