// Level 4, the immigration desk, played as a child plays it: through touches
// only, reading from the scene graph where to touch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "activities/ground/Immegration_Department.h"
#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/scene/node.h"
#include "platform/services/assets.h"
#include "platform/services/audio.h"
#include "platform/services/random.h"
#include "shell/Globals.h"
#include "tests/play/play_helper.h"

using namespace vl;
using play::centre;
using play::drawn;
using play::find_pictures;
using play::find_shown;

namespace {

std::string pic(const char* pattern, int n) {
    char b[64];
    std::snprintf(b, sizeof b, pattern, n);
    return b;
}

// The number in a picture name such as "ID_Class_Use_3.png" (0 if none).
int number_in(const std::string& picture) {
    size_t end = picture.rfind(".png");
    size_t start = picture.find_last_not_of("0123456789", end - 1) + 1;
    return start < end ? std::stoi(picture.substr(start, end - start)) : 0;
}

Node* desk() {
    Node* s = play::shown_scene();
    if (!s) return nullptr;
    for (Node* c : s->children())
        if (std::string(c->class_name()) == "Immegration_Department") return c;
    return nullptr;
}

// A picture among the desk layer's own children (not in the bubble, on the
// pass or under the finger).
Node* on_desk(const std::string& picture) {
    Node* d = desk();
    if (!d) return nullptr;
    for (Node* c : d->children())
        if (c->picture() == picture) return c;
    return nullptr;
}

// A child picture of the first node showing `parent_picture`.
Node* child_of(const std::string& parent_picture, const std::string& prefix) {
    for (Node* p : find_pictures(parent_picture))
        for (Node* c : p->children())
            if (c->picture().rfind(prefix, 0) == 0) return c;
    return nullptr;
}

int shown_passenger() {
    for (int i = 1; i <= Immegration_Department::kPassengers; ++i)
        if (Node* p = on_desk(pic("PLNV_Charcter_%d.png", i)); p && p->visible()) return i;
    return 0;
}

// The wish (class, flag or seat number) that the bubble shows.
int wish(const char* prefix) {
    Node* w = child_of("ID_Thinking_Popup.png", prefix);
    return w ? number_in(w->picture()) : 0;
}

// The tool sprite: the desk's child at z 2 that carries a picture.
Node* carried() {
    Node* d = desk();
    if (!d) return nullptr;
    for (Node* c : d->children())
        if (c->local_z_order() == 2 && c->kind() == std::string("Sprite")) return c;
    return nullptr;
}

bool buttons_shown() { return find_shown("BT_SETTING.png") != nullptr; }

int count_effect(const std::string& file) {
    int n = 0;
    for (auto& r : Audio::instance().records())
        if (r.op == "effect" && r.file == file) ++n;
    return n;
}

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

struct Desk_Player {
    play::Game& g;
    bool checks;  // the first desk also tries the wrong moves

    bool arrow_ready() { return find_shown("Arrow_Indication.png") && play::input_on(); }

    // The hint of the step is up and the desk takes touches; a failure if not.
    bool wait_arrow(const char* what, double timeout = 6) {
        if (g.wait_until([&] { return arrow_ready(); }, timeout)) return true;
        ADD_FAILURE() << "no arrow for " << what << "\n" << dump_running_scene_json();
        return false;
    }

    // Where to touch a node; a failure, and a touch that hits nothing, if it is missing.
    Vec2 at(const Node* n, const char* what = "a node") {
        if (n) return centre(n);
        ADD_FAILURE() << what << " is missing";
        return {-100, -100};
    }

    void drag(Vec2 from, Vec2 to) {
        g.press(from);
        g.glide(from, to, 0.4);
    }

    // Drags a desk sign onto the arrow above its mark on the pass.
    void deliver_sign(const char* pattern, int n, const char* mark_prefix) {
        Node* sign = on_desk(pic(pattern, n));
        ASSERT_NE(sign, nullptr);
        Vec2 from = centre(sign);
        g.press(from);
        // The arrow moves over the mark on the pass.
        Node* target = nullptr;
        ASSERT_TRUE(g.wait_until([&] { return (target = find_shown("Arrow_Indication.png")) != nullptr; }, 0.5));
        Vec2 to = centre(target);
        g.glide(from, to, 0.4);
        Node* mark = child_of("ID_Main_Ticket.png", mark_prefix);
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE(drawn(mark)) << "mark " << mark_prefix << " not on the pass";
        EXPECT_TRUE(buttons_shown());
        g.release(to);
    }

    // Plays one desk from the walk-in to the walk-out; returns the passenger.
    int play_desk() {
        int passenger = 0;
        EXPECT_TRUE(g.wait_until([&] { return (passenger = shown_passenger()) != 0; }, 3));
        Node* me = desk();

        // The passport has landed, but until its hint shows it does not open.
        if (checks) {
            Node* closed = nullptr;
            EXPECT_TRUE(g.wait_until(
                [&] { return (closed = find_shown("ID_Passport_Close.png")) && !play::busy(closed); }, 4));
            EXPECT_EQ(find_shown("Round_Indication.png"), nullptr);
            if (closed) g.driver().tap(centre(closed));
            g.driver().frames(20);
            EXPECT_EQ(find_shown("ID_Passport_Open.png"), nullptr);
        }

        // 0: tap the closed passport; it opens.
        EXPECT_TRUE(g.wait_until([] { return find_shown("Round_Indication.png") && play::input_on(); }, 6))
            << dump_running_scene_json();
        g.driver().tap(at(find_shown("ID_Passport_Close.png"), "the closed passport"));
        EXPECT_TRUE(g.wait_until([] { return find_shown("ID_Passport_Open.png") != nullptr; }, 1));

        // 1: the stamp onto the stamp page.
        if (!wait_arrow("the stamp")) return passenger;
        Node* stamp = on_desk("ID_Stemp_thumb.png");
        Node* stamp_mark = child_of("ID_Passport_Open.png", "ID_Passport_Stemp");
        drag(at(stamp, "the stamp"), at(stamp_mark, "the stamp mark"));
        g.release(at(stamp_mark));
        EXPECT_TRUE(g.wait_until([&] { return drawn(stamp_mark); }, 1.5)) << "no stamp mark";
        EXPECT_TRUE(g.wait_until([&] { return drawn(stamp) && !play::busy(stamp); }, 1.5)) << "stamp not back";

        // 2: tap the stamped passport; it closes and goes.
        if (!wait_arrow("the passport")) return passenger;
        g.driver().tap(at(find_shown("ID_Passport_Open.png"), "the open passport"));

        // 3: a ticket from the printer to the pass's place; the bubble shows the wishes.
        if (!wait_arrow("the ticket box")) return passenger;
        EXPECT_NE(find_shown("ID_Thinking_Popup.png"), nullptr);
        const int class_wish = wish("ID_Class_Use_"), flag_wish = wish("ID_Flag_Use_"),
                  seat_wish = wish("ID_Seat_Use_");
        EXPECT_TRUE(class_wish >= 1 && class_wish <= 3 && flag_wish >= 1 && flag_wish <= 6 && seat_wish >= 1 &&
                    seat_wish <= 2);
        Node* pass = on_desk("ID_Main_Ticket.png");
        EXPECT_FALSE(drawn(pass));
        drag(at(on_desk("ID_Ticket_Box.png"), "the ticket box"), at(pass, "the pass"));
        g.release(at(pass));
        EXPECT_TRUE(drawn(pass));

        // 4: first a wrong class sign onto the pass: it flies back.
        if (!wait_arrow("the class sign")) return passenger;
        if (checks) {
            int wrong = class_wish % 3 + 1;
            Node* sign = on_desk(pic("ID_Class_Use_%d.png", wrong));
            Vec2 home = sign->position();
            Vec2 from = centre(sign);
            g.press(from);
            EXPECT_FALSE(drawn(sign));
            Node* target = nullptr;
            EXPECT_TRUE(g.wait_until([&] { return (target = find_shown("Arrow_Indication.png")) != nullptr; }, 0.5));
            Vec2 to = target ? centre(target) : Vec2{244, 300};
            g.glide(from, to, 0.4);
            Node* tool = carried();
            EXPECT_TRUE(tool && target);
            if (!tool || !target) return passenger;
            EXPECT_TRUE(drawn(tool));
            EXPECT_TRUE(tool->world_bounding_box().intersects(target->world_bounding_box()));
            EXPECT_FALSE(drawn(child_of("ID_Main_Ticket.png", "ID_Class_Use_")));
            EXPECT_FALSE(buttons_shown());
            g.release(to);
            EXPECT_TRUE(g.wait_until([&] { return drawn(sign) && !drawn(tool); }, 0.5)) << "wrong sign kept";
            EXPECT_LT(distance(tool->position(), home), 1.0f);
            EXPECT_TRUE(buttons_shown());
            EXPECT_FALSE(drawn(child_of("ID_Main_Ticket.png", "ID_Class_Use_")));
            if (!wait_arrow("the class sign again", 1)) return passenger;
        }
        deliver_sign("ID_Class_Use_%d.png", class_wish, "ID_Class_Use_");
        if (::testing::Test::HasFatalFailure()) return passenger;

        // 5, 6: the wished flag and seat.
        if (!wait_arrow("the flag")) return passenger;
        deliver_sign("ID_Flag_Use_%d.png", flag_wish, "ID_Flag_Use_");
        if (::testing::Test::HasFatalFailure()) return passenger;
        if (!wait_arrow("the seat sign")) return passenger;
        deliver_sign("ID_Seat_Use_%d.png", seat_wish, "ID_Seat_Use_");
        if (::testing::Test::HasFatalFailure()) return passenger;

        // 7: the marked pass to the passenger; the hand shows the way.
        EXPECT_TRUE(g.wait_until([] { return find_shown("Hand_indication.png") && play::input_on(); }, 6));
        {
            Vec2 from = at(pass);
            g.press(from);
            Node* target = nullptr;
            EXPECT_TRUE(g.wait_until([&] { return (target = find_shown("Arrow_Indication.png")) != nullptr; }, 0.5));
            Vec2 to = target ? centre(target) : Vec2{197, 600};
            g.glide(from, to, 0.4);
            EXPECT_TRUE(buttons_shown()) << "pass not handed over";
            g.release(to);
        }

        // 8: the scanner over the bag.
        if (!wait_arrow("the scanner")) return passenger;
        EXPECT_EQ(find_shown("ID_Thinking_Popup.png"), nullptr);
        {
            Node* scanner = on_desk("ID_Scanner_On_Bag.png");
            Node* bag = find_shown(pic("ID_Bag_%d.png", 1)) ? find_shown(pic("ID_Bag_%d.png", 1))
                                                              : find_shown(pic("ID_Bag_%d.png", 2));
            EXPECT_NE(bag, nullptr);
            if (!bag) return passenger;
            int before = count_effect("Scanner_SFX.mp3");
            drag(at(scanner, "the scanner"), centre(bag));
            EXPECT_EQ(count_effect("Scanner_SFX.mp3"), before + 1);
            g.release(centre(bag));
        }

        // 9: the scan panel.
        if (!wait_arrow("the first forbidden item", 8)) return passenger;
        Node* panel = find_shown("ID_Panel.png");
        EXPECT_NE(panel, nullptr);
        if (!panel) return passenger;
        // Item k shows picture 2k-1 or 2k (item 5 picture 9).
        Node* items[6] = {};
        for (Node* c : panel->children())
            if (c->picture().rfind("ID_Scane_Bag_Item_", 0) == 0) items[(number_in(c->picture()) + 1) / 2] = c;
        for (int k = 1; k <= 5; ++k) {
            EXPECT_NE(items[k], nullptr) << "bag item " << k;
            if (!items[k]) return passenger;
        }

        if (checks) {
            // The help panel opens with its button; while open, no item can be taken.
            g.driver().tap(at(find_shown("BT_Help.png"), "the help button"));
            Node* help = nullptr;
            EXPECT_TRUE(g.wait_until(
                [&] { return (help = find_shown("ID_Panel_Help.png")) && !play::busy(help); }, 3));
            if (!help) return passenger;
            EXPECT_EQ(help->name(), "OPEN");
            int circles = 0;
            for (Node* c : help->children())
                if (c->picture() == "ID_Hint_Circle.png" && drawn(c)) ++circles;
            EXPECT_EQ(circles, 7);
            g.driver().tap(centre(items[1]));
            EXPECT_TRUE(drawn(items[1]));
            EXPECT_FALSE(drawn(carried()));
            // Its OK button closes it.
            g.driver().tap(at(find_shown("BT_OK.png"), "the OK button"));
            EXPECT_TRUE(g.wait_until([&] { return !drawn(help) && !play::busy(help); }, 1.5));
            EXPECT_EQ(help->name(), "CLOSE");
            g.driver().frames(1);

            // The allowed item may be lifted, but the tray does not take it.
            Node* allowed = items[3];
            Node* tray = find_shown("ID_Plate.png");
            EXPECT_NE(tray, nullptr);
            if (!tray) return passenger;
            Vec2 from = centre(allowed);
            g.press(from);
            EXPECT_FALSE(drawn(allowed));
            g.driver().frames(20);
            EXPECT_EQ(find_shown("Arrow_Indication.png"), nullptr) << "an arrow points at the tray";
            g.glide(from, tray->position(), 0.4);
            EXPECT_TRUE(drawn(carried()));
            EXPECT_FALSE(buttons_shown());
            g.release(tray->position());
            EXPECT_TRUE(g.wait_until([&] { return drawn(allowed) && !drawn(carried()); }, 0.5));
            for (Node* c : tray->children()) EXPECT_FALSE(drawn(c)) << c->picture();
            if (!wait_arrow("a forbidden item again", 1)) return passenger;
        }

        // The four forbidden items onto the tray, each where the arrow points.
        int removed = 0;
        for (int round = 0; round < 4; ++round) {
            if (!wait_arrow("a forbidden item", 2)) return passenger;
            Vec2 tip = at(find_shown("Arrow_Indication.png"), "the arrow");
            Node* item = nullptr;
            for (int k : {1, 2, 4, 5})
                if (drawn(items[k]) && std::fabs(centre(items[k]).x - tip.x) < 2) item = items[k];
            EXPECT_NE(item, nullptr) << "the arrow points at no forbidden item";
            if (!item) return passenger;
            Vec2 tray = at(find_shown("ID_Plate.png"), "the tray");
            drag(centre(item), tray);
            g.release(tray);
            ++removed;
            int shown = 0;
            if (Node* t = find_shown("ID_Plate.png"))
                for (Node* c : t->children()) shown += drawn(c) ? 1 : 0;
            EXPECT_EQ(shown, removed);
            g.driver().frames(2);
        }
        EXPECT_TRUE(drawn(items[3])) << "the allowed item stays in the bag";

        // 10: the panel closes and the passenger walks on.
        EXPECT_TRUE(g.wait_until([&] { return desk() != me || find_shown("BT_LCPopup.png"); }, 8))
            << dump_running_scene_json();
        return passenger;
    }
};

bool popup_up() {
    Node* popup = find_shown("BT_LCPopup.png");
    return popup && !play::busy(popup) && play::input_on();
}

void start_level_4(play::Game& g) {
    ASSERT_TRUE(g.open_level_map()) << running_scene_name();
    ASSERT_TRUE(g.tap_level(4));
    ASSERT_TRUE(g.wait_for_scene("Immegration_Department", 15)) << running_scene_name();
    EXPECT_EQ(Selected_Level, 4);
}

std::string missing() {
    std::string s;
    for (auto& n : Assets::missing_names()) s += n + " ";
    return s;
}

TEST(Immigration_Playthrough, TwoDesksFromTheMapToThePopup) {
    ASSERT_EQ(play::Game::boots_in_process(), 0) << "one game per process: run the tests through ctest";
    play::Boot boot;
    boot.seed = 11;
    play::Game g(boot);
    start_level_4(g);

    Desk_Player first{g, true};
    Node* first_desk = desk();
    EXPECT_EQ(first.play_desk(), 1);
    if (HasFatalFailure()) return;

    // Passenger 1 brings a second desk with passenger 2, with no transition.
    EXPECT_FALSE(Director::instance().in_transition());
    EXPECT_NE(desk(), first_desk);
    EXPECT_FALSE(PopupOpen);
    Desk_Player second{g, false};
    EXPECT_EQ(second.play_desk(), 2);
    if (HasFatalFailure()) return;

    ASSERT_TRUE(g.wait_until(popup_up, 6)) << dump_running_scene_json();
    EXPECT_TRUE(PopupOpen);
    EXPECT_EQ(count_effect("View_Done_Particle.mp3"), 1);
    // Thirteen sparkles a desk: passport open, stamp, passport shut, ticket,
    // three marks, pass handed over, scan and four items.
    EXPECT_EQ(count_effect("tool_particle.mp3"), 26);
    EXPECT_EQ(count_effect("Scanner_SFX.mp3"), 2);
    EXPECT_EQ(Assets::missing_count(), 0u) << missing();
    std::printf("simulated %.1f s\n", Director::instance().time());
}

// Within one process the desks cycle 1, 2 | 3 | 4 | 5 | 1, 2: a visit that
// starts with passenger 1 serves two desks, any other visit one.
TEST(Immigration_Playthrough, PassengerCycleOverVisits) {
    ASSERT_EQ(play::Game::boots_in_process(), 0) << "one game per process: run the tests through ctest";
    play::Boot boot;
    boot.seed = 5;
    play::Game g(boot);
    start_level_4(g);

    const std::vector<std::vector<int>> visits = {{1, 2}, {3}, {4}, {5}, {1, 2}};
    for (size_t v = 0; v < visits.size(); ++v) {
        SCOPED_TRACE("visit " + std::to_string(v + 1));
        std::vector<int> seen;
        for (size_t d = 0; d < visits[v].size(); ++d) {
            Node* before = desk();
            seen.push_back(Desk_Player{g, false}.play_desk());
            if (HasFatalFailure()) return;
            if (d + 1 < visits[v].size()) {
                EXPECT_NE(desk(), before);
            }
        }
        EXPECT_EQ(seen, visits[v]);
        // The visit ends with the popup, on the desk of its last passenger.
        Node* last = desk();
        ASSERT_TRUE(g.wait_until(popup_up, 6)) << dump_running_scene_json();
        EXPECT_EQ(desk(), last);
        EXPECT_EQ(shown_passenger(), 0) << "the passenger has walked out";
        if (v + 1 == visits.size()) break;
        // Replay: the next visit.
        Node* replay = find_shown("LC_REPLAY.png");
        ASSERT_NE(replay, nullptr);
        g.driver().tap(centre(replay));
        ASSERT_TRUE(g.wait_for_scene("Immegration_Department", 5));
        ASSERT_TRUE(g.wait_until([&] { return desk() != last && play::input_on() && !Director::instance().in_transition(); }, 5));
    }
    EXPECT_EQ(count_effect("tool_particle.mp3"), 7 * 13);
    EXPECT_EQ(count_effect("View_Done_Particle.mp3"), 5);
    EXPECT_EQ(Assets::missing_count(), 0u) << missing();
    std::printf("simulated %.1f s\n", Director::instance().time());
}

// Bag items 1 to 4 come from their own pairs of pictures, item 5 is always
// picture 9, and the tray holds the same pictures, whatever the seed.
TEST(Immigration_Desk, BagItemsFromTheirPairsOverManySeeds) {
    ASSERT_EQ(play::Game::boots_in_process(), 0) << "one game per process: run the tests through ctest";
    play::Game g;
    ASSERT_TRUE(g.wait_for_scene("MainScreen", 15));
    std::set<int> seen[6];
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        random_seed(seed);
        Director::instance().replace_scene(Immegration_Department::createScene());
        g.driver().frames(1);
        ASSERT_NE(desk(), nullptr);
        Node* panel = on_desk("ID_Panel.png");
        Node* tray = on_desk("ID_Plate.png");
        ASSERT_TRUE(panel && tray);
        std::vector<int> bag, plate;
        for (Node* c : panel->children())
            if (c->picture().rfind("ID_Scane_Bag_Item_", 0) == 0) bag.push_back(number_in(c->picture()));
        for (Node* c : tray->children())
            if (c->picture().rfind("ID_Scane_Plate_Item_", 0) == 0) plate.push_back(number_in(c->picture()));
        ASSERT_EQ(bag.size(), 5u);
        EXPECT_EQ(plate, bag);
        for (int k = 1; k <= 4; ++k) {
            EXPECT_TRUE(bag[k - 1] == 2 * k - 1 || bag[k - 1] == 2 * k) << "item " << k << ": " << bag[k - 1];
            seen[k].insert(bag[k - 1]);
        }
        EXPECT_EQ(bag[4], 9);
        // The pass carries, hidden, the very wishes the bubble shows.
        for (const char* prefix : {"ID_Class_Use_", "ID_Flag_Use_", "ID_Seat_Use_"}) {
            Node* in_bubble = child_of("ID_Thinking_Popup.png", prefix);
            Node* on_pass = child_of("ID_Main_Ticket.png", prefix);
            ASSERT_TRUE(in_bubble && on_pass);
            EXPECT_EQ(in_bubble->picture(), on_pass->picture());
        }
    }
    // Both pictures of every pair come up.
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(seen[k].size(), 2u) << "item " << k;
    EXPECT_EQ(Assets::missing_count(), 0u) << missing();
}

}  // namespace
