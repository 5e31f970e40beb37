// Random taps, drags, cut-off drags and back keys at random moments, ten
// simulated minutes per screen and seed. Afterwards (and all along): input
// never stays off, PopupOpen never outlives the popups.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>

#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "tests/monkey/monkey.h"
#include "tests/play/play_helper.h"

using namespace vl;
using namespace monkey;

namespace {

const uint64_t kSeeds[] = {101, 202, 303};

using Monkey_Case = std::tuple<Monkey_Row, uint64_t>;

class Monkey_Run : public ::testing::TestWithParam<Monkey_Case> {};

TEST_P(Monkey_Run, TenMinutesOfRandomInput) {
    const auto& [row, seed] = GetParam();
    ASSERT_TRUE(play::first_game_in_process());
    play::Boot boot;
    boot.seed = seed;
    // One seed in three plays online, through the loading screen and its ad.
    boot.host.online = seed % 3 == 0;
    play::Game g(boot);

    Monkey m(g, row, seed);
    ASSERT_TRUE(m.enter()) << m.failures().front() << " (running: " << running_scene_name() << ")";
    {
        Reward_Storm storm(row.reward_storm, seed);
        m.run();
    }
    std::string all;
    for (auto& f : m.failures()) all += "\n  " + f;
    EXPECT_TRUE(m.failures().empty()) << all;
    EXPECT_GT(m.events(), 300);
    RecordProperty("reentries", m.reentries());
    std::printf("bags delivered %d, panels opened %d; ", play::count_effect("LeaderSound.mp3"),
                play::count_effect("PanelIn.mp3"));
    std::printf("%ld events, %d re-entries, %.0f s simulated in the last game\n", m.events(), m.reentries(),
                Director::instance().time());
}

INSTANTIATE_TEST_SUITE_P(Screens, Monkey_Run, ::testing::Combine(::testing::ValuesIn(kScenes), ::testing::ValuesIn(kSeeds)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).scene) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
