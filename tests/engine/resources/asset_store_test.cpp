/*
 * Checks that the asset store finds text by a path without extension, shares what it has loaded,
 * refuses paths that leave its root and drops what nobody holds. The fixture builds a small
 * content folder on disk for each test and puts one more file beside it, out of the store's
 * bounds.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/base/source_tree.h"
#include "engine/io/files.h"
#include "engine/io/io_errors.h"
#include "engine/resources/asset_store.h"
#include "engine/scene/world.h"
#include "../io/temp_folder.h"
#include "../scene/world_driver.h"

namespace {

using engine::AssetStore;
using engine::Files;

struct AssetFixture : ::testing::Test {
    TempFolder temp;
    std::filesystem::path root = temp.Path() / "content";
    // Members are built in this order: the root needs the temp folder and the store needs the
    // root. The folder itself is made only in the constructor body, after the store.
    AssetStore store{root};

    AssetFixture() {
        std::filesystem::create_directories(root / "Other");
        Files::WriteAllText(root / "Other" / "tips.json", R"({"tips":[{"caption":"c","text":"t"}]})");
        Files::WriteAllText(root / "names.txt", "Ann\nBob\n");
        Files::WriteAllText(temp.Path() / "secret.txt", "outside");
    }
};

TEST_F(AssetFixture, TextResourcesByPathWithoutExtension) {
    EXPECT_EQ(*store.LoadText("Other/tips"), R"({"tips":[{"caption":"c","text":"t"}]})");
    EXPECT_EQ(*store.LoadText("names"), "Ann\nBob\n");
    EXPECT_EQ(store.TryLoadText("Other/none"), nullptr);
    EXPECT_THROW(store.LoadText("Other/none"), engine::KeyNotFoundError);
    // Loaded once and shared.
    EXPECT_EQ(store.LoadText("names").get(), store.LoadText("names").get());
}

TEST_F(AssetFixture, PathsLeavingTheStoreAreRefused) {
    // The link reaches secret.txt without any "..", so a check of the path's text alone would miss
    // it.
    std::filesystem::create_symlink(temp.Path(), root / "link");
    for (const char* bad : {"../secret", "/etc/passwd", "Other/../../secret", "link/secret", ""})
        EXPECT_THROW(store.TryLoadText(bad), engine::PathEscapeError) << bad;
}

TEST_F(AssetFixture, UnusedAssetsAreReleasedWithinAFrame) {
    engine::World world;
    WorldDriver driver(world);
    auto held = store.LoadText("names");
    // The result is dropped at once, which leaves the cache as its only holder.
    store.LoadText("Other/tips");
    EXPECT_EQ(store.CachedCount(), 2u);
    auto release = store.UnloadUnusedAssets(world);
    EXPECT_FALSE(release->IsDone());
    driver.Frame();
    EXPECT_TRUE(release->IsDone());
    EXPECT_EQ(store.CachedCount(), 1u);
    EXPECT_EQ(store.LoadText("names").get(), held.get());
}

TEST(AssetStoreDefaults, DefaultRootIsTheRepositoryContent) {
    if (std::getenv("VORX_CONTENT_DIR")) GTEST_SKIP() << "VORX_CONTENT_DIR overrides the default";
    EXPECT_EQ(AssetStore::DefaultRoot(), engine::SourceTree() / "content");
}

}  // namespace
