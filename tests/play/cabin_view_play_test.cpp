// Level 1, the cabin controls and the take-off, played as a child plays it:
// from the level map through the six tasks to the level-complete popup, by
// touches only, reading from the scene graph where to touch.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "activities/cabin/Cabin_View.h"
#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/scene/node.h"
#include "platform/services/assets.h"
#include "platform/services/audio.h"
#include "shell/Globals.h"
#include "tests/play/play_helper.h"

using namespace vl;
using namespace play;

namespace {

Cabin_View* cabin() { return kit::scene_of<Cabin_View>(); }

// A picture among the cabin layer's own children.
Node* on_layer(const std::string& picture, bool shown = true) {
    Node* v = cabin();
    if (!v) return nullptr;
    for (Node* c : v->children())
        if (c->picture() == picture && (!shown || drawn(c))) return c;
    return nullptr;
}

struct Cabin_Player {
    Game& g;

    Node* layer() { return cabin(); }
    Node* tool() { return cabin()->tool_sprite(); }

    // The arrow points just above `n` and the scene takes touches.
    bool hinted(const Node* n) {
        Node* arrow = find_shown("Arrow_Indication.png");
        if (!arrow || !n || !input_on()) return false;
        Vec2 a = centre(arrow), b = centre(n);
        return std::fabs(a.x - b.x) < 5 && a.y > b.y;
    }
    bool wait_hint(const std::string& picture, double timeout = 6) {
        bool ok = g.wait_until([&] { return hinted(on_layer(picture)); }, timeout);
        if (!ok) ADD_FAILURE() << "no hint on " << picture << "\n" << dump_running_scene_json();
        return ok;
    }
    // Shown, still and done growing.
    bool settled(const Node* n) { return n && drawn(n) && !busy(n); }

    void wipe_panel() {
        ASSERT_TRUE(wait_hint("CBNV_ClothThumb.png"));
        Node* cloth = on_layer("CBNV_ClothThumb.png");
        Vec2 at = centre(cloth);
        g.press(at);
        EXPECT_FALSE(drawn(cloth));
        EXPECT_FALSE(buttons_shown());
        EXPECT_TRUE(drawn(tool()));
        for (int i = 1; i <= Cabin_View::kDirts; ++i) {
            Node* dirt = on_layer(kit::numbered("CBNV_Dirt_%d.png", i), false);
            ASSERT_NE(dirt, nullptr);
            Vec2 d = centre(dirt);
            // The arrow moves on to the next spot as each comes clean.
            EXPECT_TRUE(hinted(dirt) || !input_on() || i == 1) << "spot " << i;
            g.glide(at, d, 0.2);
            for (int k = 0; dirt->opacity() > 0 && k < 80; ++k) g.glide(d, d + Vec2{k % 2 ? 10.0f : -10.0f, 4}, 1.0 / 60);
            EXPECT_EQ(dirt->opacity(), 0) << "spot " << i;
            at = d;
        }
        g.release(at);
        // The bar is full, the cloth leaves and the arrow moves to the switches.
        ASSERT_TRUE(wait_hint("CBNV_UpperBtnThumb.png"));
        EXPECT_FALSE(drawn(on_layer("CBNV_ClothThumb.png", false)));
        EXPECT_FALSE(drawn(find_shown("LD_Progress_Back.png")));
    }

    void set_switches() {
        Node* button = on_layer("CBNV_UpperBtnThumb.png");
        g.driver().tap(centre(button));
        Node* box = nullptr;
        ASSERT_TRUE(g.wait_until([&] { return settled(box = on_layer("CBNV_Popup_Box.png")); }, 2));
        EXPECT_TRUE(drawn(on_layer("Black_Screen.png")));
        for (int i = 1; i <= Cabin_View::kSwitches; ++i) {
            Node* off = find_shown("CBNV_Popup_Off.png");
            ASSERT_NE(off, nullptr) << "switch " << i;
            g.driver().tap(centre(off));
            EXPECT_EQ(off->picture(), "CBNV_Popup_On.png");
        }
        EXPECT_EQ(find_pictures("CBNV_Popup_Green.png").size(), size_t(Cabin_View::kSwitches));
        // The box folds away, the button turns done and the arrow moves on.
        ASSERT_TRUE(wait_hint("CBNV_TempratureThumb.png"));
        EXPECT_FALSE(drawn(box));
        EXPECT_NE(on_layer("CBNV_UpperBtnThumb2.png"), nullptr);
    }

    // Drags a piece so the carried picture's centre lands on `to`.
    void drag_piece(Node* piece, Vec2 to) {
        Vec2 from = centre(piece);
        g.press(from);
        g.glide(from, from + Vec2{0, 10}, 1.0 / 60);
        Vec2 lift = centre(tool()) - (from + Vec2{0, 10});
        g.glide(from + Vec2{0, 10}, to - lift, 0.4);
        g.release(to - lift);
    }

    // Step 2 (temperature, set 2) or 3 (map, set 3); the first set also drops
    // a piece on another piece's target first, which sends it back.
    void set_pieces(const char* button, const char* box_picture, int set, const char* next_button, bool wrong_first) {
        g.driver().tap(centre(on_layer(button)));
        const std::string pattern = "CBNV_SetNumber" + std::to_string(set) + "_%d.png";
        // On the layer the pieces stand at z 2, above their silhouettes.
        auto piece = [&](int i) {
            for (Node* n : layer()->children())
                if (n->picture() == kit::numbered(pattern.c_str(), i) && n->local_z_order() == 2) return n;
            return static_cast<Node*>(nullptr);
        };
        auto in_box = [&](int i) {
            for (Node* n : find_pictures(kit::numbered(pattern.c_str(), i)))
                if (n->parent() && n->parent()->picture() == box_picture) return n;
            return static_cast<Node*>(nullptr);
        };
        ASSERT_TRUE(g.wait_until([&] { return settled(piece(Cabin_View::kPieces)); }, 3));
        ASSERT_NE(in_box(1), nullptr);
        if (wrong_first) {
            Node* p1 = piece(1);
            Vec2 home = p1->position();
            // Piece 1 carried over piece 2's place in the box.
            Vec2 from = centre(p1);
            g.press(from);
            EXPECT_TRUE(drawn(tool()));
            g.glide(from, from + Vec2{0, 10}, 1.0 / 60);
            Vec2 lift = centre(tool()) - (from + Vec2{0, 10});
            Vec2 other = centre(in_box(2));
            g.glide(from + Vec2{0, 10}, other - lift, 0.4);
            g.release(other - lift);
            EXPECT_FALSE(drawn(in_box(1)));
            ASSERT_TRUE(g.wait_until([&] { return drawn(p1) && !busy(tool()); }, 0.5));
            EXPECT_LT(std::hypot(p1->position().x - home.x, p1->position().y - home.y), 0.5f);
            EXPECT_FALSE(drawn(tool()));
            EXPECT_TRUE(buttons_shown());
        }
        for (int i = 1; i <= Cabin_View::kPieces; ++i) {
            SCOPED_TRACE("piece " + std::to_string(i));
            ASSERT_TRUE(g.wait_until([&] { return input_on() && drawn(piece(i)) && !busy(tool()); }, 2));
            drag_piece(piece(i), centre(in_box(i)));
            EXPECT_TRUE(drawn(in_box(i)));
            EXPECT_FALSE(drawn(piece(i)));
        }
        ASSERT_TRUE(wait_hint(next_button));
        EXPECT_FALSE(drawn(find_shown(box_picture)));
    }

    void set_power() {
        g.driver().tap(centre(on_layer("CBNV_OffThumb.png")));
        auto knobs = [&] {
            std::vector<Node*> out;
            for (Node* n : find_pictures("CBNV_Button.png"))
                if (n->parent() == layer() && drawn(n) && n != tool()) out.push_back(n);
            return out;
        };
        ASSERT_TRUE(g.wait_until([&] { return knobs().size() == size_t(Cabin_View::kSliders); }, 2));
        for (int i = 1; i <= Cabin_View::kSliders; ++i) {
            ASSERT_TRUE(g.wait_until([&] { return input_on() && !busy(tool()); }, 2));
            // The lowest knob on the layer that is still off.
            Node* knob = nullptr;
            for (Node* n : knobs())
                if (!knob || n->position().y < knob->position().y) knob = n;
            ASSERT_NE(knob, nullptr);
            Vec2 from = centre(knob);
            g.press(from);
            // The finger wanders sideways; the knob keeps to its column.
            g.glide(from, from + Vec2{60, 320}, 0.4);
            g.release(from + Vec2{60, 320});
            EXPECT_FALSE(drawn(knob));
        }
        EXPECT_EQ(find_pictures("CBNV_Popup_Green.png").size(), size_t(Cabin_View::kSwitches + Cabin_View::kSliders));
        ASSERT_TRUE(wait_hint("CBNV_LauncherThumb.png"));
        EXPECT_NE(on_layer("CBNV_OnThumb.png"), nullptr);
    }

    void take_off() {
        Node* runway = on_layer("CBNV_CabinRoad_2.png");
        ASSERT_NE(runway, nullptr);
        float start = runway->position().y;
        g.driver().tap(centre(on_layer("CBNV_LauncherThumb.png")));
        EXPECT_EQ(count_effect("Plane_Sound.mp3"), 1);
        EXPECT_TRUE(busy(on_layer("CabinBg.png")));  // shaking
        ASSERT_TRUE(g.wait_until([&] { return runway->position().y < start - 100; }, 4));
        EXPECT_TRUE(runway->picture() == "CBNV_CabinRoad_1.png" || runway->picture() == "CBNV_CabinRoad_2.png");
    }
};

TEST(Cabin_View_Play, MapToTheLevelCompletePopup) {
    ASSERT_EQ(Game::boots_in_process(), 0) << "one game per process: run the tests through ctest";
    Boot boot;
    boot.seed = 7;
    Game g(boot);
    ASSERT_TRUE(g.open_level_map()) << running_scene_name();
    ASSERT_TRUE(g.tap_level(1));
    ASSERT_TRUE(g.wait_for_scene("Cabin_View", 15)) << running_scene_name();
    EXPECT_EQ(Selected_Level, 1);

    Cabin_Player p{g};
    p.wipe_panel();
    if (HasFatalFailure()) return;
    p.set_switches();
    if (HasFatalFailure()) return;
    p.set_pieces("CBNV_TempratureThumb.png", "CBNV_Popup_Box2.png", 2, "CBNV_MapThumb.png", true);
    if (HasFatalFailure()) return;
    p.set_pieces("CBNV_MapThumb.png", "CBNV_Popup_Box3.png", 3, "CBNV_OffThumb.png", false);
    if (HasFatalFailure()) return;
    p.set_power();
    if (HasFatalFailure()) return;
    p.take_off();
    if (HasFatalFailure()) return;

    ASSERT_TRUE(g.wait_until(level_complete_shown, 12)) << dump_running_scene_json();
    EXPECT_TRUE(PopupOpen);
    EXPECT_EQ(count_effect("View_Done_Particle.mp3"), 1);
    EXPECT_EQ(count_effect("Plane_Sound.mp3"), 1);
    EXPECT_EQ(Assets::missing_count(), 0u) << missing_assets();
}

}  // namespace
