/*
 * Drives a References through its whole life: asking for the content at a list of addresses, going
 * on to the next after a bad answer, building the tables, reporting faults and serving raw
 * sections and names. Requests are held in a queue until a test answers them, so a test calls
 * Load, looks at what was sent, answers, and looks at what the callbacks did. Other tests skip the
 * requests and hand a document straight to LoadFromText. The fixture counts finished loads and
 * captures the log, through which failures are mostly seen.
 */
#include "game/core/references.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <iterator>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/source_tree.h"
#include "engine/json/json.h"
#include "game/core/factory_manager.h"
#include "game/core/text.h"
#include "tests/support/log_capture.h"

namespace {

using namespace game;

struct SentRequest {
    std::string url;
    bool isQueue;
    IContentRequests::BytesCallback onBytes;
    IContentRequests::ErrorCallback onError;
};

// Keeps each request with its callbacks instead of answering, so a test can look at the pending
// one before deciding how it ends.
class FakeRequests : public IContentRequests {
public:
    void SendGetWWWBytesRequest(double, const std::string& url, BytesCallback callbackBytes,
                                ErrorCallback callbackError, bool isQueue) override {
        sent.push_back({url, isQueue, std::move(callbackBytes), std::move(callbackError)});
    }

    // Answers the oldest request as the pump does: the bytes first, then the error text.
    void Answer(const std::optional<Bytes>& bytes, const std::string& error = "") {
        // Copied and taken off the queue before the callbacks run, because they may send the next
        // request: afterwards the queue holds only what is still pending. At least one request
        // must be waiting, as front on an empty deque is undefined.
        auto request = sent.front();
        sent.pop_front();
        request.onBytes(bytes);
        // Called after a good answer too, with an empty text, so the receiver has to tell an empty
        // error from a real one and must not send a second request for it.
        request.onError(error);
    }

    std::deque<SentRequest> sent;
};

using test_support::LogCapture;

// Puts a text into the form the load expects of an answer. Plain bytes such as 1, 2, 3 are
// reported as a parse error.
Bytes Blob(std::string_view text) { return CryptoCodecs::CryptSourceReferences(text); }

// Every table section, nearly empty, and one raw section.
std::string Document(std::string_view extra = "", std::string_view without = "") {
    // The extra text is placed before the last section, so it has to end with its own comma. To
    // give a table some content, name it in both arguments: with "prices":[], as extra and prices
    // as without, the empty prices section is left out and the key appears once.
    std::string text = "{";
    for (const auto& table : References::TableKeys()) {
        if (table == without) continue;
        text += "\"" + table + "\":{},";
    }
    text += std::string(extra) + "\"player\":{\"uid\":\"\"}}";
    return text;
}

class ReferencesTest : public ::testing::Test {
protected:
    FakeRequests requests;
    // Covers three edge cases of the splitting at once: a carriage return, an empty line and a
    // line feed at the very end.
    std::string namesText = "Ann\nBob\r\n\n";
    // The reader looks at namesText when it is called, not when it is made, so a test can change
    // the text up to the moment it calls Load.
    References references{requests, [this](std::string_view path) {
                              EXPECT_EQ(path, "names");
                              return namesText;
                          }};
    LogCapture log;
    int loaded = 0;
    void SetUp() override {
        FactoryManager::Init();
        // Subscribed before a test can start a load, so the count misses none.
        references.OnLoad().Subscribe([this] { ++loaded; });
    }
};

TEST_F(ReferencesTest, StartsAtARandomAddressAndWalksOnCyclicallyThroughTheSerialQueue) {
    engine::ScopedRandomScript script;
    // The one draw picks index 1 of the three addresses, "b". From there the walk goes to "c" and
    // then round to "a", with no further draw scripted.
    script.Script().PushInt(1);
    references.Load({"a", "b", "c"});
    ASSERT_EQ(requests.sent.size(), 1u);
    EXPECT_EQ(requests.sent.front().url, "b");
    // Only the first request goes outside the serial queue; the one sent after the bad answer is
    // marked for it.
    EXPECT_FALSE(requests.sent.front().isQueue);

    requests.Answer(Bytes{1, 2, 3});
    EXPECT_EQ(log.Count("error: parse json"), 1);
    ASSERT_EQ(requests.sent.size(), 1u);
    EXPECT_EQ(requests.sent.front().url, "c");
    EXPECT_TRUE(requests.sent.front().isQueue);

    requests.Answer(std::nullopt, "timeout");
    EXPECT_EQ(log.Count("load reference error: timeout"), 1);
    EXPECT_EQ(requests.sent.front().url, "a");

    requests.Answer(Blob(Document(R"("amounts":{"one":{"type":"single","amount":1}},)", "amounts")));
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(requests.sent.empty());
    EXPECT_EQ(references.Amounts().At("one")->Amount()->Generate(nullptr, nullptr), 1.0);
    // Still the single error from the bytes 1, 2, 3: an answer without bytes is logged as a load
    // error and not as a parse error as well.
    EXPECT_EQ(log.Count("error: parse json"), 1);
}

// Stepping on from the only address leads back to it, so each bad answer brings the same request
// again and no number of failures ends the loading.
TEST_F(ReferencesTest, OneAddressIsRetriedForEver) {
    references.Load({"only"});
    for (int i = 0; i < 3; ++i) {
        requests.Answer(Blob("[1,2]"));  // parses, but is not an object
        ASSERT_EQ(requests.sent.size(), 1u);
        EXPECT_EQ(requests.sent.front().url, "only");
    }
    EXPECT_EQ(log.Count("error: parse json"), 3);
    EXPECT_EQ(loaded, 0);
}

TEST_F(ReferencesTest, EmptyAddressListIsRefused) {
    // Refused before a request goes out, as there is no address to start from.
    EXPECT_THROW(references.Load({}), engine::InvalidOperationError);
    EXPECT_TRUE(requests.sent.empty());
}

TEST_F(ReferencesTest, MissingTableIsReportedAndRaisesNoOnLoad) {
    std::string failure;
    references.OnLoadFailed().Subscribe([&](const ContentError& e) { failure = e.Table(); });
    references.Load({"a"});
    // The document is whole but for the rewards, so the failure arises while the tables are built
    // and not while the text is parsed.
    requests.Answer(Blob(Document("", "rewards")));
    EXPECT_EQ(log.Count("sdkfz_rewards"), 1);
    EXPECT_EQ(failure, "rewards");
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(references.IsBuilt());
    EXPECT_NO_THROW(references.Prices());  // built before the missing one
    // A table that was not reached throws on access instead of passing for an empty one.
    EXPECT_THROW(references.Requirements(), engine::InvalidOperationError);
    EXPECT_TRUE(requests.sent.empty());  // a document that parses is not retried
}

// The id is empty when the section as a whole is at fault. The last field is a fragment the
// message must contain, so that the cause is named and not just the place.
struct FaultCase {
    const char* name;
    std::string document;
    const char* table;
    const char* id;
    const char* mentioned;
};

// All cases go through the same database, which also shows that a failed load does not hinder the
// next one.
TEST_F(ReferencesTest, TableFaultsNameTableEntryAndCause) {
    const FaultCase cases[] = {
        {"view of the wrong shape", Document(R"("content_view":{"coin":3},)", "content_view"), "content_view", "",
         "coin"},
        {"unknown type", Document(R"("requirements":{"gate":{"type":"nope"}},)", "requirements"), "requirements",
         "gate", "\"nope\""},
        {"missing required key", Document(R"("actions":{"buy":{"price":{"type":"free"}}},)", "actions"), "actions",
         "buy", "requirement"},
        {"entry not an object", Document(R"("states":{"hide":[1]},)", "states"), "states", "hide", "node"},
        {"section not an object", Document(R"("prices":[],)", "prices"), "prices", "", "prices"},
        {"zone match without its zone", Document(R"("vorx":{"vorx_0":{"delay":1}},)", "vorx"), "vorx", "vorx_0",
         "zone"},
        {"rank ladder with a null level map", Document(R"("ranks":{"vorx":{"levels":null}},)", "ranks"), "ranks",
         "vorx", "levels"},
    };
    for (const auto& c : cases) {
        try {
            references.LoadFromText(c.document);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.Table(), c.table) << c.name;
            EXPECT_EQ(e.EntryId(), c.id) << c.name;
            EXPECT_NE(std::string(e.what()).find(c.mentioned), std::string::npos) << c.name << ": " << e.what();
        }
    }
    EXPECT_EQ(loaded, 0);
}

TEST_F(ReferencesTest, OpensTheGamesOwnContentWhole) {
    std::ifstream in(engine::SourceTree() / "content/content.json");
    ASSERT_TRUE(in);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    references.LoadFromText(text);
    EXPECT_EQ(loaded, 1);
    // Every section becomes a table of one entry per key: nothing is dropped or added on the way.
    const auto document = engine::Json::ParseNode(text);
    // Without this check an empty list of sizes would let the loop below pass having compared
    // nothing.
    ASSERT_FALSE(references.TableSizes().empty());
    for (const auto& [table, count] : references.TableSizes()) {
        ASSERT_TRUE(document->Contains(table)) << table;
        EXPECT_EQ(count, document->At(table).AsNode()->Size()) << table;
    }
    std::vector<std::string> built;
    for (const auto& [table, count] : references.TableSizes()) built.push_back(table);
    // Both sides are vectors, so this checks the order as well as the names.
    EXPECT_EQ(built, References::TableKeys()) << "every table, in its build order";
    // The sections read raw on demand are the document's own objects.
    for (const char* raw : {"inventory_stacks", "inventories", "characters", "loot_objects", "resource_objects",
                            "bush_objects", "resources", "player"}) {
        // A raw section may be absent from the content; the two that may not be are checked by
        // name after the loop.
        if (!document->Contains(raw)) continue;
        const auto node = references.GetNode(raw);
        ASSERT_NE(node, nullptr) << raw;
        // The document here comes from a second parse of the same text, so its nodes are equal to
        // those of the database but not the same objects.
        EXPECT_TRUE(engine::DeepEquals(node, document->At(raw).AsNode())) << raw;
    }
    EXPECT_NE(references.GetNode("player"), nullptr);
    EXPECT_NE(references.GetNode("resources"), nullptr);
    // The scenes the game starts into are there.
    EXPECT_NO_THROW(references.SceneViews().At("lobby"));
    EXPECT_NO_THROW(references.SceneViews().At("vorx"));
}

TEST_F(ReferencesTest, NamesAreSplitAtLineFeedsOnly) {
    references.Load({"a"});
    // The names are there as soon as Load returns, with no request answered. The carriage return
    // stays on "Bob", and the last two line feeds leave two empty names.
    EXPECT_EQ(references.Names, (std::vector<std::string>{"Ann", "Bob\r", "", ""}));
}

TEST_F(ReferencesTest, RandomBotNamesAreDrawnAnewFromTheLoadedNames) {
    namesText = "Ann\nBob\nCid";
    references.Load({"a"});
    // No cleanup is needed: the database withdraws itself as the instance when it is destroyed
    // with the fixture.
    References::SetInstance(&references);
    const auto text = BuildTyped<IText>(engine::Json::ParseNode(R"({"type":"random_bot_name"})"));
    engine::ScopedRandomScript script;
    // The draws are indexes into the three names: 2 gives "Cid", then 0 gives "Ann". Two values
    // from one text object show that the name is not kept after the first call.
    script.Script().PushInt(2);
    script.Script().PushInt(0);
    EXPECT_EQ(text->Value(nullptr), "Cid");
    EXPECT_EQ(text->Value(nullptr), "Ann");
    // A second load replaces the list instead of adding to it.
    script.Script().PushInt(0);
    // The 0 pushed just before is for this call, which draws its starting address even from a list
    // of one.
    references.Load({"a"});
    EXPECT_EQ(references.Names.size(), 3u);
}

TEST_F(ReferencesTest, RandomBotNameFailsWithoutNamesOrWithoutADatabase) {
    const auto text = BuildTyped<IText>(engine::Json::ParseNode(R"({"type":"random_bot_name"})"));
    // The order matters: the first call needs no instance installed, the second one installed
    // whose names were never loaded.
    EXPECT_THROW(text->Value(nullptr), engine::NullReferenceError);
    References::SetInstance(&references);
    EXPECT_THROW(text->Value(nullptr), engine::ArgumentOutOfRangeError);
}

TEST_F(ReferencesTest, RawSectionsAreTheDocumentsOwnNodes) {
    references.LoadFromText(Document(R"("null":null,"list":[1],)"));
    EXPECT_EQ(loaded, 1);
    // The same address both times, so a raw section is not copied on each call.
    EXPECT_EQ(references.GetNode("player").get(), references.GetNode("player").get());
    // Three cases to keep apart: a null value gives a null pointer, a value that is not an object
    // throws a cast error, and an absent key throws and is also logged.
    EXPECT_EQ(references.GetNode("null"), nullptr);
    EXPECT_THROW(references.GetNode("list"), engine::InvalidCastError);
    EXPECT_THROW(references.GetNode("inventories"), engine::KeyNotFoundError);
    EXPECT_EQ(log.Count("sdkfz_inventories"), 1);
}

TEST(ReferencesInstance, AbsentUntilInstalled) {
    EXPECT_FALSE(References::HasInstance());
    EXPECT_THROW(References::Instance(), engine::NullReferenceError);
    FakeRequests requests;
    {
        // The inner scope ends the life of the database while the test goes on, to show that the
        // instance does not outlast it.
        References references(requests, nullptr);
        References::SetInstance(&references);
        EXPECT_EQ(&References::Instance(), &references);
    }
    EXPECT_FALSE(References::HasInstance());
}

}  // namespace
