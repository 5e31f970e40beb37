#pragma once
// Level 7 played through touches, for the playthrough and for the scene's
// edge cases that need a step reached the way a child reaches it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "activities/ground/Outdoor_Cleaning_View.h"
#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/scene/node.h"
#include "platform/scene/progress_bar.h"
#include "platform/services/audio.h"
#include "shell/Globals.h"
#include "tests/play/play_helper.h"

namespace exterior {

using namespace vl;
using play::centre;
using play::drawn;
using play::find_shown;

inline std::string pic(const char* pattern, int n) {
    char b[64];
    std::snprintf(b, sizeof b, pattern, n);
    return b;
}

inline Node* layer_of(const char* cls) {
    Node* s = play::shown_scene();
    if (!s) return nullptr;
    for (Node* c : s->children())
        if (std::string(c->class_name()) == cls) return c;
    return nullptr;
}

inline Node* scene_layer() { return layer_of("Outdoor_Cleaning_View"); }

// A picture in the exterior layer (the plane group included), not in its
// hand or overlay.
inline Node* find_in(Node* n, const std::string& picture) {
    for (Node* c : n->children()) {
        std::string cls = c->class_name();
        if (cls == "Hand_Indication" || cls == "Setting_Panel") continue;
        if (c->picture() == picture) return c;
        if (Node* f = find_in(c, picture)) return f;
    }
    return nullptr;
}

inline Node* own(const std::string& picture) {
    Node* l = scene_layer();
    return l ? find_in(l, picture) : nullptr;
}

inline Node* thumb(int k) { return own(pic("ODCV_PanelThumb_%d.png", k)); }

// The tool sprite: the layer's child at z 2.
inline Node* tool() {
    Node* l = scene_layer();
    if (!l) return nullptr;
    for (Node* c : l->children())
        if (c->local_z_order() == 2 && std::string(c->kind()) == "Sprite") return c;
    return nullptr;
}

inline float fill() {
    Node* back = own("LD_Progress_Back.png");
    if (!back || back->children().empty()) return -1;
    return static_cast<ProgressBar*>(back->children().front())->percentage();
}

// The hint for the next tool: thumbnail k bright and pulsing, input on.
inline bool offered(int k) {
    Node* t = thumb(k);
    return t && drawn(t) && t->opacity() == 255 && t->number_of_running_actions() > 0 && play::input_on() &&
           !play::busy(tool());
}

inline bool arrow_shown() { return find_shown("Arrow_Indication.png") != nullptr; }

inline int count_effect(const std::string& file) {
    int n = 0;
    for (auto& r : Audio::instance().records())
        if (r.op == "effect" && r.file == file) ++n;
    return n;
}

inline int step() {
    auto* v = dynamic_cast<Outdoor_Cleaning_View*>(scene_layer());
    return v ? v->step() : -2;
}

// Boots the game and plays level 7 through touches: one helper per step,
// each leaving the scene ready for the next.
class Player : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(play::Game::boots_in_process(), 0) << "one game per process: run the tests through ctest";
        play::Boot boot;
        boot.seed = 7;
        g_ = std::make_unique<play::Game>(boot);
    }
    play::Game& g() { return *g_; }

    // --- the finger ------------------------------------------------------
    void press(Vec2 p) {
        finger_ = p;
        g().press(p);
    }
    void go(Vec2 to, double seconds = 0.25) {
        g().glide(finger_, to, seconds);
        finger_ = to;
    }
    void lift() { g().release(finger_); }
    // Finger down on thumbnail k once it is offered.
    void pick(int k) {
        ASSERT_TRUE(g().wait_until([k] { return offered(k); }, 6)) << "thumbnail " << k << "\n" << dump_running_scene_json();
        press(centre(thumb(k)));
        ASSERT_TRUE(play::busy(tool()) || drawn(tool()));
    }
    // Brings the point of the tool box at `corner` (from its top-left
    // corner) onto `target`: where a tool's working end is.
    void aim(Vec2 target, Vec2 corner = {}) {
        go(finger_, 0);  // the tool sprite under the finger first
        Rect b = tool()->world_bounding_box();
        go(finger_ + (target - Vec2{b.min_x() + corner.x, b.max_y() + corner.y}));
    }
    // Short strokes around the finger, a move every frame, until done.
    bool rub(const std::function<bool()>& done, double timeout, Vec2 stroke = {8, 0}) {
        Vec2 home = finger_;
        for (int i = 0; i < int(timeout * 60); ++i) {
            if (done()) return true;
            finger_ = home + stroke * (i % 2 == 0 ? 1.0f : -1.0f);
            g().driver().move(finger_);
            g().driver().frames(1);
        }
        return done();
    }

    // --- one helper per step ----------------------------------------------
    void opening();
    void blow_leaves();
    void bring_machine();
    void spray_dirt();
    void soap();
    void rinse();
    void weld();
    void repair_wires();
    void polish();
    void buff();
    void pump_tyres();
    void fill_petrol();
    void popup();

    std::unique_ptr<play::Game> g_;
    Vec2 finger_;
};

// The plane rolls in and both tyres burst; nothing answers before the
// first hint.
inline void Player::opening() {
    ASSERT_TRUE(g().open_level_map()) << running_scene_name();
    ASSERT_TRUE(g().tap_level(7));
    ASSERT_TRUE(g().wait_until([] { return scene_layer() != nullptr; }, 10)) << running_scene_name();
    EXPECT_EQ(Selected_Level, 7);
    ASSERT_TRUE(g().wait_until([] { return count_effect("Car_Puncher.mp3") == 2; }, 10));
    EXPECT_EQ(own("ODCV_Tayer_1.png"), nullptr);  // both flat
    g().driver().tap(centre(thumb(1)));
    EXPECT_FALSE(drawn(tool()));
    ASSERT_TRUE(g().wait_until([] { return offered(1); }, 6)) << dump_running_scene_json();
}

// The blower's mouth, at the upper left of its box, over every leaf.
inline void Player::blow_leaves() {
    ASSERT_NO_FATAL_FAILURE(pick(1));
    for (int k = 1; k <= 10; ++k) {
        Node* leaf = own(pic("ODCV_Leaf_%d.png", k));
        ASSERT_NE(leaf, nullptr);
        if (leaf->tag() == 1) continue;
        aim(centre(leaf), {-15, -35});
        EXPECT_EQ(leaf->tag(), 1) << "leaf " << k;
    }
    lift();
    EXPECT_EQ(count_effect("Vaccume_Sfx.mp3") > 0, true);
}

// A tap on the water thumbnail rolls the machine in; no drag needed.
inline void Player::bring_machine() {
    ASSERT_TRUE(g().wait_until([] { return offered(2); }, 5));
    g().driver().tap(centre(thumb(2)));
    ASSERT_TRUE(g().wait_until([] { return step() == 2 && arrow_shown(); }, 2));
}

// The spray, at the upper left of the hidden tool's box, on each patch.
inline void Player::spray_dirt() {
    press(centre(own("ODCV_Machine.png")));
    for (int k = 1; k <= 2; ++k) {
        Node* dirt = own(pic("ODCV_Dirt_%d.png", k));
        aim(centre(dirt));
        ASSERT_TRUE(rub([&] { return dirt->tag() == 1; }, 3)) << "dirt " << k << " opacity " << int(dirt->opacity());
    }
    ASSERT_TRUE(rub([] { return step() == 3; }, 1));
    lift();
    EXPECT_GE(count_effect("shower_water.mp3"), 1);
}

// Soap halfway, let go (the sponge goes home, the foam stays), then finish.
inline void Player::soap() {
    ASSERT_NO_FATAL_FAILURE(pick(3));
    Node* foam = own("ODCV_Bubble.png");
    go(centre(foam));
    ASSERT_TRUE(rub([&] { return foam->opacity() >= 125; }, 2));
    lift();
    uint8_t kept = foam->opacity();
    float bar = fill();
    Node* t = thumb(3);
    ASSERT_TRUE(g().wait_until([&] { return !drawn(tool()) && drawn(t); }, 0.5));
    EXPECT_LT(std::hypot(tool()->position().x - t->position().x, tool()->position().y - t->position().y), 1.0f);
    EXPECT_EQ(foam->opacity(), kept);
    EXPECT_FLOAT_EQ(fill(), bar);
    ASSERT_NO_FATAL_FAILURE(pick(3));
    go(centre(foam));
    ASSERT_TRUE(rub([] { return step() == 4; }, 3));
    EXPECT_EQ(foam->opacity(), 255);
    lift();
}

// The washer slides along its rail only; its jet rinses the foam off.
inline void Player::rinse() {
    ASSERT_TRUE(g().wait_until([] { return arrow_shown() && play::input_on(); }, 5));
    Node* washer = own("ODCV_WasherTool.png");
    press(washer->position() + Vec2{25, 0});
    go({300, 700});
    EXPECT_NEAR(washer->position().y, 575, 0.01f);
    Node* foam = own("ODCV_Bubble.png");
    // The bar is full with the last hit; the next move ends the rinse.
    ASSERT_TRUE(rub([&] { return foam->tag() == 2 && !play::input_on(); }, 3, {40, 0}));
    lift();
}

// The torch's flame end over each crack.
inline void Player::weld() {
    ASSERT_NO_FATAL_FAILURE(pick(4));
    for (int k = 1; k <= 3; ++k) {
        Node* crack = own(pic("ODCV_Crack_%d.png", k));
        aim(centre(crack));
        ASSERT_TRUE(rub([&] { return crack->tag() == 1; }, 2)) << "crack " << k;
    }
    ASSERT_TRUE(rub([] { return step() == 6; }, 1));
    lift();
}

// The wire repair, pushed over the scene: each left end onto its right end.
inline void Player::repair_wires() {
    ASSERT_TRUE(g().wait_until([] { return arrow_shown() && play::input_on(); }, 3));
    g().driver().tap(centre(own("ODCV_UnfixWires.png")));
    ASSERT_TRUE(g().wait_for_scene("Wire_Connection", 3)) << running_scene_name();
    for (int k = 1; k <= 3; ++k) {
        ASSERT_TRUE(g().wait_until([] { return play::input_on(); }, 1));
        Node* left = find_shown(pic("WC_Left_Wire_%d.png", k));
        Node* right = find_shown(pic("WC_Right_Wire_%d.png", k));
        ASSERT_TRUE(left && right);
        press(centre(left));
        go(centre(right), 0.4);
        lift();
        EXPECT_TRUE(drawn(find_shown(pic("WC_Full_Wire_%d.png", k)))) << "wire " << k;
    }
    ASSERT_TRUE(g().wait_for_scene("Outdoor_Cleaning_View", 5)) << running_scene_name();
    ASSERT_TRUE(g().wait_until([] { return own("ODCV_FixWires.png") != nullptr; }, 2));
}

inline void Player::polish() {
    ASSERT_NO_FATAL_FAILURE(pick(5));
    EXPECT_TRUE(drawn(thumb(5)));  // the polish stays on the panel
    go(centre(own("ODCV_PolishLayer.png")));
    ASSERT_TRUE(rub([] { return step() == 8; }, 3));
    lift();
}

inline void Player::buff() {
    ASSERT_NO_FATAL_FAILURE(pick(6));
    go(centre(own("ODCV_PolishLayer.png")));
    ASSERT_TRUE(rub([] { return step() == 9; }, 3));
    lift();
}

// One tyre, the pump home and input back; the pump again for the other.
inline void Player::pump_tyres() {
    for (int k = 1; k <= 2; ++k) {
        ASSERT_NO_FATAL_FAILURE(pick(7));
        Node* tyre = own("ODCV_Tayer_3.png");
        ASSERT_NE(tyre, nullptr);
        go(centre(tyre));
        lift();
        EXPECT_FALSE(play::input_on());
        ASSERT_TRUE(g().wait_until([] { return play::input_on(); }, 6));
    }
    ASSERT_TRUE(g().wait_until([] { return step() == 10; }, 1));
    EXPECT_EQ(count_effect("AirPump.mp3"), 20);
}

inline void Player::fill_petrol() {
    ASSERT_NO_FATAL_FAILURE(pick(8));
    aim(centre(own("ODCV_PetrolClose.png")));
    lift();
    EXPECT_TRUE(g().wait_until([] { return own("ODCV_PetrolOpen.png") != nullptr; }, 1));
    EXPECT_EQ(count_effect("Petrol_Fill.mp3"), 1);
}

inline void Player::popup() {
    Node* popup = nullptr;
    ASSERT_TRUE(g().wait_until(
        [&] {
            popup = find_shown("BT_LCPopup.png");
            return popup && !play::busy(popup) && play::input_on();
        },
        12))
        << dump_running_scene_json();
    EXPECT_TRUE(PopupOpen);
    EXPECT_EQ(count_effect("View_Done_Particle.mp3"), 2);  // the wire repair's and the level's
}

}  // namespace exterior
