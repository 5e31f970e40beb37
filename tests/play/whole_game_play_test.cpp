// The whole game played as a child plays it, through touches only: the title,
// the level map, every level in the map's order by the level-complete
// popup's next (level 9's chooser with both of its games), and back to the
// map; online, with the loading screen and its ad between levels, and
// offline. Reports simulated time over CPU time.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <random>
#include <string>

#include "activities/minigames/Coin_Collect.h"
#include "activities/minigames/Parking_View.h"
#include "activities/styling/Dressup_View.h"
#include "activities/styling/Makeup_View.h"
#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/services/audio.h"
#include "screens/Common_ReplaceScene.h"
#include "shell/Globals.h"
#include "tests/play/cabin_view_steps.h"
#include "tests/play/cafeteria_steps.h"
#include "tests/play/cargo_loading_steps.h"
#include "tests/play/coin_collect_steps.h"
#include "tests/play/dressup_steps.h"
#include "tests/play/immegration_department_steps.h"
#include "tests/play/indoor_cleaning_steps.h"
#include "tests/play/makeup_steps.h"
#include "tests/play/minigame_steps.h"
#include "tests/play/outdoor_cleaning_view_steps.h"
#include "tests/play/parking_steps.h"
#include "tests/play/plane_view_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;

namespace {

using Fatal = ::testing::Test;

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

bool full_screen_ad(play::Game& g) { return g.host().state().interstitial_shown || g.host().state().rewarded_shown; }

// The level's scene runs settled and no full-screen ad lies over it: online
// the loading screen's interstitial is up as the level comes, and the child
// taps it away (the ad takes that touch whole).
bool arrived(play::Game& g, int level) {
    const std::string scene = play::level_scene(level);
    if (!g.wait_for_scene(scene, 15)) return false;
    if (g.host().state().interstitial_shown) g.driver().tap({320, 568});
    return !full_screen_ad(g) && g.settled(scene);
}

// --- each level, from its scene settled to its level-complete popup --------

void cabin_controls(play::Game& g) {
    cabin::reach(g, 5);
    if (Fatal::HasFatalFailure()) return;
    cabin::pull_lever(g);
    ASSERT_TRUE(g.wait_until(play::level_complete_shown, 12)) << dump_running_scene_json();
}

void cafeteria_counter(play::Game& g) {
    for (int customer = 1; customer <= 5; ++customer) {
        SCOPED_TRACE("customer " + std::to_string(customer));
        cafeteria::wait_for_an_order(g);
        if (!Fatal::HasFatalFailure()) cafeteria::serve_the_order(g);
        if (Fatal::HasFatalFailure()) return;
    }
    cafeteria::tap_done(g);
}

void cargo_bags(play::Game& g) {
    cargo::wait_for_the_jeep(g);
    for (int k = 8; k >= 1 && !Fatal::HasFatalFailure(); --k) cargo::deliver_bag(g, k);
    if (!Fatal::HasFatalFailure()) cargo::wait_for_the_popup(g);
}

// One desk or two, as the passengers' cycle has it; the popup after the last.
void immigration_desks(play::Game& g) {
    for (int desks = 1; desks <= 2; ++desks) {
        Node* before = immigration::desk();
        immigration::Desk_Player{g}.play_desk();
        if (Fatal::HasFatalFailure()) return;
        ASSERT_TRUE(g.wait_until([&] { return play::level_complete_shown() || immigration::desk() != before; }, 6))
            << dump_running_scene_json();
        if (play::level_complete_shown()) return;
    }
    FAIL() << "a third desk";
}

void cabin_cleaning(play::Game& g) {
    indoor::play_up_to(g, 7);
    if (!Fatal::HasFatalFailure()) indoor::choose_locked_design(g);
    if (!Fatal::HasFatalFailure()) indoor::press_done(g);
}

// Every category once; the first with its locked item, bought with an ad.
void dress_up(play::Game& g) {
    using DV = Dressup_View;
    dressup::wait_for_the_character(g);
    const int items[] = {0, DV::kLocked, 3, 5, 1};
    for (int c = DV::Shoes; c <= DV::Cap && !Fatal::HasFatalFailure(); ++c) {
        SCOPED_TRACE("category " + std::to_string(c));
        dressup::open_category(g, c);
        if (Fatal::HasFatalFailure()) return;
        if (items[c] == DV::kLocked)
            dressup::buy_locked_item(g, c);
        else
            dressup::wear(g, c, items[c]);
        if (c < DV::Cap && !Fatal::HasFatalFailure()) dressup::back_to_main(g);
    }
    if (Fatal::HasFatalFailure()) return;
    ASSERT_TRUE(g.done_button_to_popup()) << dump_running_scene_json();
}

void exterior_wash(play::Game& g) {
    exterior::Player p{g};
    ASSERT_TRUE(p.play_to(10) && p.fill_petrol() && p.popup());
}

// Every category once, the strip dragged to reach the later ones; slot 2
// stays locked.
void make_up(play::Game& g) {
    using MV = Makeup_View;
    makeup::wait_for_the_strip(g);
    for (int c = MV::Hair; c <= MV::Earring && !Fatal::HasFatalFailure(); ++c) {
        SCOPED_TRACE("category " + std::to_string(c));
        makeup::choose(g, c);
        if (!Fatal::HasFatalFailure()) makeup::apply(g, c, c % 2 ? 1 : 4);
    }
    if (Fatal::HasFatalFailure()) return;
    ASSERT_TRUE(g.done_button_to_popup()) << dump_running_scene_json();
}

// Two minutes of coin collect, the plane slid to another lane now and then
// when nothing is about to meet it; it never ends by itself.
void coin_collect(play::Game& g, uint64_t seed) {
    minigames::choose(g, 2, "Coin_Collect");
    if (Fatal::HasFatalFailure()) return;
    Coin_Collect* cc = coins::scene();
    ASSERT_NE(cc, nullptr);
    std::mt19937 child{uint32_t(seed)};
    auto& d = Director::instance();
    const double end = d.time() + 120;
    double next_slide = d.time() + 2;
    int slides = 0;
    while (d.time() < end) {
        g.driver().frames(1);
        if (d.time() < next_slide || cc->Shaking() || !coins::clear_of_objects(400)) continue;
        int lane = std::uniform_int_distribution<int>(1, 2)(child);
        if (lane >= cc->Lane()) ++lane;
        coins::slide_to_lane(g, lane);
        if (Fatal::HasFatalFailure()) return;
        ++slides;
        next_slide = d.time() + std::uniform_real_distribution<double>(1, 6)(child);
    }
    EXPECT_GT(slides, 15);
    EXPECT_GT(cc->Score(), 0);
    EXPECT_EQ(play::find_shown("BT_LCPopup.png"), nullptr);
    ASSERT_EQ(running_scene_name(), "Coin_Collect");
}

void park_sixteen(play::Game& g) {
    minigames::choose(g, 1, "Parking_View");
    for (int n = 1; n <= Parking_View::kStands && !Fatal::HasFatalFailure(); ++n) {
        SCOPED_TRACE("plane " + std::to_string(n));
        parking::catch_plane(g);
        if (!Fatal::HasFatalFailure()) parking::park_held_plane(g);
    }
    if (!Fatal::HasFatalFailure()) parking::wait_for_the_popup(g);
}

// Level 9: coin collect for two minutes and out by the overlay to the map,
// its button again, then parking to its popup.
void minigames_both(play::Game& g, uint64_t seed) {
    coin_collect(g, seed);
    if (!Fatal::HasFatalFailure()) makers::leave_through_the_overlay(g);
    if (Fatal::HasFatalFailure()) return;
    ASSERT_TRUE(g.tap_level(9));
    ASSERT_TRUE(arrived(g, 9)) << running_scene_name();
    park_sixteen(g);
}

void in_flight_service(play::Game& g) {
    for (int order = 1; order <= 9; ++order) {
        SCOPED_TRACE("order " + std::to_string(order));
        service::wait_for_an_order(g);
        if (Fatal::HasFatalFailure()) return;
        const int item = service::wanted();
        ASSERT_NE(item, 0);
        service::serve(g, item);
        if (Fatal::HasFatalFailure()) return;
    }
    ASSERT_TRUE(g.wait_until(play::level_complete_shown, 6)) << dump_running_scene_json();
}

void play_level(play::Game& g, int level, uint64_t seed) {
    // Each level's steps count its sounds from its start.
    Audio::instance().clear_records();
    switch (level) {
        case 1: return cabin_controls(g);
        case 2: return cafeteria_counter(g);
        case 3: return cargo_bags(g);
        case 4: return immigration_desks(g);
        case 5: return cabin_cleaning(g);
        case 6: return dress_up(g);
        case 7: return exterior_wash(g);
        case 8: return make_up(g);
        case 9: return minigames_both(g, seed);
        case 10: return in_flight_service(g);
    }
    FAIL() << "no level " << level;
}

// Taps one of the open popup's buttons; online, next passes the loading
// screen (with its ad), and then the level of `level` must come up.
void leave_popup(play::Game& g, const char* button, int level, bool through_loading) {
    Node* b = play::find_shown(button);
    ASSERT_NE(b, nullptr) << button;
    g.driver().tap(play::centre(b));
    if (through_loading) {
        ASSERT_TRUE(g.wait_until([] { return running_scene_name() == "Loading_Screen"; }, 3)) << running_scene_name();
        ASSERT_TRUE(g.wait_until([&] { return g.host().state().interstitial_shown; }, 7))
            << "no interstitial after the loading screen";
    }
    ASSERT_TRUE(arrived(g, level)) << button << " led to " << running_scene_name() << ", not level " << level;
    EXPECT_EQ(Selected_Level, level);
}

struct Route {
    const char* name;
    bool online;
    const char* order;
    uint64_t seed;
};

void PrintTo(const Route& r, std::ostream* os) { *os << r.name; }

class Whole_Game : public ::testing::TestWithParam<Route> {};

TEST_P(Whole_Game, EveryLevelInTheMapsOrderByNextThenBackToTheMap) {
    const Route& r = GetParam();
    ASSERT_TRUE(play::first_game_in_process());
    const double cpu_start = cpu_seconds();
    play::Boot boot;
    boot.seed = r.seed;
    boot.host.online = r.online;
    boot.host.level_order = r.order;
    play::Game g(boot);
    for (int level = 1; level <= 10; ++level) ASSERT_NE(Level_Scene(level), nullptr) << "level " << level;

    ASSERT_TRUE(g.open_level_map()) << running_scene_name();
    // The map's order, as it placed its buttons.
    int order[11] = {};
    for (int place = 1; place <= 10; ++place) order[place] = std::stoi(LVL_Value[place]);
    ASSERT_TRUE(g.tap_level(order[1]));
    ASSERT_TRUE(arrived(g, order[1])) << running_scene_name();

    auto play_to_popup = [&](int place) {
        const int level = order[place];
        SCOPED_TRACE("place " + std::to_string(place) + ", level " + std::to_string(level));
        play_level(g, level, r.seed);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(play::level_complete_shown()) << dump_running_scene_json();
        EXPECT_TRUE(PopupOpen);
    };
    // The first level twice: its popup's replay starts it again.
    play_to_popup(1);
    if (!HasFatalFailure()) leave_popup(g, "LC_REPLAY.png", order[1], false);
    for (int place = 1; place <= 10 && !HasFatalFailure(); ++place) {
        play_to_popup(place);
        // Next on the last place wraps to the first.
        if (!HasFatalFailure()) leave_popup(g, "LC_NEXT.png", order[place % 10 + 1], r.online);
    }
    if (HasFatalFailure()) return;
    makers::leave_through_the_overlay(g);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(play::no_missing_assets());

    const double sim = Director::instance().time();
    const double cpu = cpu_seconds() - cpu_start;
    std::printf("whole game %s: %.1f s simulated in %.2f s CPU: %.0fx\n", r.name, sim, cpu, sim / cpu);
    RecordProperty("simulated_seconds", std::to_string(sim));
    RecordProperty("cpu_seconds", std::to_string(cpu));
    RecordProperty("simulated_over_cpu", std::to_string(sim / cpu));
}

const Route kRoutes[] = {
    {"offline", false, "1,2,3,4,5,6,7,8,9,10", 7},
    {"online_shuffled", true, "4,9,1,7,2,10,5,3,8,6", 11},
};

INSTANTIATE_TEST_SUITE_P(Routes, Whole_Game, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
