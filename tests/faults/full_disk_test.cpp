// A settings flush that cannot reach the disk, from a full disk or a
// file-size limit: the child turns the music off on the title screen, the
// flush fails, and the game goes on to play a whole level. The file keeps
// the earlier run's settings.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/runtime/director.h"
#include "platform/runtime/scene_dump.h"
#include "platform/scene/node.h"
#include "platform/services/audio.h"
#include "platform/services/log.h"
#include "platform/services/settings.h"
#include "shell/Globals.h"
#include "tests/common/temp_dir.h"
#include "tests/common/tiny_disk.h"
#include "tests/play/cargo_loading_steps.h"
#include "tests/play/play_helper.h"

using namespace vl;

namespace {

enum class Fault { Disk_Full, File_Size_Limit };

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Taps the drawn node showing `picture` once it stands still; false when
// none came up.
bool tap_when_still(play::Game& g, const std::string& picture) {
    Node* n = nullptr;
    if (!g.wait_until(
            [&] {
                n = play::find_shown(picture);
                return n && !play::busy(n) && play::input_on();
            },
            10))
        return false;
    g.driver().tap(play::centre(n));
    return true;
}

class Flush_Fails : public ::testing::TestWithParam<Fault> {
protected:
    void TearDown() override {
        if (limited_) setrlimit(RLIMIT_FSIZE, &saved_);
        set_log_sink(nullptr);
    }
    // From here on no file grows past 16 bytes.
    void limit_file_size() {
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved_), 0);
        rlimit lim = saved_;
        lim.rlim_cur = 16;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
        limited_ = true;
    }
    bool logged(const std::string& text) const {
        for (auto& l : log_)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    rlimit saved_{};
    bool limited_ = false;
    std::vector<std::string> log_;
};

TEST_P(Flush_Fails, TheOldSettingsStayAndTheGameGoesOn) {
    ASSERT_TRUE(play::first_game_in_process());
    test::Temp_Dir data{"velorin-flush-fails"};
    std::optional<test::Tiny_Disk> disk;
    if (GetParam() == Fault::Disk_Full) {
        disk.emplace(data.path(), 64 << 10);
        if (!disk->mounted()) GTEST_SKIP() << "no disk to fill: " << disk->why();
    }
    // An earlier run's settings: sound and music on.
    Settings::set_folder(data.path());
    Settings& s = Settings::instance();
    s.set_bool(KEY_First_Time, true);
    s.set_bool(KEY_SoundOn, true);
    s.set_bool(KEY_MusicOn, true);
    ASSERT_TRUE(s.flush());
    const std::string before = read_file(s.file_path());
    if (disk) ASSERT_TRUE(disk->fill());
    else limit_file_size();
    set_log_sink([this](const std::string& l) { log_.push_back(l); });

    play::Boot boot;
    boot.seed = 7;
    boot.data_dir = data.path();
    play::Game g(boot);
    ASSERT_TRUE(g.wait_for_scene("MainScreen", 15)) << running_scene_name();

    // The title's settings popup: music off.
    ASSERT_TRUE(tap_when_still(g, "BT_SETTING.png"));
    ASSERT_TRUE(g.wait_until([] { return play::find_shown("BT_Setting_Popup.png") != nullptr; }, 5));
    Node* music = nullptr;  // the lower of the two switches
    for (Node* n : play::find_pictures("BT_ON.png"))
        if (play::drawn(n) && (!music || play::centre(n).y < play::centre(music).y)) music = n;
    ASSERT_NE(music, nullptr);
    // The popup takes touches once it and the button that opened it are still.
    ASSERT_TRUE(g.wait_until(
        [] {
            Node* popup = play::find_shown("BT_Setting_Popup.png");
            Node* button = play::find_shown("BT_SETTING.png");
            return popup && button && !play::busy(popup) && !play::busy(button);
        },
        5));
    g.driver().tap(play::centre(music));
    g.driver().advance(0.5);
    const char* why = GetParam() == Fault::Disk_Full ? "No space left on device" : "File too large";
    EXPECT_TRUE(logged(why)) << "the failed flush is logged";
    EXPECT_FALSE(Settings::instance().get_bool(KEY_MusicOn)) << "the switch holds for this run";
    EXPECT_FLOAT_EQ(Audio::instance().background_music_volume(), 0.0f);
    ASSERT_TRUE(tap_when_still(g, "BT_CLOSE.png"));
    g.driver().advance(1);

    // The game goes on: a whole level, from the map to its popup.
    ASSERT_TRUE(g.start_level(3, "Cargo_Loading")) << running_scene_name();
    cargo::wait_for_the_jeep(g);
    if (HasFatalFailure()) return;
    for (int k = 8; k >= 1; --k) {
        cargo::deliver_bag(g, k);
        if (HasFatalFailure()) return;
    }
    cargo::wait_for_the_popup(g);
    if (HasFatalFailure()) return;
    EXPECT_EQ(play::count_effect("LeaderSound.mp3"), 8) << "every bag delivered";
    EXPECT_TRUE(play::level_complete_shown());
    EXPECT_FLOAT_EQ(Audio::instance().background_music_volume(), 0.0f) << "the child's choice held all along";
    std::printf("the level done at %.1f s simulated\n", Director::instance().time());

    EXPECT_EQ(read_file(Settings::instance().file_path()), before);
    Settings::instance().reload();
    EXPECT_TRUE(Settings::instance().get_bool(KEY_MusicOn)) << "the next run reads the old settings";
}

INSTANTIATE_TEST_SUITE_P(Faults, Flush_Fails, ::testing::Values(Fault::Disk_Full, Fault::File_Size_Limit),
                         [](const auto& info) {
                             return info.param == Fault::Disk_Full ? "DiskFull" : "FileSizeLimit";
                         });

}  // namespace
