/*
 * Runs translation end to end: language files are loaded from a temporary folder, terms are looked
 * up and their placeholders filled, and a language change is passed on to subscribers. Bindings
 * and text components listen to that change event, so the tests switch language and then look at
 * the text delivered, and at whether handlers remain once a listener is gone or has moved to
 * another service.
 */
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/base/source_tree.h"
#include "engine/io/files.h"
#include "engine/localization/localization.h"
#include "engine/localization/term_binding.h"
#include "engine/scene/world.h"
#include "../io/temp_folder.h"

namespace {

using engine::Localization;

// Loads a fresh folder of language files for each test and collects log lines in place of the
// earlier sink. Russian lacks one term that English has, which gives the fallback something to do;
// one file is cut off mid-JSON and one is not JSON at all.
struct LocalizationFixture : ::testing::Test {
    TempFolder temp;
    Localization localization;
    engine::Log::Sink previous =
        engine::Log::SetSink([this](engine::LogLevel, std::string_view l) { log.emplace_back(l); });
    std::vector<std::string> log;

    LocalizationFixture() {
        engine::Files::WriteAllText(temp.Path() / "English.json",
                                    R"({"hello":"Hello, {0}!","only_english":"Plain","time":"{0}h {1}m"})");
        engine::Files::WriteAllText(temp.Path() / "Russian.json", R"({"hello":"Привет, {0}!","time":"{0} ч {1} мин"})");
        engine::Files::WriteAllText(temp.Path() / "Broken.json", R"({"hello": )");
        engine::Files::WriteAllText(temp.Path() / "notes.txt", "ignored");
        localization.LoadFolder(temp.Path());
    }
    // The sink writes into this fixture's log, so it has to be replaced before the members are
    // destroyed; a destructor's body runs ahead of that.
    ~LocalizationFixture() override { engine::Log::SetSink(previous); }
};

TEST_F(LocalizationFixture, TranslatesIntoTheCurrentLanguageWithFallbacks) {
    EXPECT_EQ(localization.Languages(), (std::vector<std::string>{"English", "Russian"}));
    // One line for the whole load: the unreadable JSON is reported and does not stop the other
    // languages from loading, while the text file is passed over silently.
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(localization.CurrentLanguage(), "English");
    EXPECT_EQ(localization.Translate("hello", {"Ann"}), "Hello, Ann!");
    localization.SetCurrentLanguage("Russian");
    EXPECT_EQ(localization.Translate("time", {"2", "30"}), "2 ч 30 мин");
    EXPECT_EQ(localization.Translate("only_english"), "Plain");
    EXPECT_EQ(localization.Translate("unknown_term"), "unknown_term");
    // The current language is Russian here, so a term counts as present even when only the
    // fallback has it.
    EXPECT_TRUE(localization.HasTerm("only_english"));
    EXPECT_FALSE(localization.HasTerm("unknown_term"));
}

TEST(LocalizationFormat, Placeholders) {
    const std::vector<std::string> args = {"a", "b", "c", "d"};
    // An index past the arguments, a name instead of a number and an unclosed brace are all left
    // as written. Doubled braces stand for literal ones, so {{0}} gives {0} and not {a}.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{0}{1}{2}{3}", "abcd"}, {"{3} {0}", "d a"}, {"{4}", "{4}"}, {"{{0}}", "{0}"},
        {"{x}", "{x}"},           {"{", "{"},         {"}{0", "}{0"}, {"no args", "no args"},
    };
    for (const auto& [pattern, expected] : cases) EXPECT_EQ(Localization::Format(pattern, args), expected) << pattern;
    EXPECT_EQ(Localization::Format("{0} and {1}", {"x"}), "x and {1}");
}

TEST_F(LocalizationFixture, LanguageChangeEventAndBindings) {
    std::vector<std::string> changes;
    auto connection = localization.LanguageChanged.Subscribe([&](const std::string& l) { changes.push_back(l); });
    std::string label;
    engine::TermBinding binding(localization, [&label](const std::string& text) { label = text; });
    binding.SetTerm("hello", {"Bob"});
    EXPECT_EQ(label, "");
    // Setting the term beforehand delivers nothing; binding is what sends the first text.
    binding.Bind();
    EXPECT_EQ(label, "Hello, Bob!");
    localization.SetCurrentLanguage("Russian");
    EXPECT_EQ(label, "Привет, Bob!");
    // Choosing the language already in use raises no event, which is why changes ends with two
    // entries and not three.
    localization.SetCurrentLanguage("Russian");
    binding.Unbind();
    localization.SetCurrentLanguage("English");
    EXPECT_EQ(label, "Привет, Bob!");
    EXPECT_EQ(changes, (std::vector<std::string>{"Russian", "English"}));
    connection.Disconnect();
}

TEST_F(LocalizationFixture, ComponentBindingFollowsItsEnabledState) {
    engine::World world;
    auto& object = world.CreateGameObject("label");
    auto& text = object.AddComponent<engine::LocalizedText>(localization);
    text.SetTerm("time", {"1", "5"});
    EXPECT_EQ(text.Text(), "1h 5m");
    localization.SetCurrentLanguage("Russian");
    EXPECT_EQ(text.Text(), "1 ч 5 мин");
    // While inactive the component misses the switch to English and keeps its Russian text;
    // activating it translates again with the same term and arguments.
    object.SetActive(false);
    localization.SetCurrentLanguage("English");
    EXPECT_EQ(text.Text(), "1 ч 5 мин");
    object.SetActive(true);
    EXPECT_EQ(text.Text(), "1h 5m");
    world.Destroy(object);
    world.RunDestroyQueue();
    EXPECT_FALSE(localization.LanguageChanged.HasHandlers());
}

TEST_F(LocalizationFixture, AComponentBindingMovedToAnotherServiceFollowsOnlyThatOne) {
    engine::World world;
    Localization other;
    other.AddTerms("English", {{"time", "{0}:{1}"}});
    other.SetCurrentLanguage("English");
    auto& text = world.CreateGameObject("label").AddComponent<engine::LocalizedText>(localization);
    text.SetTerm("time", {"1", "5"});
    // The two services format this term differently, so 1:5 can only come from the new one, where
    // the old would give 1h 5m. The move must also drop the old subscription.
    text.SetLocalization(other);
    EXPECT_EQ(text.Text(), "1:5");
    EXPECT_FALSE(localization.LanguageChanged.HasHandlers());
    EXPECT_TRUE(other.LanguageChanged.HasHandlers());
}

TEST(LocalizationContent, RepositoryEnglishTermsLoad) {
    Localization localization;
    localization.LoadFolder(engine::SourceTree() / "content" / "localization");
    EXPECT_TRUE(localization.HasTerm("permission_dialog_title"));
}

}  // namespace
