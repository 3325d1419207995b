/*
 * Exercises the store that keeps a player's social accounts in one flat node, with a record for
 * each supported network and a local record for the player. Values are read from the node on
 * construction, changed through record setters or profile replies, and written back by Serialize
 * under fixed keys. A network record raises its own events and copies a name or photo that is not
 * empty to the local record. Both records report to the store's OnChange, so one setter can raise
 * it twice.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/json/json.h"
#include "game/core/raw_node_extension.h"
#include "game/shell/identity/social_connect.h"

namespace game {
namespace {

// Lists the keys in the node's own order, so a comparison with AllKeys checks the order as well as
// the names.
std::vector<std::string> Keys(const RawNodePtr& node) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : *node) keys.push_back(key);
    return keys;
}

// Every event of one record, in order.
struct RecordEvents {
    // The handlers keep a pointer to this object, so it must stay where it was built. Tests
    // declare it after the store, so it disconnects before the records are gone.
    explicit RecordEvents(ISocialInfo& record) {
        // The general event is noted as "key=value" and the two special ones as "name:" and
        // "photo:", so one list shows how they interleave.
        connections += record.OnChanged().Subscribe(
            [this](const std::string& key, const std::string& value) { lines.push_back(key + "=" + value); });
        connections += record.OnChangeName().Subscribe([this](const std::string& v) { lines.push_back("name:" + v); });
        connections +=
            record.OnChangePhotoUrl().Subscribe([this](const std::string& v) { lines.push_back("photo:" + v); });
    }
    ~RecordEvents() { connections.DisconnectAll(); }
    std::vector<std::string> lines;
    engine::Connections connections;
};

// The order in which Serialize writes: Facebook first, the local record last and without a prefix.
// Only Facebook has a locale, and only the local record has a country and a device, which makes 4
// + 3 + 3 + 3 + 5 = 18.
const std::vector<std::string> AllKeys = {"fb_id",    "fb_name",   "fb_photo",   "fb_locale", "gc_id",   "gc_name",
                                          "gc_photo", "gpgs_id",   "gpgs_name",  "gpgs_photo", "vk_id",   "vk_name",
                                          "vk_photo", "id",        "name",       "photo",     "country", "device"};

TEST(SocialConnectTest, EmptyRecordSerialisesEighteenFlatEmptyTexts) {
    // A null node and an empty one must behave alike.
    for (const auto& node : {RawNodePtr(), RawNode::Make()}) {
        SocialConnect social(node);
        const auto saved = social.Serialize();
        EXPECT_EQ(Keys(saved), AllKeys);
        for (const auto& [key, value] : *saved) EXPECT_EQ(value.AsString(), "") << key;
    }
}

TEST(SocialConnectTest, SavedValuesComeBackUnderTheirKeys) {
    auto node = RawNode::Make();
    // Each key gets a value of its own, so two fields that were mixed up would show.
    for (const auto& key : AllKeys) node->Set(key, "v-" + key);
    SocialConnect social(node);
    EXPECT_EQ(social.Find(TypeSocial::Facebook)->Uid(), "v-fb_id");
    EXPECT_EQ(social.Find(TypeSocial::Facebook)->Locale(), "v-fb_locale");
    EXPECT_EQ(social.SocialInfo().Uid(), "v-id");
    EXPECT_EQ(social.SocialInfo().Country(), "v-country");
    EXPECT_EQ(engine::Json::Write(social.Serialize()), engine::Json::Write(node));
    EXPECT_EQ(social.Data().size(), 5u);
    EXPECT_EQ(social.Data()[0].first, TypeSocial::Facebook);
    EXPECT_EQ(social.Data()[4].first, TypeSocial::Local);
    EXPECT_EQ(&social.SocialInfo(), social.Find(TypeSocial::Local));
    // A network without a record gives null, so callers have to check before they use the result.
    EXPECT_EQ(social.Find(TypeSocial::Twitter), nullptr);
}

TEST(SocialConnectTest, ClearRaisesTheRecordsEventsAndKeepsTheLocale) {
    SocialConnect social(RawNode::Make({{"fb_id", "1"}, {"fb_locale", "en_GB"}, {"id", "9"}, {"name", "n"}}));
    RecordEvents fb(*social.Find(TypeSocial::Facebook));
    RecordEvents local(social.SocialInfo());
    social.ClearSocialData(TypeSocial::Facebook);
    // Clearing raises events even for fields that were already empty, such as the name and photo
    // here. The id comes first, and each special event follows its general one.
    EXPECT_EQ(fb.lines, (std::vector<std::string>{"fb_id=", "fb_name=", "name:", "fb_photo=", "photo:"}));
    EXPECT_EQ(social.Find(TypeSocial::Facebook)->Locale(), "en_GB");
    EXPECT_TRUE(local.lines.empty()) << "an empty name or photo is not copied";
    social.ClearSocialData(TypeSocial::Local);
    // The local record's id is emptied too, but without an event, which is why it is missing from
    // this list and checked on its own.
    EXPECT_EQ(local.lines, (std::vector<std::string>{"name=", "country=", "device=", "photo="}));
    EXPECT_EQ(social.SocialInfo().Uid(), "");
}

TEST(SocialConnectTest, ProfileRepliesFillTheRecords) {
    SocialConnect social(nullptr);
    social.UpdateSocialData(TypeSocial::Facebook, engine::Json::ParseNode(R"({"first_name":"Ann","last_name":"Lee",
        "locale":"en_US","picture":{"data":{"url":"http://p/a.png"}}})"));
    const auto& fb = *social.Find(TypeSocial::Facebook);
    // Facebook supplies the first name alone, while Vk below joins first and last name.
    EXPECT_EQ(fb.Name(), "Ann");
    EXPECT_EQ(fb.PhotUrl(), "http://p/a.png");
    EXPECT_EQ(fb.Locale(), "en_US");
    EXPECT_EQ(social.SocialInfo().Name(), "Ann");
    EXPECT_EQ(social.SocialInfo().PhotUrl(), "http://p/a.png");

    const auto vk = engine::Json::ParseNode(R"({"first_name":"Ivan","last_name":"Petrov","photo_50":"v.png"})");
    social.UpdateSocialData(TypeSocial::Vk, vk);
    EXPECT_EQ(social.Find(TypeSocial::Vk)->Name(), "Ivan Petrov");
    // The latest network to report a name or photo replaces what the local record held.
    EXPECT_EQ(social.SocialInfo().Name(), "Ivan Petrov");
    EXPECT_EQ(social.SocialInfo().PhotUrl(), "v.png");

    social.UpdateSocialData(TypeSocial::GPGS, engine::Json::ParseNode(R"({"gpgs_name":"Gamer"})"));
    EXPECT_EQ(social.SocialInfo().Name(), "Gamer");
    social.UpdateSocialData(TypeSocial::Local, engine::Json::ParseNode(R"({"name":"Me","country":"NZ","device":"d"})"));
    EXPECT_EQ(social.SocialInfo().Country(), "NZ");

    // This reply has neither the locale nor the picture of the one above, and it is refused with
    // an exception.
    EXPECT_THROW(social.UpdateSocialData(TypeSocial::Facebook, engine::Json::ParseNode(R"({"first_name":"X"})")),
                 engine::Error);
}

TEST(SocialConnectTest, AnyRecordChangeRaisesOnChange) {
    SocialConnect social(nullptr);
    int changes = 0;
    auto connection = social.OnChange.Subscribe([&] { ++changes; });
    social.Find(TypeSocial::GameCenter)->SetUid("gc");
    EXPECT_EQ(changes, 1);
    // The name is the record's and, copied, the local record's: two changes.
    social.Find(TypeSocial::GameCenter)->SetName("G");
    EXPECT_EQ(changes, 3);
    // The local record's id changes without an event.
    social.SocialInfo().SetUid("x");
    EXPECT_EQ(changes, 3);
    // The device and the country bring one change each, so 3 becomes 5.
    social.SetDevice("phone");
    social.SetCounty("FR");
    EXPECT_EQ(changes, 5);
    connection.Disconnect();
}

TEST(SocialConnectTest, IdentityQueries) {
    SocialConnect social(RawNode::Make({{"gpgs_id", "g1"}}));
    EXPECT_TRUE(social.IsSocialConnected(TypeSocial::GPGS));
    EXPECT_FALSE(social.IsSocialConnected(TypeSocial::Facebook));
    EXPECT_FALSE(social.IsSocialConnected(TypeSocial::Twitter));
    EXPECT_TRUE(social.IsValidId(TypeSocial::GPGS, "g1"));
    EXPECT_FALSE(social.IsValidId(TypeSocial::GPGS, "g2"));
    // An empty id is never valid. The Facebook record's own id is empty as well, so a plain
    // comparison would wrongly say yes.
    EXPECT_FALSE(social.IsValidId(TypeSocial::Facebook, ""));
    EXPECT_EQ(social.GetId(TypeSocial::GPGS), "g1");
    EXPECT_EQ(social.GetId(TypeSocial::None), "");
}

}  // namespace
}  // namespace game
