/*
 * Checks images, the canvas draw list, fonts, labels, rich text and clip playback without opening
 * a window. Tests that need a scene build a UiHarness, whose canvas is 1280x720 at scale 1, and
 * hang nodes on it; the font and rich text tests call their classes directly. Text widths and
 * heights are compared with other measurements from the same font, so no glyph size is written
 * down as a number.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/clip_player.h"
#include "engine/ui/font.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text.h"
#include "ui_harness.h"

namespace {

using engine::DrawItem;
using engine::GameObject;
using engine::Image;
using engine::Label;
using engine::RichText;
using engine::Vector2;

TEST(Image, FillAmountIsClampedAndNativeSizeFollowsTheSprite) {
    UiHarness ui;
    auto& image = ui.Node("Bar", {100, 100}, {10, 10}).AddComponent<Image>();
    image.SetType(engine::ImageType::Filled);
    image.SetFillMethod(engine::FillMethod::Vertical);
    // Pairs the amount passed in with the amount read back: values inside 0 to 1 are kept, values
    // outside stop at the nearer end.
    for (auto [given, kept] : {std::pair{0.25f, 0.25f}, {1.5f, 1.0f}, {-0.1f, 0.0f}}) {
        image.SetFillAmount(given);
        EXPECT_FLOAT_EQ(image.FillAmount(), kept);
    }
    image.SetNativeSize();  // no sprite: nothing
    EXPECT_EQ(image.Rect().Size(), Vector2(10, 10));
    image.SetSprite(std::make_shared<engine::Sprite>(engine::Sprite{"UI/hp_bar", {64, 16}}));
    // The anchors now span the canvas's 1280 px width, and that span counts towards the rect's
    // size. To end up 64 wide, SetNativeSize must allow for it with a width delta of 64 - 1280 =
    // -1216; storing the sprite's width as the delta would give 1344.
    image.Rect().SetAnchors({0, 0}, {1, 0});  // stretched across: still the sprite's size
    image.SetNativeSize();
    EXPECT_EQ(image.Rect().Size(), Vector2(64, 16));
}

TEST(DrawList, GraphicsDrawBackToFrontWithTheirGroupsAlpha) {
    UiHarness ui;
    GameObject& panel = ui.Node("Panel", {640, 360}, {400, 400});
    auto& background = panel.AddComponent<Image>();
    background.SetColor({1, 0, 0, 0.8f});
    // The group sits on the panel itself, so its 0.5 applies to the panel's own image as well as
    // to the children.
    panel.AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
    auto& icon = ui.Node("Icon", {640, 360}, {50, 50}, &panel).AddComponent<Image>();
    icon.SetSprite(std::make_shared<engine::Sprite>(engine::Sprite{"UI/icon", {50, 50}}));
    icon.SetRendererAlpha(0.5f);
    auto& caption = ui.Node("Caption", {640, 300}, {200, 40}, &panel).AddComponent<Label>();
    caption.SetText("<b>Loot</b>");
    // An inactive object's image must add no draw item; neither must the hit area created next,
    // although that one stays active.
    ui.Node("Hidden", {0, 0}, {10, 10}, &panel).AddComponent<Image>().GetGameObject().SetActive(false);
    ui.Node("Hit", {0, 0}, {10, 10}, &panel).AddComponent<engine::HitArea>();

    const auto items = ui.canvas->BuildDrawList();
    // Five nodes carry components but only background, icon and caption draw. The parent comes
    // first, then its children in the order they were created. The ASSERT stops the test here if
    // the count is off, because the lines below index into the list.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, DrawItem::Kind::Quad);
    // Colour alpha times group alpha: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(items[0].color.a, 0.4f);
    EXPECT_EQ(items[1].sprite, "UI/icon");
    // The icon's colour is left at its default, so only the renderer's and the group's alpha
    // count: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(items[1].color.a, 0.25f);
    EXPECT_EQ(items[2].kind, DrawItem::Kind::Text);
    ASSERT_EQ(items[2].runs.size(), 1u);
    EXPECT_TRUE(items[2].runs[0].bold);
    // Corner 0 is on the left edge: the centre at 640 less half of the 50 px width.
    EXPECT_NEAR(items[1].corners[0].x, 615.0f, 1e-3f);
}

TEST(Font, MetricsComeFromTheBundledFontHeadless) {
    const auto font = engine::Font::Default();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->FamilyName(), "DejaVu Sans");
    EXPECT_TRUE(font->HasCharacter(U'A'));
    EXPECT_TRUE(font->HasCharacter(U'Ж'));
    EXPECT_FALSE(font->HasCharacter(U'\u4E2D'));
    EXPECT_GT(font->Advance(U'W', 20), font->Advance(U'i', 20));
    // Advances must scale exactly with the size, so nothing may be rounded to whole pixels on the
    // way.
    EXPECT_FLOAT_EQ(font->Advance(U'A', 40), 2 * font->Advance(U'A', 20));
    EXPECT_GT(font->LineHeight(20), font->Ascender(20));
    // The descender is measured from the baseline with up as positive, so it is negative.
    EXPECT_LT(font->Descender(20), 0.0f);
    EXPECT_THROW(engine::Font::Load("/nonexistent/font.ttf"), std::runtime_error);
}

TEST(LabelTest, RichTextIsSwitchablePerLabel) {
    UiHarness ui;
    auto& styled = ui.Node("Styled", {0, 0}, {500, 100}).AddComponent<Label>();
    auto& plain = ui.Node("Plain", {0, 0}, {500, 100}).AddComponent<Label>();
    for (Label* l : {&styled, &plain}) l->SetText("<color=#FF0000>red</color> tail");
    plain.SetRichText(false);
    EXPECT_EQ(styled.DisplayedText(), "red tail");
    EXPECT_EQ(plain.DisplayedText(), "<color=#FF0000>red</color> tail");
    // With rich text off the tags are drawn as characters and take up width.
    EXPECT_GT(plain.PreferredWidth(), styled.PreferredWidth());
    auto& reference = ui.Node("Ref", {0, 0}, {500, 100}).AddComponent<Label>();
    reference.SetText("red tail");
    // Tags that are applied must leave no trace in the measurement: a coloured label is as wide as
    // one given the bare text.
    EXPECT_FLOAT_EQ(styled.PreferredWidth(), reference.PreferredWidth());
    ASSERT_EQ(plain.Runs().size(), 1u);
    EXPECT_FALSE(plain.Runs()[0].color.has_value());
}

TEST(LabelTest, MetricsWrapAtTheRectWidth) {
    UiHarness ui;
    auto& label = ui.Node("Text", {0, 0}, {10, 10}).AddComponent<Label>();
    label.SetFontSize(20);
    label.SetText("one two three");
    // Both measurements are taken before wrapping is turned on. The rect is only 10 wide here, so
    // once wrapping applied they would no longer describe a single unbroken line.
    const float oneLine = label.PreferredHeight();
    const float fullWidth = label.PreferredWidth();
    // At 60% of the full width "one two" still fits but "one two three" does not, which puts the
    // break before the last word.
    label.Rect().SetSizeDelta({fullWidth * 0.6f, 10});
    label.SetWordWrap(true);
    // The space at the break belongs to neither line.
    EXPECT_EQ(label.Lines(), (std::vector<std::string>{"one two", "three"}));
    EXPECT_FLOAT_EQ(label.PreferredHeight(), 2 * oneLine);
    // Word wrap is still on; a newline in the text breaks the line even though the rest would fit.
    label.SetText("a\nb");
    EXPECT_EQ(label.Lines(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(label.HasCharacters("Привет"));
    EXPECT_FALSE(label.HasCharacters("\xE4\xB8\xAD"));
}

TEST(RichTextTest, TagsStyleRunsAndUnknownMarkupStaysText) {
    // The source text, what is left of it after parsing, and how many runs of uniform style it
    // splits into.
    struct Case {
        const char* text;
        const char* shown;
        std::size_t runs;
    };
    // The first case gives three runs because the unstyled space between the bold and the italic
    // word is a run of its own. A colour that cannot be read leaves its opening tag as text, yet
    // the closing tag is still consumed; an unknown tag such as link keeps both ends.
    const Case cases[] = {
        {"<b>bold</b> <i>it</i>", "bold it", 3},
        {"<size=40>big</size>", "big", 1},
        {"<link=\"https://example.org\">tap</link>", "<link=\"https://example.org\">tap</link>", 1},
        {"<color=nonsense>x</color>", "<color=nonsense>x", 1},
        {"a < b > c", "a < b > c", 1},
        {"unclosed <b", "unclosed <b", 1},
        {"<noparse><b></noparse>", "<b>", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RichText::Strip(c.text), c.shown) << c.text;
        EXPECT_EQ(RichText::Parse(c.text).size(), c.runs) << c.text;
    }
    const auto runs = RichText::Parse("<color=#00FF0080>g</color>");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FLOAT_EQ(runs[0].color->g, 1.0f);
    // The last two hex digits are the alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(runs[0].color->a, 128.0f / 255.0f, 1e-6f);
}

TEST(RichTextTest, EscapedTextShowsExactlyAsGiven) {
    // The hard case is the text that contains a closing noparse tag: merely wrapping it in a
    // noparse pair would let it end the protection early and turn on bold.
    for (const char* text : {"<b>Admin</b>", "</noparse><b>x", "<noparse>", "<<<>>>", "plain", "<color=red>"}) {
        const std::string escaped = RichText::Escape(text);
        EXPECT_EQ(RichText::Strip(escaped), text) << text;
        // Escaped text must also sit inside other markup: the surrounding italic reaches every
        // run, and nothing in the text adds bold or colour.
        for (const auto& run : RichText::Parse("<i>" + escaped + "</i>")) {
            EXPECT_TRUE(run.italic) << text;
            EXPECT_FALSE(run.bold || run.color) << text;
        }
    }
}

TEST(ClipPlayerTest, PlaysNamedClipsForTheirLength) {
    UiHarness ui;
    auto& clips = ui.Node("Dialog", {0, 0}, {1, 1}).AddComponent<engine::ClipPlayer>();
    clips.AddClip("Dialog_Appear", 0.2);
    EXPECT_TRUE(clips.Play("Dialog_Appear"));
    EXPECT_FALSE(clips.Play("Missing"));
    EXPECT_TRUE(clips.IsPlaying("Dialog_Appear"));
    // The harness steps 1/30 s a frame; six frames would land right on the clip's 0.2 s, so a
    // seventh puts the time clearly past its end.
    ui.Frames(7);  // 0.233 s
    EXPECT_FALSE(clips.IsPlaying());
    // The refused "Missing" leaves no entry in the history.
    EXPECT_EQ(clips.History(), (std::vector<std::string>{"Dialog_Appear"}));

    auto& animator = ui.Node("Hud", {0, 0}, {1, 1}).AddComponent<engine::UiAnimator>();
    animator.SetTrigger("Show");
    EXPECT_TRUE(animator.IsTriggerSet("Show"));
    EXPECT_TRUE(animator.ConsumeTrigger("Show"));
    // Consuming clears the trigger, so a second attempt fails, while the history below still
    // remembers that it was set.
    EXPECT_FALSE(animator.ConsumeTrigger("Show"));
    EXPECT_EQ(animator.TriggerHistory(), (std::vector<std::string>{"Show"}));
}

}  // namespace
