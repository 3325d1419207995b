#include "game/core/references.h"

#include <gtest/gtest.h>

#include <deque>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/random.h"

namespace {

using namespace game;

struct SentRequest {
    std::string url;
    bool isQueue;
    IContentRequests::BytesCallback onBytes;
    IContentRequests::ErrorCallback onError;
};

class FakeRequests : public IContentRequests {
public:
    void SendGetWWWBytesRequest(double, const std::string& url, BytesCallback callbackBytes,
                                ErrorCallback callbackError, bool isQueue) override {
        sent.push_back({url, isQueue, std::move(callbackBytes), std::move(callbackError)});
    }

    // Answers the oldest request as the pump does: the bytes first, then the error text.
    void Answer(const std::optional<Bytes>& bytes, const std::string& error = "") {
        auto request = sent.front();
        sent.pop_front();
        request.onBytes(bytes);
        request.onError(error);
    }

    std::deque<SentRequest> sent;
};

class LogCapture {
public:
    LogCapture() {
        _previous = engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { engine::Log::SetSink(std::move(_previous)); }
    int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
    std::vector<std::string> lines;

private:
    engine::Log::Sink _previous;
};

Bytes Blob(std::string_view text) { return CryptoCodecs::CryptSourceReferences(text); }

const char* MinimalDocument = R"({"content_view":{"coin":{"sprite":"coin"}},"player":{"uid":""}})";

class ReferencesTest : public ::testing::Test {
protected:
    FakeRequests requests;
    std::string namesText = "Ann\nBob\r\n\n";
    References references{requests, [this](std::string_view path) {
                              EXPECT_EQ(path, "names");
                              return namesText;
                          }};
    LogCapture log;
    int loaded = 0;
    void SetUp() override {
        references.OnLoad().Subscribe([this] { ++loaded; });
    }
};

TEST_F(ReferencesTest, StartsAtARandomAddressAndWalksOnCyclicallyThroughTheSerialQueue) {
    engine::ScopedRandomScript script;
    script.Script().PushInt(1);
    references.Load({"a", "b", "c"});
    ASSERT_EQ(requests.sent.size(), 1u);
    EXPECT_EQ(requests.sent.front().url, "b");
    EXPECT_FALSE(requests.sent.front().isQueue);

    requests.Answer(Bytes{1, 2, 3});
    EXPECT_EQ(log.Count("error: parse json"), 1);
    ASSERT_EQ(requests.sent.size(), 1u);
    EXPECT_EQ(requests.sent.front().url, "c");
    EXPECT_TRUE(requests.sent.front().isQueue);

    requests.Answer(std::nullopt, "timeout");
    EXPECT_EQ(log.Count("load reference error: timeout"), 1);
    EXPECT_EQ(requests.sent.front().url, "a");

    requests.Answer(Blob(MinimalDocument));
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(requests.sent.empty());
    EXPECT_EQ(references.GetContentViews().At("coin").Sprite(), "coin");
    EXPECT_EQ(log.Count("error: parse json"), 1);
}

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
    EXPECT_THROW(references.Load({}), engine::InvalidOperationError);
    EXPECT_TRUE(requests.sent.empty());
}

TEST_F(ReferencesTest, MissingTableIsReportedAndRaisesNoOnLoad) {
    std::string failure;
    references.OnLoadFailed().Subscribe([&](const ContentError& e) { failure = e.Table(); });
    references.Load({"a"});
    requests.Answer(Blob(R"({"player":{}})"));
    EXPECT_EQ(log.Count("sdkfz_content_view"), 1);
    EXPECT_EQ(failure, "content_view");
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(references.IsBuilt());
    EXPECT_TRUE(requests.sent.empty());  // a document that parses is not retried
}

TEST_F(ReferencesTest, TableFaultNamesTableAndReason) {
    try {
        references.LoadFromText(R"({"content_view":{"coin":3}})");
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.Table(), "content_view");
        EXPECT_NE(std::string(e.what()).find("coin"), std::string::npos);
    }
}

TEST_F(ReferencesTest, NamesAreSplitAtLineFeedsOnly) {
    references.Load({"a"});
    EXPECT_EQ(references.Names, (std::vector<std::string>{"Ann", "Bob\r", "", ""}));
}

TEST_F(ReferencesTest, RawSectionsAreTheDocumentsOwnNodes) {
    references.LoadFromText(R"({"content_view":{},"player":{"uid":"x"},"null":null,"list":[1]})");
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(references.GetNode("player").get(), references.GetNode("player").get());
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
        References references(requests, nullptr);
        References::SetInstance(&references);
        EXPECT_EQ(&References::Instance(), &references);
    }
    EXPECT_FALSE(References::HasInstance());
}

}  // namespace
