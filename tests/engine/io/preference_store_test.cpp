/*
 * Checks that preferences reach the disk and come back with their kind. A second PreferenceStore
 * opened on the same file does the reading, so the values compared come from the file and not from
 * the first store's memory.
 */
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/io/preference_store.h"
#include "temp_folder.h"

namespace {

using engine::PreferenceStore;

TEST(PreferenceStore, ValuesSurviveARestart) {
    TempFolder temp;
    const auto file = temp.Path() / PreferenceStore::FileName;
    {
        PreferenceStore store(file);
        // A missing key gives the caller's default and is no error.
        EXPECT_EQ(store.GetInt("quality", 7), 7);
        store.SetInt("quality", 2);
        store.SetInt("patch_note", 1);
        store.SetFloat("volume", 0.25f);
        store.SetString("social_uid", "abc \"quoted\"");
        store.SetInt("temporary", 5);
        store.DeleteKey("temporary");
        // No explicit Save: every change is written.
    }
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("quality"), 2);
    EXPECT_EQ(reopened.GetInt("patch_note"), 1);
    EXPECT_FLOAT_EQ(reopened.GetFloat("volume"), 0.25f);
    EXPECT_EQ(reopened.GetString("social_uid"), "abc \"quoted\"");
    EXPECT_FALSE(reopened.HasKey("temporary"));
}

TEST(PreferenceStore, AKeyReadAsAnotherKindGivesTheDefault) {
    TempFolder temp;
    PreferenceStore store(temp.Path() / "p.json");
    store.SetFloat("f", 1.0f);
    store.SetString("s", "12");
    store.SetInt("i", 3);
    // Kinds are not converted: 1.0f is not read as 1, nor the text "12" as 12.
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_FLOAT_EQ(store.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("i", "none"), "none");
    // A whole float survives as a float, not an integer.
    PreferenceStore reopened(temp.Path() / "p.json");
    // The first store is still alive here, so the file must already hold its changes before any
    // destructor runs.
    EXPECT_FLOAT_EQ(reopened.GetFloat("f"), 1.0f);
    EXPECT_EQ(reopened.GetInt("f", -1), -1);
}

TEST(PreferenceStore, BrokenFileIsKeptAsideAndTheStoreStartsEmpty) {
    TempFolder temp;
    const auto file = temp.Path() / "p.json";
    // The text breaks off after a comma, so it cannot be parsed.
    engine::Files::WriteAllText(file, "{\"quality\": 2, ");
    std::vector<std::string> errors;
    auto previous = engine::Log::SetSink([&](engine::LogLevel, std::string_view line) { errors.emplace_back(line); });
    PreferenceStore store(file);
    // The sink holds errors by reference, so the previous one goes back as soon as the constructor
    // has logged.
    engine::Log::SetSink(previous);
    EXPECT_EQ(store.GetInt("quality", 0), 0);
    EXPECT_EQ(errors.size(), 1u);
    auto broken = file;
    // The suffix is added to the full name, giving p.json.broken.
    broken += ".broken";
    EXPECT_EQ(engine::Files::ReadAllText(broken), "{\"quality\": 2, ");
    store.SetInt("quality", 1);
    // The original path is usable again after the broken file was put aside.
    EXPECT_EQ(PreferenceStore(file).GetInt("quality"), 1);
}

}  // namespace
