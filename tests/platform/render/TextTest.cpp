/*
 * Checks how colour tags split a text into runs, then how tagged and wrapped text comes out as an
 * image. The tag cases are plain string work, while the image cases draw real glyphs and so depend
 * on a font being found. They compare counts, halves and relative sizes instead of exact pixels.
 */
#include "HeadlessScene.h"

#include "platform/render/Fonts.h"
#include "platform/render/TextImage.h"
#include "platform/render/TextMarkup.h"

using namespace wd;

TEST(TextMarkup, ColourTagsSplitTheText) {
    struct Case {
        std::string text;
        std::vector<TextRun> runs;
    };
    const Color dark = Color::bytes(0x32, 0x32, 0x32), bonus = Color::bytes(0xE3, 0x71, 0x15);
    // A tag pushes a colour and [-] pops back to the one before, with nullopt for text under no
    // tag. An empty text gives no runs at all, not one empty run.
    const std::vector<Case> cases = {
        {"plain", {{"plain", std::nullopt}}},
        {"[323232]Coins:", {{"Coins:", dark}}},
        {"[323232]Level Bonus([E37115]+20%[323232]):", {{"Level Bonus(", dark}, {"+20%", bonus}, {"):", dark}}},
        {"a[E37115]b[-]c", {{"a", std::nullopt}, {"b", bonus}, {"c", std::nullopt}}},
        {"[-][-]x", {{"x", std::nullopt}}},                                 // more pops than pushes
        {"[12345]x[GGGGGG]y[b]", {{"[12345]x[GGGGGG]y[b]", std::nullopt}}}, // not tags: printed
        {"[e37115]lower", {{"lower", bonus}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parseColorTags(c.text), c.runs) << c.text;
    EXPECT_EQ(stripColorTags("[323232]Level Bonus([E37115]+20%[323232]):"), "Level Bonus(+20%):");
}

TEST(Text, FontIsFoundAndTextIsDrawnInItsColours) {
    std::string error;
    ASSERT_TRUE(Fonts::available(&error)) << error;
    TextStyle style;
    style.pixelSize = 40;
    TextImage image;
    ASSERT_TRUE(image.update("[FF0000]II[-][0000FF]II", style));
    ASSERT_GT(image.width(), 20);
    // Left half red strokes, right half blue strokes.
    SDL_Surface* s = image.surface();
    int red = 0, blue = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            uint32_t v = static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
            // Soft glyph edges are skipped, so only nearly opaque pixels are judged by colour.
            if ((v >> 24) < 200) continue;
            if (((v >> 16) & 255) > 200 && (v & 255) < 50) red += x < s->w / 2;
            if ((v & 255) > 200 && ((v >> 16) & 255) < 50) blue += x >= s->w / 2;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, 20);
}

TEST(Text, WrapsAtSpacesWithinTheWidth) {
    TextStyle style;
    style.pixelSize = 20;
    Vec2 one = TextImage::measure("alpha beta gamma delta", style);
    // Half the one-line width cannot hold the whole text, so at least two lines must follow.
    style.maxWidth = int(one.x / 2);
    TextImage image;
    ASSERT_TRUE(image.update("alpha beta gamma delta", style));
    EXPECT_GE(image.lineCount(), 2);
    EXPECT_LE(image.width(), style.maxWidth);
    EXPECT_EQ(TextImage::measure("a\nb", TextStyle{}).y > TextImage::measure("a", TextStyle{}).y, true);
}
