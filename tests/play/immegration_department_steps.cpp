/*
 * Plays one immigration desk through touches, reading each touch point from the live scene graph
 * just before using it. The free functions look nodes up by picture, and the Desk_Player steps
 * wait for a hint, make the gesture and check what the scene shows afterwards. Later steps rely on
 * what earlier ones stored: walk_in keeps the passenger and the layer, take_ticket the wishes and
 * the pass, find_items the bag items. Failed checks are recorded as non-fatal test failures, so a
 * step can report one and still let the desk play on.
 */
#include "tests/play/immegration_department_steps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "activities/ground/Immegration_Department.h"
#include "platform/runtime/scene_dump.h"
#include "platform/scene/node.h"
#include "shell/Scene_Kit.h"

using namespace vl;
using play::centre;
using play::drawn;
using play::find_pictures;
using play::find_shown;
using kit::numbered;

namespace immigration {

// Searched afresh on each call because the layer can be replaced while the level runs; a pointer
// kept from an earlier call then differs from the new result.
Node* desk() {
    Node* s = play::shown_scene();
    if (!s) return nullptr;
    for (Node* c : s->children())
        if (std::string(c->class_name()) == "Immegration_Department") return c;
    return nullptr;
}

// Hidden nodes match too, which take_ticket needs to find the pass before it is drawn. Staying
// with direct children keeps a desk sign apart from the bubble's picture of the same name.
Node* on_desk(const std::string& picture) {
    Node* d = desk();
    if (!d) return nullptr;
    for (Node* c : d->children())
        if (c->picture() == picture) return c;
    return nullptr;
}

// Parents without a matching child are passed over, so the result may belong to a later node with
// the same parent picture. A rfind from position 0 tests for a prefix.
Node* child_of(const std::string& parent_picture, const std::string& prefix) {
    for (Node* p : find_pictures(parent_picture))
        for (Node* c : p->children())
            if (c->picture().rfind(prefix, 0) == 0) return c;
    return nullptr;
}

int shown_passenger() {
    for (int i = 1; i <= Immegration_Department::kPassengers; ++i)
        if (Node* p = on_desk(numbered("PLNV_Charcter_%d.png", i)); p && p->visible()) return i;
    return 0;
}

// With no bubble or no matching child the result is 0, which fails the range check in take_ticket.
int wish(const char* prefix) {
    Node* w = child_of("ID_Thinking_Popup.png", prefix);
    return w ? play::number_in(w->picture()) : 0;
}

Node* carried() {
    Node* d = desk();
    if (!d) return nullptr;
    for (Node* c : d->children())
        if (c->local_z_order() == 2 && c->kind() == std::string("Sprite")) return c;
    return nullptr;
}

// --- touches -------------------------------------------------------------------

bool Desk_Player::wait_arrow(const char* what, double timeout) {
    // Both conditions must hold in the same poll, since an arrow alone does not mean that touches
    // are accepted.
    if (g.wait_until([] { return find_shown("Arrow_Indication.png") && play::input_on(); }, timeout)) return true;
    ADD_FAILURE() << "no arrow for " << what << "\n" << dump_running_scene_json();
    return false;
}

Vec2 Desk_Player::at(const Node* n, const char* what) {
    if (n) return centre(n);
    ADD_FAILURE() << what << " is missing";
    return {-100, -100};
}

// The caller must release at the end point; the gap before that lets it check what the drag alone
// has done.
void Desk_Player::drag(Vec2 from, Vec2 to) {
    g.press(from);
    g.glide(from, to, 0.4);
}

Node* Desk_Player::wait_for_the_arrow() {
    Node* arrow = nullptr;
    g.wait_until([&] { return (arrow = find_shown("Arrow_Indication.png")) != nullptr; }, 0.5);
    return arrow;
}

bool Desk_Player::deliver_sign(const char* pattern, int n, const char* mark_prefix) {
    Node* sign = on_desk(numbered(pattern, n));
    EXPECT_NE(sign, nullptr) << numbered(pattern, n);
    if (!sign) return false;
    Vec2 from = centre(sign);
    // The press comes before the target is read, because the drop point is taken from the arrow
    // shown while the sign is held.
    g.press(from);
    // The arrow moves over the mark on the pass.
    Node* target = wait_for_the_arrow();
    EXPECT_NE(target, nullptr) << "no arrow over the pass";
    if (!target) return false;
    Vec2 to = centre(target);
    g.glide(from, to, 0.4);
    // Looked up and checked with the finger still down: the mark has to appear when the sign
    // reaches it, not on release.
    Node* mark = child_of("ID_Main_Ticket.png", mark_prefix);
    EXPECT_NE(mark, nullptr) << mark_prefix;
    if (!mark) return false;
    EXPECT_TRUE(drawn(mark)) << "mark " << mark_prefix << " not on the pass";
    EXPECT_TRUE(play::overlay_buttons_shown());
    g.release(to);
    return true;
}

// --- the steps -------------------------------------------------------------------

bool Desk_Player::walk_in() {
    // The poll stores its result in passenger, so a timeout leaves 0 there and the step fails.
    EXPECT_TRUE(g.wait_until([&] { return (passenger = shown_passenger()) != 0; }, 3));
    me = desk();
    return passenger != 0;
}

bool Desk_Player::open_passport() {
    // This step is announced by a round hint instead of the arrow, so wait_arrow does not fit
    // here.
    EXPECT_TRUE(g.wait_until([] { return find_shown("Round_Indication.png") && play::input_on(); }, 6))
        << dump_running_scene_json();
    g.driver().tap(at(find_shown("ID_Passport_Close.png"), "the closed passport"));
    EXPECT_TRUE(g.wait_until([] { return find_shown("ID_Passport_Open.png") != nullptr; }, 1));
    return true;
}

bool Desk_Player::stamp() {
    if (!wait_arrow("the stamp")) return false;
    Node* stamp = on_desk("ID_Stemp_thumb.png");
    Node* stamp_mark = child_of("ID_Passport_Open.png", "ID_Passport_Stemp");
    drag(at(stamp, "the stamp"), at(stamp_mark, "the stamp mark"));
    g.release(at(stamp_mark));
    EXPECT_TRUE(g.wait_until([&] { return drawn(stamp_mark); }, 1.5)) << "no stamp mark";
    // The stamp must be back and at rest before the step ends.
    EXPECT_TRUE(g.wait_until([&] { return drawn(stamp) && !play::busy(stamp); }, 1.5)) << "stamp not back";
    return true;
}

bool Desk_Player::close_passport() {
    if (!wait_arrow("the passport")) return false;
    g.driver().tap(at(find_shown("ID_Passport_Open.png"), "the open passport"));
    return true;
}

bool Desk_Player::take_ticket() {
    if (!wait_arrow("the ticket box")) return false;
    EXPECT_NE(find_shown("ID_Thinking_Popup.png"), nullptr);
    class_wish = wish("ID_Class_Use_");
    flag_wish = wish("ID_Flag_Use_");
    seat_wish = wish("ID_Seat_Use_");
    EXPECT_TRUE(class_wish >= 1 && class_wish <= 3 && flag_wish >= 1 && flag_wish <= 6 && seat_wish >= 1 &&
                seat_wish <= 2);
    // The pass is already a child of the desk but not drawn, so its centre gives the place to drop
    // the ticket. The pointer is kept for hand_over_pass.
    pass = on_desk("ID_Main_Ticket.png");
    EXPECT_FALSE(drawn(pass));
    drag(at(on_desk("ID_Ticket_Box.png"), "the ticket box"), at(pass, "the pass"));
    g.release(at(pass));
    EXPECT_TRUE(drawn(pass));
    return pass != nullptr;
}

bool Desk_Player::class_sign() {
    return wait_arrow("the class sign") && deliver_sign("ID_Class_Use_%d.png", class_wish, "ID_Class_Use_");
}

bool Desk_Player::flag() { return wait_arrow("the flag") && deliver_sign("ID_Flag_Use_%d.png", flag_wish, "ID_Flag_Use_"); }

bool Desk_Player::seat_sign() {
    return wait_arrow("the seat sign") && deliver_sign("ID_Seat_Use_%d.png", seat_wish, "ID_Seat_Use_");
}

bool Desk_Player::hand_over_pass() {
    // The hand shows the way.
    EXPECT_TRUE(g.wait_until([] { return find_shown("Hand_indication.png") && play::input_on(); }, 6));
    Vec2 from = at(pass);
    g.press(from);
    Node* target = wait_for_the_arrow();
    EXPECT_NE(target, nullptr);
    // Without an arrow the gesture still finishes at a fixed point, so the finger is lifted and
    // the desk can go on.
    Vec2 to = target ? centre(target) : Vec2{197, 600};
    g.glide(from, to, 0.4);
    EXPECT_TRUE(play::overlay_buttons_shown()) << "pass not handed over";
    g.release(to);
    return true;
}

bool Desk_Player::scan_bag() {
    if (!wait_arrow("the scanner")) return false;
    EXPECT_EQ(find_shown("ID_Thinking_Popup.png"), nullptr);
    Node* scanner = on_desk("ID_Scanner_On_Bag.png");
    Node* bag = find_shown(numbered("ID_Bag_%d.png", 1)) ? find_shown(numbered("ID_Bag_%d.png", 1))
                                                         : find_shown(numbered("ID_Bag_%d.png", 2));
    EXPECT_NE(bag, nullptr);
    if (!bag) return false;
    // The count runs on across desks, so only the increase is checked: on a second desk it goes
    // from 1 to 2.
    int before = play::count_effect("Scanner_SFX.mp3");
    drag(at(scanner, "the scanner"), centre(bag));
    EXPECT_EQ(play::count_effect("Scanner_SFX.mp3"), before + 1);
    g.release(centre(bag));
    return true;
}

bool Desk_Player::find_items() {
    if (!wait_arrow("the first forbidden item", 8)) return false;
    Node* panel = find_shown("ID_Panel.png");
    EXPECT_NE(panel, nullptr);
    if (!panel) return false;
    // Item k shows picture 2k-1 or 2k (item 5 picture 9).
    for (Node* c : panel->children())
        if (c->picture().rfind("ID_Scane_Bag_Item_", 0) == 0) items[(play::number_in(c->picture()) + 1) / 2] = c;
    for (int k = 1; k <= 5; ++k) {
        EXPECT_NE(items[k], nullptr) << "bag item " << k;
        if (!items[k]) return false;
    }
    return true;
}

bool Desk_Player::remove_forbidden() {
    // Each where the arrow points.
    int removed = 0;
    for (int round = 0; round < 4; ++round) {
        if (!wait_arrow("a forbidden item", 2)) return false;
        Vec2 tip = at(find_shown("Arrow_Indication.png"), "the arrow");
        // The item is matched by x alone, within 2 units of the arrow. Items no longer drawn are
        // skipped, and so is item 3, the allowed one.
        Node* item = nullptr;
        for (int k : {1, 2, 4, 5})
            if (drawn(items[k]) && std::fabs(centre(items[k]).x - tip.x) < 2) item = items[k];
        EXPECT_NE(item, nullptr) << "the arrow points at no forbidden item";
        if (!item) return false;
        Vec2 tray = at(find_shown("ID_Plate.png"), "the tray");
        drag(centre(item), tray);
        g.release(tray);
        ++removed;
        // The tray must show one more drawn child after each round, for example 3 after the third;
        // a missing tray counts as 0 and fails.
        int shown = 0;
        if (Node* t = find_shown("ID_Plate.png"))
            for (Node* c : t->children()) shown += drawn(c) ? 1 : 0;
        EXPECT_EQ(shown, removed);
        g.driver().frames(2);
    }
    EXPECT_TRUE(drawn(items[3])) << "the allowed item stays in the bag";
    return true;
}

bool Desk_Player::walk_out() {
    // A desk ends in one of two ways: another layer replaces the one saved by walk_in, or the
    // level-complete popup appears.
    EXPECT_TRUE(g.wait_until([&] { return desk() != me || find_shown("BT_LCPopup.png"); }, 8))
        << dump_running_scene_json();
    return true;
}

// The run stops at the first step that returns false or once the test has a fatal failure. The
// passenger is returned even then, and is 0 if nobody walked in.
int Desk_Player::play_desk() {
    bool (Desk_Player::*const steps[])() = {
        &Desk_Player::walk_in,        &Desk_Player::open_passport, &Desk_Player::stamp,
        &Desk_Player::close_passport, &Desk_Player::take_ticket,   &Desk_Player::class_sign,
        &Desk_Player::flag,           &Desk_Player::seat_sign,     &Desk_Player::hand_over_pass,
        &Desk_Player::scan_bag,       &Desk_Player::find_items,    &Desk_Player::remove_forbidden,
        &Desk_Player::walk_out,
    };
    for (auto step : steps)
        if (!(this->*step)() || ::testing::Test::HasFatalFailure()) break;
    return passenger;
}

}  // namespace immigration
