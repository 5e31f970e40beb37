// The stand-in asset pack: every file in assets/manifest exists and loads,
// at its declared size, with the properties the scenes rely on.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <tinyxml2.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "manifest.hpp"

using velorin::assetgen::Entry;
using velorin::assetgen::Manifest;

namespace {

// Parsed on the first call and kept for the rest of the run, so the pointers that of_kind() and
// find() hand out stay valid in every test. Parse errors are not raised here;
// ParsesAndListsThePack looks at them.
const Manifest& manifest() {
    static Manifest m = velorin::assetgen::read_manifest(VELORIN_ASSET_MANIFEST);
    return m;
}

// Joins the path without looking at the disk; a missing file shows up when the caller loads it.
std::string asset(const std::string& name) { return std::string(VELORIN_ASSET_DIR) + "/" + name; }

// Holds one reference to a decoded picture and releases it at the end of the scope. The implicit
// copy would take no reference of its own, so hand images on by reference.
struct Image {
    cairo_surface_t* s = nullptr;
    // Cairo returns an error surface rather than null when the file is missing or broken.
    // Construction therefore succeeds regardless, and ok() must be asked before pixels are read.
    explicit Image(const std::string& name) : s(cairo_image_surface_create_from_png(asset(name).c_str())) {}
    ~Image() { cairo_surface_destroy(s); }
    bool ok() const { return cairo_surface_status(s) == CAIRO_STATUS_SUCCESS; }
    int w() const { return cairo_image_surface_get_width(s); }
    int h() const { return cairo_image_surface_get_height(s); }
    // No bounds check: the caller keeps x and y inside the picture. Pixels are 32-bit ARGB words
    // in native byte order with colour premultiplied by alpha. The row is found through the stride
    // in bytes, since a row's length in memory need not follow from its width.
    uint32_t px(int x, int y) const {  // y measured from the top
        auto* row = cairo_image_surface_get_data(s) + size_t(y) * cairo_image_surface_get_stride(s);
        return reinterpret_cast<const uint32_t*>(row)[x];
    }
    // Alpha at a point (x right, y down, in pixels), between pixel centres; 0 outside the picture.
    double alpha_at(double x, double y) const {
        // Pixel i has its centre at i + 0.5, so this shift puts centres on whole numbers. x = 3.5
        // gives fx = 3 and reads column 3 alone; x = 4.0 gives 3.5 and mixes columns 3 and 4 half
        // and half.
        double fx = x - 0.5, fy = y - 0.5;
        // floor, not a plain cast: x = 0.2 gives fx = -0.3, which must become column -1 with tx =
        // 0.7. Truncation would give column 0 and a negative weight.
        int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
        double tx = fx - x0, ty = fy - y0, sum = 0;
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
                int px_ = x0 + dx, py_ = y0 + dy;
                // Neighbours off the canvas count as alpha 0, so the value fades across the border
                // instead of ending abruptly, and px() is never called out of range.
                double a = px_ >= 0 && px_ < w() && py_ >= 0 && py_ < h() ? alpha(px(px_, py_)) : 0;
                // The four weights add up to 1, which keeps the result in 0..255 like a stored
                // alpha.
                sum += a * (dx ? tx : 1 - tx) * (dy ? ty : 1 - ty);
            }
        return sum;
    }
    static int alpha(uint32_t p) { return int(p >> 24); }
    // Premultiplied red: a half transparent pure red pixel reads about 128, and a fully
    // transparent one reads 0.
    static int red(uint32_t p) { return int((p >> 16) & 0xff); }
};

// Scans the whole manifest and keeps its order, which the series test relies on to compare
// neighbouring frames. An unknown kind gives an empty list, and a loop over that passes without
// checking anything; the counts in ParsesAndListsThePack guard against it.
std::vector<const Entry*> of_kind(const std::string& kind) {
    std::vector<const Entry*> out;
    for (auto& e : manifest().entries)
        if (e.kind == kind) out.push_back(&e);
    return out;
}

}  // namespace

TEST(AssetManifest, ParsesAndListsThePack) {
    const Manifest& m = manifest();
    // The message is built only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(m.errors.empty()) << m.errors.front();
    // Pictures have a lower bound and may grow in number; the sounds, particle files and fonts are
    // counted exactly.
    EXPECT_GE(of_kind("png").size(), 680u);
    EXPECT_EQ(of_kind("mp3").size(), 42u);
    EXPECT_EQ(of_kind("plist").size(), 19u);
    EXPECT_EQ(of_kind("font").size(), 1u);
    // a few names the game asks for, as patterns and frame series
    for (const char* n : {"CL_Bag_8.png", "LD_Loading_4.png", "CL_Loader_2.png", "ODCV_Tayer_3.png", "IC_Stiches_11.png",
                          "ICRMV_DropAnim_17.png", "PLNV_EyeParts_9_5.png", "DV_Dress_Use_6_2.png", "MV_Earring_Thumb_5.png",
                          "CC_Coin_Frame_10.png", "MainBgSound.mp3", "ohono.mp3", "SkyParticle.plist", "IMPACT.TTF"})
        EXPECT_NE(m.find(n), nullptr) << n;
}

TEST(AssetPictures, EveryPictureDecodesAtItsDeclaredSizeWithAlpha) {
    for (const Entry* e : of_kind("png")) {
        Image img(e->name);
        // Must stop here on failure: an error surface has no pixel data for the loops below. It
        // also ends the test, so later pictures go unchecked until this one decodes.
        ASSERT_TRUE(img.ok()) << e->name << " does not decode";
        EXPECT_EQ(img.w(), e->w) << e->name;
        EXPECT_EQ(img.h(), e->h) << e->name;
        // Cairo picks the surface format from the PNG, so a file saved without alpha arrives in
        // another format than ARGB32.
        EXPECT_EQ(cairo_image_surface_get_format(img.s), CAIRO_FORMAT_ARGB32) << e->name << " has no alpha channel";
        int opaque = 0;
        // Looks at every third pixel in both directions, about a ninth of the picture. The count
        // takes any alpha above 0, and paint that falls wholly between the samples is not seen.
        for (int y = 0; y < img.h(); y += 3)
            for (int x = 0; x < img.w(); x += 3) opaque += Image::alpha(img.px(x, y)) > 0;
        EXPECT_GT(opaque, 0) << e->name << " is empty";
    }
}

TEST(AssetPictures, FramesOfASeriesDifferFromOneAnother) {
    // Entries expanded from one pattern share their manifest line, which makes the line number the
    // key of a series.
    std::map<int, std::vector<const Entry*>> series;  // by manifest line
    for (const Entry* e : of_kind("png"))
        if (!e->ranges.empty()) series[e->line].push_back(e);
    for (auto& [line, files] : series) {
        // Compares each frame with the one before it, not with all others: frames 1 and 3 may be
        // equal as long as 2 differs from both.
        for (size_t k = 1; k < files.size(); ++k) {
            Image a(files[k - 1]->name), b(files[k]->name);
            ASSERT_TRUE(a.ok() && b.ok());
            // Frames of different size differ already, and the byte comparison below needs buffers
            // of equal length.
            if (a.w() != b.w() || a.h() != b.h()) continue;
            bool same = std::memcmp(cairo_image_surface_get_data(a.s), cairo_image_surface_get_data(b.s),
                                    size_t(cairo_image_surface_get_stride(a.s)) * a.h()) == 0;
            EXPECT_FALSE(same) << files[k - 1]->name << " and " << files[k]->name << " look the same";
        }
    }
}

// Checks the sizes declared in the manifest without opening a picture. They hold for the files too
// because EveryPictureDecodesAtItsDeclaredSizeWithAlpha compares the two.
TEST(AssetPictures, SizesMeetTheLayoutLimits) {
    // Both ends of each range are allowed values. A range of 1 to 4096 puts next to no demand on
    // that side.
    struct Limit { const char* name; int minW, maxW, minH, maxH; };
    // The road minimum worked out: the width must be 640 / 0.6 = 1066.7, so 1067. With its centre
    // at y 200 the top lies at 200 + 0.3 h and must reach 861, so h is at least 2203.3, hence
    // 2204.
    const Limit limits[] = {
        {"BT_Setting_Popup.png", 700, 4096, 580, 4096},  // close button at x 660
        {"BT_LCPopup.png", 800, 860, 1340, 1540},         // buttons at x up to 635, replay (415) in the middle;
                                                         // the icon ad at 800 inside, the buttons still on screen
        {"BT_EXIT_POPUP.png", 620, 4096, 200, 4096},
        {"CL_BG.png", 852, 852, 1136, 4096},
        {"CC_BG.png", 640, 640, 1700, 1700},
        {"ODCV_Blower.png", 1, 220, 1, 4096},
        {"WC_Left_Wire_1.png", 1, 4096, 1, 170}, {"WC_Left_Wire_2.png", 1, 4096, 1, 170}, {"WC_Left_Wire_3.png", 1, 4096, 1, 170},
        {"IC_Panel.png", 1700, 1850, 1, 4096},
        {"IC_Stiches_1.png", 200, 4096, 1, 4096},
        {"IC_Vaccume_Dirt_Remover.png", 100, 4096, 1, 4096},
        {"CBNV_SetNumber2_1.png", 1, 170, 1, 4096}, {"CBNV_SetNumber3_1.png", 1, 170, 1, 4096},
        {"CBNV_Popup_Box.png", 900, 1000, 950, 1050},
        // At scale 0.6 the runway view covers the window (x 0..640, y 641..861)
        // from (320, 630) to where the take-off leaves it, (320, 200).
        {"CBNV_CabinRoad_1.png", 1067, 4096, 2204, 4096}, {"CBNV_CabinRoad_2.png", 1067, 4096, 2204, 4096},
        {"PLNV_CakeDish.png", 1, 100, 70, 80}, {"PLNV_CakeUse_4.png", 1, 100, 1, 80}, {"PLNV_CakeThumb_1.png", 1, 64, 1, 64},
        {"PLNV_FoodThumb_1.png", 1, 150, 1, 4096},
        {"PLNV_Table.png", 300, 400, 500, 560},  // between passengers 11 and 12, its top under the drinks
        {"CLDRNKV_Machine.png", 500, 560, 600, 4096}, {"ICRMV_Machine.png", 680, 720, 800, 880},
        {"CA_Table_Dummy.png", 1, 120, 1, 100}, {"CA_Coffee_Machine.png", 520, 560, 580, 620},
        {"DV_MainPanel.png", 220, 260, 950, 1050}, {"DV_SidePanel.png", 220, 260, 1250, 1350}, {"DV_SidePanel_Btn.png", 1, 160, 1, 160},
        {"MV_Panel.png", 1500, 4096, 1, 4096}, {"MV_Side_Panel.png", 300, 360, 1150, 1250},
        {"Round_Indication.png", 1, 80, 1, 80}, {"PV_Parking_Plane_1.png", 1, 150, 1, 150}, {"CC_Helicopter.png", 1, 250, 1, 250},
        {"ID_Panel_Help.png", 960, 4096, 480, 4096}, {"ID_Panel.png", 850, 4096, 800, 4096},
    };
    for (const Limit& l : limits) {
        const Entry* e = manifest().find(l.name);
        // A name missing from the manifest ends the test here, before the null entry would be
        // read.
        ASSERT_NE(e, nullptr) << l.name;
        EXPECT_TRUE(e->w >= l.minW && e->w <= l.maxW && e->h >= l.minH && e->h <= l.maxH)
            << l.name << " is " << e->w << " x " << e->h;
    }
    for (const char* bg : {"LD_BG.png", "MS_BG_SKY.png", "MS_BG.png", "ID_BG_1.png", "ID_BG_2.png", "ID_BG_3.png", "OutdoorBg.png",
                           "IC_BG.png", "CabinBg.png", "PlaneBg.png", "CookingBg.png", "CA_BG_1.png", "CA_BG_2.png", "CA_BG_3.png",
                           "DV_BG.png", "MV_BG.png", "PV_BG.png"}) {
        const Entry* e = manifest().find(bg);
        ASSERT_NE(e, nullptr) << bg;
        // Backgrounds need a full 640 x 1136 at their own size, with no scaling counted in.
        EXPECT_TRUE(e->w >= 640 && e->h >= 1136) << bg << " does not cover the design space";
    }
}

TEST(AssetPictures, WindowGlassPiecesAreHitByTheirOwnPixels) {
    // hint points on screen and the pieces' centres: the pane at (320,568) and (319,634), scale 0.6
    struct Piece { const char* name; double cx, cy, hx, hy; };
    const Piece pieces[] = {{"IC_W_Use_Glass_1.png", 320, 568, 273, 410},
                            {"IC_W_Use_Glass_2.png", 319, 634, 240, 581},
                            {"IC_W_Use_Glass_3.png", 320, 568, 421, 731}};
    for (const Piece& p : pieces) {
        Image img(p.name);
        ASSERT_TRUE(img.ok());
        // The hint's distance from the piece's centre, turned from screen units into picture
        // pixels and measured from the middle of the canvas. For the first piece: (273 - 320) /
        // 0.6 = -78.3, so 78 pixels left of the middle.
        int x = int(std::lround((p.hx - p.cx) / 0.6 + img.w() / 2.0));
        // Screen y grows upwards and rows grow downwards, hence the minus. For the first piece
        // (410 - 568) / 0.6 = -263.3, which lands 263 rows below the middle.
        int y = int(std::lround(img.h() / 2.0 - (p.hy - p.cy) / 0.6));
        // px() does not check its arguments, so a point off the canvas has to stop the test first.
        ASSERT_TRUE(x >= 0 && x < img.w() && y >= 0 && y < img.h()) << p.name;
        uint32_t px = img.px(x, y);
        EXPECT_EQ(Image::alpha(px), 255) << p.name << " is not opaque at its hint point";
        // The overlap count at the end of this test tells a piece's pixels by red above 0, so a
        // piece without red would slip through it.
        EXPECT_GT(Image::red(px), 0) << p.name << " has no red at its hint point";
        EXPECT_EQ(Image::alpha(img.px(0, 0)), 0) << p.name << " is not transparent around the piece";
        // The canvas edge cuts no piece: its outline shows whole in the frame.
        int edge = 0;
        // Each step looks at two opposite borders at once. Corner pixels are seen by both loops,
        // which does no harm as the expected count is 0.
        for (int i = 0; i < img.w(); ++i) edge += Image::alpha(img.px(i, 0)) > 0 || Image::alpha(img.px(i, img.h() - 1)) > 0;
        for (int j = 0; j < img.h(); ++j) edge += Image::alpha(img.px(0, j)) > 0 || Image::alpha(img.px(img.w() - 1, j)) > 0;
        EXPECT_EQ(edge, 0) << p.name << " runs off its canvas";
    }
    // With a common centre, equal pixel coordinates mean the same place on screen. The loop takes
    // its bounds from the first picture for both, so the two canvases must be of one size. Piece 2
    // has another centre and is left out.
    Image a("IC_W_Use_Glass_1.png"), b("IC_W_Use_Glass_3.png");  // same centre: no shared pixels
    ASSERT_TRUE(a.ok() && b.ok());
    int shared = 0;
    for (int y = 0; y < a.h(); ++y)
        for (int x = 0; x < a.w(); ++x) shared += Image::red(a.px(x, y)) > 0 && Image::red(b.px(x, y)) > 0;
    EXPECT_EQ(shared, 0);
}

TEST(AssetPictures, NewWindowPaneFillsTheFramesOpening) {
    // The pane stands at (320, 568) at scale 0.6; the opening is (154, 451) 309 x 306.
    Image img("IC_W_Use_Glass_4.png");
    ASSERT_TRUE(img.ok());
    // Takes a screen point, not a pixel. Points beyond the canvas read as clear, so the spots
    // outside the opening may lie off the picture.
    auto alpha_at = [&](double x, double y) {
        // The point (308, 604) is -12 and +36 from the pane's centre, so it is read 20 pixels left
        // of the middle and 60 rows above it.
        int px = int(std::lround((x - 320) / 0.6 + img.w() / 2.0));
        int py = int(std::lround(img.h() / 2.0 - (y - 568) / 0.6));
        if (px < 0 || px >= img.w() || py < 0 || py >= img.h()) return 0;
        return int(Image::alpha(img.px(px, py)));
    };
    // The opening runs over x 154..463 and y 451..757. The clear spots lie 3 to 5 units beyond its
    // left, right, lower and upper edges, so a pane even slightly too large is caught.
    struct Spot { double x, y; bool glass; } spots[] = {
        {308, 604, true},  {180, 480, true},  {440, 480, true},  {180, 720, true},  {440, 720, true},
        {150, 604, false}, {468, 604, false}, {308, 446, false}, {200, 760, false},
    };
    // A glass spot needs full alpha 255, while a clear spot passes with anything below 255, so a
    // soft edge is allowed there.
    for (const Spot& s : spots)
        EXPECT_EQ(alpha_at(s.x, s.y) == 255, s.glass) << "at " << s.x << "," << s.y;
}

TEST(AssetPictures, BoardsLeaveTheSignsOnThemVisible) {
    // The boards draw above the signs (z 1 over z 0, all at 0.6): wherever a sign
    // has paint, the board above it must be clear. (u, v): the sign's centre from
    // the board's lower-left corner, in pixels, from the scene layout.
    auto at = [](double bx, double by, double w, double h, double sx, double sy) {
        // Sign centre relative to board centre, in board pixels, then moved to the board's
        // lower-left corner. The first sign: (404 - 496) / 0.6 + 220 = 66.67 and (490 - 464) / 0.6
        // + 110 = 153.33.
        return std::pair<double, double>{(sx - bx) / 0.6 + w / 2, (sy - by) / 0.6 + h / 2};
    };
    struct Place { const char* board; double bx, by, w, h; const char* sign; double sx, sy; };
    // A board is repeated for each sign under it. The destination board stands in two places, so
    // one picture has to leave room for two different sets of flags.
    const Place places[] = {
        {"ID_Class_Board.png", 496, 464, 440, 220, "ID_Class_Use_1.png", 404, 490},
        {"ID_Class_Board.png", 496, 464, 440, 220, "ID_Class_Use_2.png", 481, 490},
        {"ID_Class_Board.png", 496, 464, 440, 220, "ID_Class_Use_3.png", 559, 490},
        {"ID_Seat_Board.png", 494, 362, 440, 200, "ID_Seat_Use_1.png", 423, 374},
        {"ID_Seat_Board.png", 494, 362, 440, 200, "ID_Seat_Use_2.png", 524, 374},
        {"ID_Destination_Board.png", 162, 466, 400, 180, "ID_Flag_Use_1.png", 72, 474},
        {"ID_Destination_Board.png", 162, 466, 400, 180, "ID_Flag_Use_2.png", 144, 477},
        {"ID_Destination_Board.png", 162, 466, 400, 180, "ID_Flag_Use_3.png", 220, 477},
        {"ID_Destination_Board.png", 161, 354, 400, 180, "ID_Flag_Use_4.png", 70, 365},
        {"ID_Destination_Board.png", 161, 354, 400, 180, "ID_Flag_Use_5.png", 145, 367},
        {"ID_Destination_Board.png", 161, 354, 400, 180, "ID_Flag_Use_6.png", 219, 368},
    };
    for (const Place& pl : places) {
        Image board(pl.board), sign(pl.sign);
        ASSERT_TRUE(board.ok() && sign.ok());
        // The offsets are worked out from the w and h in the table, so a board of any other size
        // would be measured in the wrong place.
        ASSERT_TRUE(board.w() == pl.w && board.h() == pl.h) << pl.board;
        auto [u, v] = at(pl.bx, pl.by, pl.w, pl.h, pl.sx, pl.sy);
        int covered = 0, painted = 0;
        for (int y = 0; y < sign.h(); ++y)
            for (int x = 0; x < sign.w(); ++x) {
                if (Image::alpha(sign.px(x, y)) == 0) continue;
                ++painted;
                // Centre of the sign's pixel in board coordinates, with v turned from the lower
                // edge to the upper one: for v = 153.33 on a board 220 high, the sign's centre is
                // 66.67 below the top.
                double bx = u - sign.w() / 2.0 + x + 0.5, by = board.h() - v - sign.h() / 2.0 + y + 0.5;
                // The offsets are fractions, so the board is read between its pixels. Any alpha
                // above 0 counts as cover, even a faint fringe; places beyond the board read 0 and
                // are free.
                covered += board.alpha_at(bx, by) > 0;
            }
        // Without this an empty sign would pass, having no pixels to cover.
        ASSERT_GT(painted, 0) << pl.sign;
        EXPECT_EQ(covered, 0) << pl.board << " covers " << covered << " of the " << painted << " painted pixels of " << pl.sign;
    }
    Image board("ID_Class_Board.png");  // still a board: a frame around the slots
    ASSERT_TRUE(board.ok());
    // A fully transparent board would satisfy all the checks above; this point near the middle of
    // the right edge must carry paint.
    EXPECT_GT(Image::alpha(board.px(board.w() - 4, board.h() / 2)), 200);
}

TEST(AssetPictures, PassengersShowTheirEyesThroughHolesOfTheSameShape) {
    // At the desk and in the cafeteria eye parts 1 (whites) and 2 (pupils) are
    // children behind the passenger, part 1 centred on the eye point (from the
    // picture's lower-left corner). The whites must show through, and nothing
    // else may show through around them.
    struct Eyes { int who; double u, v; };
    const Eyes eyes[] = {{1, 84.48, 441.71}, {2, 115.2, 397.33}, {3, 87.04, 356.37}, {4, 81.07, 298.35}, {5, 141.65, 451.09}};
    for (const Eyes& e : eyes) {
        std::string body_name = "PLNV_Charcter_" + std::to_string(e.who) + ".png";
        std::string part_name = "PLNV_EyeParts_" + std::to_string(e.who) + "_1.png";
        Image body(body_name), part(part_name);
        ASSERT_TRUE(body.ok() && part.ok());
        double ox = e.u - part.w() / 2.0, oy = body.h() - e.v - part.h() / 2.0;  // part's top-left in the body
        // Requires the surrounding 5 x 5 pixels to be fully opaque. This drops the soft rim of the
        // whites, and any pixel within 2 of the canvas edge.
        auto solid = [&](int x, int y) {  // deep inside the part's paint
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    int X = x + dx, Y = y + dy;
                    if (X < 0 || Y < 0 || X >= part.w() || Y >= part.h() || Image::alpha(part.px(X, Y)) < 255) return false;
                }
            return true;
        };
        auto enclosed = [&](int x, int y) {  // body on both sides: a hole, not the air beside the head
            bool left = false, right = false;
            // Walks the row once and marks the side on which solid body is found. Column x itself
            // counts for neither side, since k != x is false there.
            for (int k = 0; k < body.w(); ++k)
                if (Image::alpha(body.px(k, y)) >= 250) (k < x ? left : right) |= k != x;
            return left && right;
        };
        int hidden = 0, inside = 0, leaks = 0;
        for (int y = 0; y < part.h(); ++y)
            for (int x = 0; x < part.w(); ++x) {
                if (!solid(x, y)) continue;
                ++inside;
                // Some cover is tolerated: body alpha up to 64, about a quarter, still lets the
                // white show.
                hidden += body.alpha_at(ox + x + 0.5, oy + y + 0.5) > 64;
            }
        // The part's rectangle rounded outwards to whole body pixels, so partly covered pixels at
        // its border are looked at too. It may reach past the body, which the next test filters
        // out.
        for (int y = int(std::floor(oy)); y <= int(std::ceil(oy + part.h())); ++y)
            for (int x = int(std::floor(ox)); x <= int(std::ceil(ox + part.w())); ++x) {
                // The order matters: enclosed() reads a whole body row unchecked and is also the
                // costly step, so it comes after the range tests.
                if (x < 0 || y < 0 || x >= body.w() || y >= body.h() || !enclosed(x, y)) continue;
                // share of the background that shows through both pictures
                double through = (1 - Image::alpha(body.px(x, y)) / 255.0) * (1 - part.alpha_at(x + 0.5 - ox, y + 0.5 - oy) / 255.0);
                // Two half transparent layers let 0.5 x 0.5 = 0.25 through and count as a leak. A
                // body alpha of 230 alone lets 0.098 through and does not.
                leaks += through > 0.1;
            }
        // If no pixel of the part were solid, the count of hidden ones would be 0 and prove
        // nothing.
        ASSERT_GT(inside, 0) << part_name;
        EXPECT_EQ(hidden, 0) << body_name << " hides " << hidden << " of " << inside << " pixels of the eye whites";
        EXPECT_EQ(leaks, 0) << body_name << " is see-through at " << leaks << " pixels that " << part_name << " does not fill";
        // both eyes, left and right of the eye point
        for (double side : {-1.0, 1.0})
            EXPECT_LT(body.alpha_at(e.u + side * body.w() * 0.14, body.h() - e.v), 1) << body_name;
    }
}

TEST(AssetPictures, DressUpCapsSitOnTheHairNotUnderIt) {
    // Dress-up: cap and hair stand at local z 2 with the hair added later,
    // so the hair draws over the cap. The cap (at (335,1042) in the doll's
    // container) stands at (345,1690) on the 640 x 1800 body canvas (y up,
    // both at Item_Scale); the hair must leave every pixel of it showing.
    Image hair("DV_Hair.png");
    ASSERT_TRUE(hair.ok());
    for (int n = 1; n <= 6; ++n) {
        std::string cap_name = "DV_Cap_Use_" + std::to_string(n) + ".png";
        Image cap(cap_name);
        ASSERT_TRUE(cap.ok());
        // Both pictures share one scale, so the offsets are plain pixels. On a canvas 1800 high
        // the cap's centre is 110 below the top; a cap of 200 x 100 would begin at (245, 60).
        double ox = 345 - cap.w() / 2.0, oy = hair.h() - 1690 - cap.h() / 2.0;  // cap's top-left on the canvas
        int covered = 0, solid = 0;
        for (int y = 0; y < cap.h(); ++y)
            for (int x = 0; x < cap.w(); ++x) {
                // Just the fully opaque pixels are judged, so the cap's soft outline may run under
                // the hair.
                if (Image::alpha(cap.px(x, y)) < 255) continue;
                ++solid;
                // Hair up to alpha 32, about an eighth, is let pass as a faint edge.
                covered += hair.alpha_at(ox + x + 0.5, oy + y + 0.5) > 32;
            }
        ASSERT_GT(solid, 0) << cap_name;
        EXPECT_EQ(covered, 0) << "DV_Hair.png covers " << covered << " of " << solid << " pixels of " << cap_name;
    }
}

TEST(AssetPictures, DressUpArrowReadsTheSameTurnedOver) {
    // The down arrow is the up arrow turned over top to bottom (turned half
    // round and mirrored): the picture must be mirror-symmetric left to
    // right, so that it shows no mirrored text or shape.
    Image arrow("DV_UP_Btn.png");
    ASSERT_TRUE(arrow.ok());
    int differ = 0, painted = 0;
    for (int y = 0; y < arrow.h(); ++y)
        for (int x = 0; x < arrow.w(); ++x) {
            // Runs over the full width, so each pair of mirrored pixels is met twice and an uneven
            // pair adds 2. In an odd width the middle column is compared with itself.
            uint32_t a = arrow.px(x, y), b = arrow.px(arrow.w() - 1 - x, y);
            painted += Image::alpha(a) > 0;
            // A pixel counts once even if both alpha and red differ. The margin of 64 lets
            // slightly uneven edge smoothing pass.
            differ += std::abs(Image::alpha(a) - Image::alpha(b)) > 64 || std::abs(Image::red(a) - Image::red(b)) > 64;
        }
    ASSERT_GT(painted, 0);
    // Half a percent, rounded down: 10000 painted pixels allow 50 to differ, and fewer than 200
    // allow none.
    EXPECT_LE(differ, painted / 200) << differ << " of " << painted << " pixels differ from their mirror image";
}

TEST(AssetPictures, DimmerDimsWithoutBlackingOut) {
    Image dim("Black_Screen.png");
    ASSERT_TRUE(dim.ok());
    // Two opposite corners and the middle stand for the whole picture.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{dim.w() / 2, dim.h() / 2}, std::pair{dim.w() - 1, dim.h() - 1}}) {
        uint32_t p = dim.px(x, y);
        EXPECT_TRUE(Image::alpha(p) >= 150 && Image::alpha(p) <= 200) << "alpha " << Image::alpha(p);  // about 70 %
        // Holds at partial alpha too, because black stays 0 when multiplied by alpha.
        EXPECT_EQ(p & 0xffffff, 0u) << "not black";
    }
}

TEST(AssetPictures, PanelTitlesStayClearOfTheirChildren) {
    // A child drawn over the title would hide it: no title pixels (pure white) under
    // a child's box, and the title is still there, above the children. The title
    // is centred, so the middle half of the width is looked at.
    struct Box { double x, y, w, h; };  // centre and size, from the panel's lower-left corner
    // Panel coordinates have y upwards; the rows of the picture are reached through img.h() - y.
    struct Panel { const char* name; std::vector<Box> children; };
    const Panel panels[] = {
        {"ID_Panel_Help.png", {{143.83, 439, 190, 190}, {373.83, 439, 190, 190}, {610.5, 439, 190, 190}, {867.16, 439, 190, 190}}},
        {"ID_Panel.png", {{77, 750, 130, 130}, {517.17, 409, 700, 600}}},
    };
    // Exact opaque white only: smoothed letter edges and off-white paint do not count as title.
    auto white = [](uint32_t p) { return p == 0xffffffffu; };
    for (const Panel& pn : panels) {
        Image img(pn.name);
        ASSERT_TRUE(img.ok());
        int x0 = img.w() / 4, x1 = img.w() * 3 / 4, under = 0, above = 0;
        double top = 0;
        for (const Box& b : pn.children) {
            // Cuts the child's box down to the middle half of the panel. On a panel 960 wide that
            // is 240..720, and the first child of the help panel spans 48..238, so it comes out
            // empty and is skipped.
            int bx0 = std::max(x0, int(b.x - b.w / 2)), bx1 = std::min(x1, int(b.x + b.w / 2));
            if (bx0 >= bx1) continue;
            // Highest upper edge among the children that reach into the middle half; a skipped
            // child does not raise it.
            top = std::max(top, b.y + b.h / 2);
            // Turns the box into rows and clips it to the picture. On a panel 600 high, a child
            // centred at 439 and 190 high covers rows 66 to 255.
            for (int y = std::max(0, int(img.h() - b.y - b.h / 2)); y < std::min(img.h(), int(img.h() - b.y + b.h / 2)); ++y)
                for (int x = bx0; x < bx1; ++x) under += white(img.px(x, y));
        }
        // The title must be found between the top 5 % of the rows, which are left out, and the
        // highest child: rows 30 to 65 in a help panel 600 high.
        for (int y = int(img.h() * 0.05); y < img.h() - top; ++y)
            for (int x = x0; x < x1; ++x) above += white(img.px(x, y));
        EXPECT_EQ(under, 0) << pn.name << ": " << under << " title pixels under its children";
        EXPECT_GT(above, 200) << pn.name << ": no title above its children";
    }
}

TEST(AssetPictures, LevelCompletePopupHoldsItsButtonsAndTheIconAd) {
    // On a screen of the design's shape the popup stands at (320, 400), scale 0.6;
    // its buttons are children at (u, v) from its lower-left corner, and the icon
    // ad, placed at (320, 800) on the screen, is meant to show inside it.
    Image img("BT_LCPopup.png");
    ASSERT_TRUE(img.ok());
    const double scale = 0.6, cx = 320, cy = 400;
    // Popup height v, from its lower edge, to screen y. With a popup 1400 high, v = 89.33 lands at
    // 400 + 0.6 x (89.33 - 700) = 33.6.
    auto screen_y = [&](double v) { return cy + scale * (v - img.h() / 2.0); };
    // The ad's screen point in popup pixels. It lies 400 / 0.6 = 666.67 above the popup's middle,
    // so a popup 1340 high, the least that SizesMeetTheLayoutLimits allows, has it just 3.3 pixels
    // below the top.
    double ax = (320 - cx) / scale + img.w() / 2.0, av = (800 - cy) / scale + img.h() / 2.0;
    EXPECT_GT(img.alpha_at(ax, img.h() - av), 250) << "the icon ad's point is off the popup";
    struct Child { const char* name; double u, v; };
    double buttons_top = 0;
    for (const Child& c : {Child{"LC_Level.png", 188.67, 189.33}, Child{"LC_REPLAY.png", 415.33, 189.33},
                           Child{"LC_NEXT.png", 635.33, 189.33}}) {
        Image b(c.name);
        ASSERT_TRUE(b.ok());
        // Children share the popup's scale, so their sizes are used as they are. The highest upper
        // edge becomes the lower limit of the title strip below.
        buttons_top = std::max(buttons_top, c.v + b.h() / 2.0);
        for (int dx : {-1, 1})
            for (int dy : {-1, 1}) {
                double u = c.u + dx * b.w() / 2.0, v = c.v + dy * b.h() / 2.0;
                // v counts from the lower edge and alpha_at() from the top, hence img.h() - v.
                // Each corner has to lie on practically opaque popup.
                EXPECT_GT(img.alpha_at(u, img.h() - v), 250) << c.name << ": corner (" << u << ", " << v << ") off the popup";
                EXPECT_GE(screen_y(v), 0) << c.name << " reaches below the screen";
            }
    }
    // The title shows between the icon ad's frame and the buttons, none of it under the frame.
    Image frame("Icon_Ad.png");
    ASSERT_TRUE(frame.ok());
    // Dividing by the popup's scale brings the frame into popup pixels: a frame 300 wide on screen
    // covers 500 of them.
    double fw = frame.w() / scale, fh = frame.h() / scale;
    auto white = [](uint32_t p) { return p == 0xffffffffu; };
    int under = 0, between = 0;
    for (int y = int(img.h() * 0.05); y < img.h(); ++y)
        for (int x = img.w() / 4; x < img.w() * 3 / 4; ++x) {
            double v = img.h() - y;
            if (!white(img.px(x, y))) continue;
            // White beside the frame at the frame's own height counts neither as hidden nor as
            // title, so it cannot make up for a title missing from the strip.
            if (v > av - fh / 2 && std::fabs(x - ax) < fw / 2) ++under;
            else if (v < av - fh / 2 && v > buttons_top) ++between;
        }
    EXPECT_EQ(under, 0) << under << " title pixels under the icon ad";
    EXPECT_GT(between, 200) << "no title between the icon ad and the buttons";
}

TEST(AssetPictures, BeltLoaderFootMeetsTheBagsPath) {
    // The loader (centre (457, 651) on screen once its strip stops, 0.6) must be under
    // the drop place and the delivered bag's ride, and under the cargo door at its top.
    for (const char* name : {"CL_Loader_1.png", "CL_Loader_2.png"}) {
        Image img(name);
        ASSERT_TRUE(img.ok());
        for (auto [sx, sy] : {std::pair{468.0, 427.0}, std::pair{451.0, 400.0}, std::pair{451.0, 448.0}, std::pair{463.0, 735.0}}) {
            // The screen point in picture pixels: (468, 427) is 11 right of and 224 below the
            // loader's centre, so it is read 18.3 columns right of the middle and 373.3 rows down
            // from it.
            double x = (sx - 457) / 0.6 + img.w() / 2.0, y = img.h() / 2.0 - (sy - 651) / 0.6;
            EXPECT_GT(img.alpha_at(x, y), 250) << name << " is see-through at (" << sx << ", " << sy << ")";
        }
    }
}

TEST(AssetPictures, CoffeePourEndsWithTheStreamGone) {
    // The cafeteria's stream plays frames 1 to 10 once and then stays shown
    // with its last frame: the pour must reach the cup and then be over.
    auto painted_rows = [](const Image& img) {
        // Starting at {height, -1} makes the first painted row replace both values. A blank
        // picture keeps -1 as its last row.
        std::pair<int, int> rows{img.h(), -1};  // first and last row with paint, from the top
        for (int y = 0; y < img.h(); ++y)
            for (int x = 0; x < img.w(); ++x)
                if (Image::alpha(img.px(x, y)) > 0) rows = {std::min(rows.first, y), std::max(rows.second, y)};
        return rows;
    };
    Image full("CA_Liquid_Flow_7.png"), last("CA_Liquid_Flow_10.png");
    ASSERT_TRUE(full.ok() && last.ok());
    auto [full_top, full_bottom] = painted_rows(full);
    // For a stream 400 high the paint must begin above row 40 and, by the next check, end below
    // row 360.
    EXPECT_LT(full_top, full.h() / 10) << "the full stream starts at the tap";
    EXPECT_GT(full_bottom, full.h() * 9 / 10) << "the full stream reaches the cup";
    auto [last_top, last_bottom] = painted_rows(last);
    // The last frame may not be blank: a last row of -1 would otherwise pass the check below.
    ASSERT_GE(last_bottom, 0);
    EXPECT_LT(last_bottom, last.h() / 5) << "the last frame still shows a stream";
}

// The audio device is opened once for the whole suite and shared by its tests, since chunks are
// converted to the format of the open device on loading.
class AssetSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Lets the tests run on machines without sound hardware. The 0 keeps a driver already set
        // in the environment, and SDL reads the variable during SDL_Init, so it has to come first.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        // Signed 16-bit stereo: the tests below read samples as Sint16, and the loop test takes 4
        // bytes as one frame.
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        // Undone in the reverse order of the set-up, the mixer before SDL itself.
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
    static double seconds(const Mix_Chunk* c) {
        int rate, ch;
        Uint16 fmt;
        // Asks for the format really opened, which is what the chunk's bytes are in. At 44100 Hz,
        // 16-bit stereo, a second takes 44100 x 2 x 2 = 176400 bytes.
        Mix_QuerySpec(&rate, &fmt, &ch);
        return double(c->alen) / (rate * ch * (SDL_AUDIO_BITSIZE(fmt) / 8));
    }
};

TEST_F(AssetSounds, EveryMp3Decodes) {
    for (const Entry* e : of_kind("mp3")) {
        // Despite its name the call takes MP3 as well; it decodes the entire file into memory, so
        // length and peak can be read straight from the buffer.
        Mix_Chunk* c = Mix_LoadWAV(asset(e->name).c_str());
        ASSERT_NE(c, nullptr) << e->name << ": " << Mix_GetError();
        double s = seconds(c);
        // The allowed length depends on the shape given in the manifest; a shape other than music
        // or speech falls under the last, widest rule for effects.
        if (e->shape == "music") EXPECT_GE(s, 20.0) << e->name;
        else if (e->shape == "speech") EXPECT_TRUE(s > 0.3 && s < 3.0) << e->name << " lasts " << s << " s";
        else EXPECT_TRUE(s > 0.04 && s < 6.0) << e->name << " lasts " << s << " s";
        Sint16* pcm = reinterpret_cast<Sint16*>(c->abuf);
        int peak = 0;
        // alen counts bytes, so half of it is the number of samples, both channels together.
        // Widening to int first lets -32768 become 32768.
        for (Uint32 k = 0; k < c->alen / 2; ++k) peak = std::max(peak, std::abs(int(pcm[k])));
        EXPECT_GT(peak, 3000) << e->name << " is silent";
        Mix_FreeChunk(c);
    }
}

TEST_F(AssetSounds, BackgroundMusicLoopsWithoutAClick) {
    Mix_Chunk* c = Mix_LoadWAV(asset("MainBgSound.mp3").c_str());
    ASSERT_NE(c, nullptr);
    const Sint16* pcm = reinterpret_cast<const Sint16*>(c->abuf);
    size_t n = c->alen / 4;  // stereo frames
    // At least 20 seconds, and with that never an empty buffer, which n - 1 below depends on.
    ASSERT_GT(n, 44100u * 20);
    double step = 0;
    // Largest jump between neighbouring samples of the left channel, which holds the even indexes.
    // It serves as the measure of what the music does anyway.
    for (size_t k = 1; k < n; ++k) step = std::max(step, double(std::abs(pcm[2 * k] - pcm[2 * k - 2])));
    // The jump heard when the last frame is followed by the first again. It may be no larger than
    // a jump inside the piece.
    double seam = std::abs(pcm[0] - pcm[2 * (n - 1)]);
    EXPECT_LE(seam, step) << "the end does not meet the start";
    // 12 bars of 4 beats are 48 beats, and at 120 a minute they last 24 seconds.
    EXPECT_NEAR(seconds(c), 24.0, 0.1);  // whole bars: 12 bars at 120 bpm
    Mix_FreeChunk(c);
}

namespace {

// Reads the top-level dict into a flat map of texts. On failure err is filled and the map is
// empty; on success err is not touched, so the caller passes in an empty string.
std::map<std::string, std::string> read_plist(const std::string& path, std::string& err) {
    std::map<std::string, std::string> kv;
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) { err = doc.ErrorStr(); return kv; }
    auto* dict = doc.FirstChildElement("plist") ? doc.FirstChildElement("plist")->FirstChildElement("dict") : nullptr;
    if (!dict) { err = "no plist dict"; return kv; }
    for (auto* k = dict->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
        // In a plist the value is the element right after its key. Its type tag is ignored, a
        // value without text is left out, and of two equal keys the later one wins.
        auto* v = k->NextSiblingElement();
        if (v && v->GetText()) kv[k->GetText()] = v->GetText();
    }
    return kv;
}

std::vector<unsigned char> unbase64(const std::string& s) {
    std::vector<unsigned char> out;
    // bits is the number of collected bits beyond one whole byte, so -8 means none yet.
    int val = 0, bits = -8;
    for (unsigned char c : s) {
        const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        const char* p = std::strchr(t, c);
        // strchr also finds the terminating zero, so a zero byte needs its own test. Line breaks,
        // blanks and the padding sign are skipped.
        if (!p || c == 0) continue;
        val = (val << 6) + int(p - t);
        bits += 6;
        // A byte is ready once 8 bits are in. For "TWFu": T and W bring bits to 4 and give 77 (M),
        // F brings it to 2 and gives 97 (a), u brings it to 0 and gives 110 (n).
        if (bits >= 0) { out.push_back((unsigned char)((val >> bits) & 0xff)); bits -= 8; }
    }
    return out;
}

}  // namespace

TEST(AssetParticles, EveryPlistParsesWithSaneValues) {
    const char* required[] = {"emitterType", "maxParticles", "duration", "particleLifespan", "particleLifespanVariance", "angle",
                              "angleVariance", "startParticleSize", "finishParticleSize", "startColorRed", "startColorAlpha",
                              "finishColorAlpha", "blendFuncSource", "blendFuncDestination", "textureFileName", "gravityx",
                              "gravityy", "speed", "maxRadius", "minRadius", "rotatePerSecond", "sourcePositionVariancex"};
    int embedded = 0;
    std::map<std::string, std::map<std::string, std::string>> all;
    for (const Entry* e : of_kind("plist")) {
        std::string err;
        auto kv = read_plist(asset(e->name), err);
        ASSERT_TRUE(err.empty()) << e->name << ": " << err;
        for (const char* k : required) EXPECT_TRUE(kv.count(k)) << e->name << " lacks " << k;
        // A missing key reads as an empty text and so as 0, which the range checks on particle
        // count and lifespan then reject.
        double max = std::atof(kv["maxParticles"].c_str()), life = std::atof(kv["particleLifespan"].c_str());
        double dur = std::atof(kv["duration"].c_str());
        EXPECT_TRUE(max >= 1 && max <= 1000) << e->name;
        EXPECT_GT(life, 0) << e->name;
        // Either the exact value -1 or a burst of at most 2 seconds; 0 is refused.
        EXPECT_TRUE(dur == -1 || (dur > 0 && dur <= 2)) << e->name << " duration " << dur;
        // The named texture must be in the pack as a file even when the plist also carries the
        // picture inside it.
        Image tex(kv["textureFileName"]);
        EXPECT_TRUE(tex.ok()) << e->name << ": texture " << kv["textureFileName"];
        if (kv.count("textureImageData")) {
            ++embedded;
            auto gz = unbase64(kv["textureImageData"]);
            // Room for 1 MiB. A larger picture would not reach the end of the stream in the single
            // inflate call and would fail there.
            std::vector<unsigned char> png(1 << 20);
            z_stream z{};
            // 15 is the largest window, and adding 32 makes zlib recognise a gzip or a zlib header
            // by itself.
            ASSERT_EQ(inflateInit2(&z, 15 + 32), Z_OK);
            z.next_in = gz.data();
            z.avail_in = uInt(gz.size());
            z.next_out = png.data();
            z.avail_out = uInt(png.size());
            EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END) << e->name;
            // Cut to the bytes really written, so the size check and the signature comparison do
            // not look at the zero filling.
            png.resize(z.total_out);
            inflateEnd(&z);
            ASSERT_GT(png.size(), 8u);
            EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0) << e->name;
        }
        all[e->name] = kv;
    }
    // Makes sure the decoding branch above ran at least once.
    EXPECT_GE(embedded, 1);
    // Compares the text as written in the file, so "-1.0" would not do.
    EXPECT_EQ(all["SkyParticle.plist"]["duration"], "-1");
    EXPECT_LE(std::atof(all["Tool_Complete.plist"]["duration"].c_str()), 0.5);
    // The burst that closes a phase must be richer than the one for a single tool.
    EXPECT_GT(std::atof(all["PhaseCompleteParticle.plist"]["maxParticles"].c_str()),
              std::atof(all["Tool_Complete.plist"]["maxParticles"].c_str()));
    EXPECT_EQ(all["WaterParticle.plist"]["duration"], "-1");
}

TEST(AssetFont, ImpactStandInLoadsAndCarriesItsLicence) {
    std::ifstream f(asset("IMPACT.TTF"), std::ios::binary);
    unsigned char magic[4] = {};
    f.read(reinterpret_cast<char*>(magic), 4);
    // A TrueType file opens with the bytes 0, 1, 0, 0. The array starts as zeros, so a missing or
    // empty file fails on the second byte.
    EXPECT_TRUE(magic[0] == 0 && magic[1] == 1 && magic[2] == 0 && magic[3] == 0) << "not a TrueType file";
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFont(asset("IMPACT.TTF").c_str(), 80);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, "16", SDL_Color{255, 255, 0, 255});
    ASSERT_NE(s, nullptr);
    // Two digits at size 80 have to take up real width; missing or empty glyphs could load without
    // an error.
    EXPECT_GT(s->w, 40);
    SDL_FreeSurface(s);
    // The font has to be closed while the library is still running, so before TTF_Quit.
    TTF_CloseFont(font);
    TTF_Quit();
    const Entry* e = manifest().find("IMPACT.TTF");
    ASSERT_NE(e, nullptr);
    // The licence's file name comes from the font's manifest entry. A missing file makes file_size
    // throw, which fails the test as well.
    EXPECT_GT(std::filesystem::file_size(asset(e->str("licence_name"))), 100u);
}
