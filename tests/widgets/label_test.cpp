/*
 * Checks that a label's text, font, size and outline reach both its measured size and its pixels.
 * A label draws its text into a texture, so the tests watch the content size, the texture pointer
 * and the colours counted inside the label's box in a rendered frame. Fonts are found through the
 * asset search path, and one that cannot be found is counted as missing and replaced by a
 * fallback.
 */
#include "platform/scene/label.h"

#include "platform/render/font.h"
#include "widget_fixture.h"

using namespace vl;
using namespace vl::test;

namespace {

// Tests that name DejaVuSans.ttf need the font in this folder; without it they would get the
// fallback.
const char* kFontDir = "/usr/share/fonts/truetype/dejavu";

class LabelTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Assets::add_search_dir(kFontDir);
    }
    // Pixels in a design rectangle that match a test.
    template <class Pred>
    static int count(SoftwareTarget& t, Rect r, Pred pred) {
        // Takes one sample per design point. Edges are cut to whole numbers and the far edge is
        // left out, so a box from 10.6 to 13.2 samples 10, 11 and 12.
        int n = 0;
        for (int y = int(r.min_y()); y < int(r.max_y()); ++y)
            for (int x = int(r.min_x()); x < int(r.max_x()); ++x)
                if (pred(at(t, {float(x), float(y)}))) ++n;
        return n;
    }
};

TEST_F(LabelTest, ContentSizeFollowsTextSizeAndOutline) {
    Label* l = Label::create("1", "DejaVuSans.ttf", 40);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(Assets::missing_count(), 0u);
    EXPECT_NE(l->font_path().find("DejaVuSans.ttf"), std::string::npos);
    Size one = l->content_size();
    EXPECT_GT(one.width, 0);
    EXPECT_GE(one.height, 40 * 0.9f);

    l->set_string("1234");
    Size four = l->content_size();
    EXPECT_GT(four.width, one.width * 3);
    EXPECT_FLOAT_EQ(four.height, one.height);
    EXPECT_EQ(l->string(), "1234");
    EXPECT_EQ(l->text(), "1234");

    l->set_string("12\n34");
    EXPECT_GT(l->content_size().height, one.height * 1.8f);

    l->set_string("1234");
    l->enable_outline({100, 100, 100, 255}, 2);
    // An outline of 2 adds 2 on both sides, hence 4 in each direction; the tolerance of 1 leaves
    // room for rounding.
    EXPECT_NEAR(l->content_size().width, four.width + 4, 1);
    EXPECT_NEAR(l->content_size().height, four.height + 4, 1);

    l->set_font_size(80);
    EXPECT_GT(l->content_size().height, four.height * 1.8f);

    // Empty text has no picture at all: zero size and a null texture, which callers of texture()
    // must expect.
    l->set_string("");
    EXPECT_EQ(l->content_size(), Size());
    EXPECT_EQ(l->texture(), nullptr);
}

TEST_F(LabelTest, UnchangedTextKeepsThePicture) {
    Label* l = Label::create("16", "DejaVuSans.ttf", 40);
    Texture* before = l->texture();
    l->set_string("16");
    // An outline of width 0 on a label without one changes nothing, so the texture must not be
    // rebuilt.
    l->enable_outline({0, 0, 0, 255}, 0);
    EXPECT_EQ(l->texture(), before);
    l->set_string("15");
    EXPECT_NE(l->texture(), before);
}

TEST_F(LabelTest, MissingFontIsCountedAndTheFallbackStillDraws) {
    Label* l = Label::create("88", "NoSuchFont.TTF", 80);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(Assets::missing_count(), 1u);
    EXPECT_EQ(l->font_path(), fallback_font_path());
    ASSERT_GT(l->content_size().width, 0);
    l->set_position(320, 568);
    scene->add_child(l);
    auto t = render();
    ASSERT_TRUE(t->ok());
    Size cs = l->content_size();
    // The label is centred on its position, so the box starts half its size to the left and below.
    Rect box(320 - cs.width / 2, 568 - cs.height / 2, cs.width, cs.height);
    int lit = count(*t, box, [](Color4 c) { return c.r > 128; });
    EXPECT_GT(lit, 50);
}

TEST_F(LabelTest, ColourAndOutlineReachThePixels) {
    Label* l = Label::create("88", "DejaVuSans.ttf", 80);
    l->set_text_color({255, 255, 0, 255});
    l->enable_outline({0, 0, 255, 255}, 3);
    l->set_position(320, 568);
    scene->add_child(l);
    auto t = render();
    ASSERT_TRUE(t->ok());
    Size cs = l->content_size();
    Rect box(320 - cs.width / 2, 568 - cs.height / 2, cs.width, cs.height);
    // Yellow fill and blue outline share no channel, so the two tests cannot count the same pixel;
    // blended edge pixels may count for neither.
    EXPECT_GT(count(*t, box, [](Color4 c) { return c.r > 200 && c.g > 200 && c.b < 60; }), 50);
    EXPECT_GT(count(*t, box, [](Color4 c) { return c.b > 200 && c.r < 60; }), 50);

    // The node's opacity fades it like a sprite.
    l->set_opacity(0);
    t = render();
    EXPECT_EQ(count(*t, box, [](Color4 c) { return c.r > 0 || c.g > 0 || c.b > 0; }), 0);
}

}  // namespace
