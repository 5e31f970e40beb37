/*
 * Checks the start of the game, from fitting the screen to launching the app. Compute_Screen_Fit
 * turns a window size into global scales and gaps around a 640 x 1136 design, and the first tests
 * check those numbers and that the background pictures reach past them. The launch tests then
 * prepare stored settings or a window size, run the AppDelegate, and look at the settings, trace,
 * audio records and running scene it leaves. The fit and the audio levels are shared by the whole
 * process, so the fixtures and tests put them back to known values.
 */
#include <cmath>
#include <fstream>
#include <optional>

#include "platform/scene/sprite.h"
#include "screens/Loading_Screen.h"
#include "launch/AppDelegate.h"
#include "shell/Globals.h"
#include "tests/shell/shell_fixture.h"

using namespace vl;

namespace {

// A window size in pixels and the fit expected from it. The gaps are in design units and count one
// side only. For 1080 x 2340, the width fits at 1080 / 640 = 1.6875, so the design covers 1136 *
// 1.6875 = 1917 of 2340 pixels: scale_y is 1917 / 2340 = 0.819231, and gap_h is (2340 - 1917) / 2
// / 1.6875 = 125.333.
struct Fit {
    float w, h;
    float scale_x, scale_y, gap_w, gap_h;
};

// In this order on purpose: a wide screen fitted after a tall one must not
// keep the tall one's y shrink.
const Fit kFits[] = {
    {640, 1136, 1, 1, 0, 0},
    {1080, 2340, 1, 0.819231f, 0, 125.333f},
    {1536, 2048, 0.751174f, 1, 106.0f, 0},
    {1280, 2272, 1, 1, 0, 0},
    {0, 1136, 1, 1, 0, 0},
    {640, 0, 1, 1, 0, 0},
    {0, 0, 1, 1, 0, 0},
};

// The rows run through one set of globals, so each call must write all four values, also those
// that stay neutral. A size with a zero side must give scale 1 and gap 0.
TEST(ScreenFit, ScalesAndGapsForEqualTallWideAndZeroSizedScreens) {
    for (const Fit& f : kFits) {
        SCOPED_TRACE(std::to_string(int(f.w)) + "x" + std::to_string(int(f.h)));
        Compute_Screen_Fit(f.w, f.h);
        EXPECT_EQ(Device_SIZE.width, f.w);
        EXPECT_EQ(Device_SIZE.height, f.h);
        // A zero side could end up as a divisor; this catches an infinity or a NaN before it gets
        // into a layout.
        for (float v : {Max_ScaleX, Max_ScaleY, Max_Gap_WIDTH, Max_Gap_HEIGHT}) EXPECT_TRUE(std::isfinite(v));
        EXPECT_NEAR(Max_ScaleX, f.scale_x, 1e-5);
        EXPECT_NEAR(Max_ScaleY, f.scale_y, 1e-5);
        EXPECT_NEAR(Max_Gap_WIDTH, f.gap_w, 1e-3);
        EXPECT_NEAR(Max_Gap_HEIGHT, f.gap_h, 1e-3);
    }
}

TEST(ScreenFit, NineBySixteenIsAlmostTheDesignShape) {
    // 720 x 1280 is a hair taller than 640 x 1136: y shrinks by under 0.2 %.
    Compute_Screen_Fit(720, 1280);
    EXPECT_EQ(Max_ScaleX, 1);
    EXPECT_NEAR(Max_ScaleY, 0.998437f, 1e-5);
    EXPECT_EQ(Max_Gap_WIDTH, 0);
    // At this width the screen is 640 * 1280 / 720 = 1137.78 design units tall, 1.78 more than the
    // design, so each end gets a gap of about 0.89.
    EXPECT_GT(Max_Gap_HEIGHT, 0);
    EXPECT_LT(Max_Gap_HEIGHT, 1);
}

// Every screen layer is fitted about the design's centre, so a background at
// (320, 568) must reach a gap past each design edge. The coin sky (640 wide,
// its tiles 1700 apart) and the runway behind the windscreen are no
// full-screen backgrounds of this kind; the cargo apron's strips stand side
// by side, so only its height counts.
class Backgrounds : public ShellTest {};

TEST_F(Backgrounds, CoverTheScreenAtEveryShapeOfTheList) {
    const char* kBackgrounds[] = {"LD_BG.png", "MS_BG_SKY.png", "MS_BG.png", "ID_BG_1.png", "ID_BG_2.png",
                                  "ID_BG_3.png", "OutdoorBg.png", "IC_BG.png", "CabinBg.png", "PlaneBg.png",
                                  "CookingBg.png", "CA_BG_1.png", "CA_BG_2.png", "CA_BG_3.png", "DV_BG.png",
                                  "MV_BG.png", "PV_BG.png", "CL_BG.png"};
    const float kShapes[][2] = {{720, 1280}, {1080, 2340}, {1440, 3200}, {1080, 1920}, {1536, 2048}, {800, 1280}};
    for (auto& shape : kShapes) {
        // Has to come before the size checks, which read the gaps from the globals it sets.
        Compute_Screen_Fit(shape[0], shape[1]);
        for (const char* bg : kBackgrounds) {
            SCOPED_TRACE(std::string(bg) + " at " + std::to_string(int(shape[0])) + "x" + std::to_string(int(shape[1])));
            Sprite* s = Sprite::create(bg);
            ASSERT_NE(s, nullptr);
            Size size = s->content_size();
            // The gap counts on both sides. At 1536 x 2048 it is 106, so a background must be at
            // least 640 + 212 = 852 wide; at 1440 x 3200 the height must reach about 1422.
            if (std::string(bg) != "CL_BG.png") EXPECT_GE(size.width, 640 + 2 * Max_Gap_WIDTH);
            EXPECT_GE(size.height, 1136 + 2 * Max_Gap_HEIGHT);
        }
    }
    // The design's own size gives scales of 1 and gaps of 0, so the last shape of the list does
    // not carry over into later tests.
    Compute_Screen_Fit(640, 1136);
}

// --- the launch handler ------------------------------------------------------

class Launch : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The fit is global and an earlier test may have left another one. The volumes start at 1,
        // so a lower value found later was set by the launch.
        Max_ScaleX = Max_ScaleY = 1;
        Max_Gap_WIDTH = Max_Gap_HEIGHT = 0;
        Audio::instance().set_background_music_volume(1);
        Audio::instance().set_effects_volume(1);
        // Lets the tests count the tracks of their own launch alone.
        Audio::instance().clear_records();
    }
    void TearDown() override {
        trace_close();
        ShellTest::TearDown();
    }
    // What an earlier run left on disk.
    static void stored(std::optional<bool> first, std::optional<bool> sound, std::optional<bool> music) {
        auto& s = Settings::instance();
        // An empty optional leaves its key unwritten, which is different from storing false.
        if (first) s.set_bool(KEY_First_Time, *first);
        if (sound) s.set_bool(KEY_SoundOn, *sound);
        if (music) s.set_bool(KEY_MusicOn, *music);
        // The flush is tried in every case, but its failure counts only when there was something
        // to write.
        ASSERT_TRUE(s.flush() || !(first || sound || music));
        // Reads the settings back from the disk, so the launch starts from what was really stored.
        s.reload();
    }
    // Runs the launch with the trace open around it alone and returns the trace lines in the order
    // written. Settings stored before this call therefore do not appear, and the trace is closed
    // before the file is read so that it is complete.
    std::vector<std::string> launch_traced() {
        const std::string path = dir + "/trace.txt";
        EXPECT_TRUE(trace_open(path));
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        trace_close();
        std::vector<std::string> lines;
        std::ifstream in(path);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    // Index of the first line containing part, or -1. As lines are in order of writing, comparing
    // two indexes tells which event came first.
    static int line_of(const std::vector<std::string>& lines, const std::string& part) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(part) != std::string::npos) return int(i);
        return -1;
    }
    AppDelegate app;
};

TEST_F(Launch, FirstRunStoresSoundAndMusicBeforeFirstTimeAndPlaysAtFullLevels) {
    auto lines = launch_traced();

    // On disk, not only in memory.
    auto& s = Settings::instance();
    // Drops the values held in memory, so the checks that follow see only what reached the disk.
    s.reload();
    EXPECT_TRUE(s.get_bool(KEY_First_Time));
    EXPECT_TRUE(s.get_bool(KEY_SoundOn));
    EXPECT_TRUE(s.get_bool(KEY_MusicOn));

    // A run cut off before the last write must still find sound and music on.
    int sound = line_of(lines, "settings SoundOn=true");
    int music = line_of(lines, "settings MusicOn=true");
    int first = line_of(lines, "settings First_Time=true");
    // A missing line gives -1, which would pass the less-than checks below, so all three must be
    // found first.
    ASSERT_GE(sound, 0);
    ASSERT_GE(music, 0);
    ASSERT_GE(first, 0);
    EXPECT_LT(sound, first);
    EXPECT_LT(music, first);
    EXPECT_EQ(line_of(lines, "unflushed"), -1);

    auto tracks = records("music");
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].file, "MainBgSound.mp3");
    EXPECT_TRUE(tracks[0].loop);
    EXPECT_FALSE(tracks[0].missing);
    EXPECT_FLOAT_EQ(tracks[0].volume, 0.05f);
    // SetUp left the music volume at 1, so this level must come from the launch.
    EXPECT_FLOAT_EQ(Audio::instance().background_music_volume(), 0.05f);
    EXPECT_FLOAT_EQ(Audio::instance().effects_volume(), 1.0f);
}

// One pair of stored choices and the volumes the launch must derive from it. Sound off means an
// effects volume of 0.001, not zero, while music off means exactly 0.
struct LaterRun {
    const char* name;
    bool sound, music;
    float effects_volume, music_volume;
};

// Found by googletest through the argument's type, so a failure names the case instead of dumping
// its bytes.
void PrintTo(const LaterRun& c, std::ostream* os) { *os << c.name; }

// Launch is already a test class, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class LaterLaunch : public Launch, public ::testing::WithParamInterface<LaterRun> {};

TEST_P(LaterLaunch, KeepsTheStoredChoicesAndSetsTheVolumesFromThem) {
    const LaterRun& c = GetParam();
    // First_Time is stored as true along with the choices; that is what makes this launch a later
    // run.
    stored(true, c.sound, c.music);
    auto lines = launch_traced();
    // The trailing space makes this match a write of any setting, whatever its key or value.
    EXPECT_EQ(line_of(lines, "settings "), -1) << "a later run writes no setting";

    auto& s = Settings::instance();
    s.reload();
    EXPECT_TRUE(s.get_bool(KEY_First_Time));
    EXPECT_EQ(s.get_bool(KEY_SoundOn), c.sound);
    EXPECT_EQ(s.get_bool(KEY_MusicOn), c.music);

    // The track always starts, silent when music is off.
    auto tracks = records("music");
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].file, "MainBgSound.mp3");
    EXPECT_TRUE(tracks[0].loop);
    EXPECT_FLOAT_EQ(tracks[0].volume, c.music_volume);
    EXPECT_FLOAT_EQ(Audio::instance().background_music_volume(), c.music_volume);
    EXPECT_FLOAT_EQ(Audio::instance().effects_volume(), c.effects_volume);
}

// All four pairs of sound and music, so that neither choice can affect the other's volume
// unnoticed.
INSTANTIATE_TEST_SUITE_P(Choices, LaterLaunch,
                         ::testing::Values(LaterRun{"AllOn", true, true, 1.0f, 0.05f},
                                           LaterRun{"SoundOff", false, true, 0.001f, 0.05f},
                                           LaterRun{"MusicOff", true, false, 1.0f, 0.0f},
                                           LaterRun{"BothOff", false, false, 0.001f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Launch, FitsTheWindowAndShowsTheLoadingScreen) {
    // Set before the launch, which takes the window size to compute the fit. The design size must
    // stay 640 x 1136 whatever the window is.
    Director::instance().set_window_size({1080, 2340});
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(Device_SIZE.width, 1080);
    EXPECT_EQ(Device_SIZE.height, 2340);
    EXPECT_EQ(Director::instance().design_size().width, 640);
    EXPECT_EQ(Director::instance().design_size().height, 1136);
    EXPECT_DOUBLE_EQ(Director::instance().animation_interval(), 1.0 / 60);
    EXPECT_NEAR(Max_ScaleY, 0.819231f, 1e-5);
    EXPECT_NEAR(Max_Gap_HEIGHT, 125.333f, 1e-3);

    frames(1);
    Scene* running = Director::instance().running_scene();
    ASSERT_NE(running, nullptr);
    // Taking front() of an empty list is undefined, so the test stops here when the scene has no
    // children.
    ASSERT_FALSE(running->children().empty());
    EXPECT_NE(dynamic_cast<Loading_Screen*>(running->children().front()), nullptr);
}

// Takes the zero size through the whole launch, where the table above tries it on the fit function
// alone.
TEST_F(Launch, ZeroSizedWindowIsFittedAsTheDesignShape) {
    Director::instance().set_window_size({0, 0});
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(Max_ScaleX, 1);
    EXPECT_EQ(Max_ScaleY, 1);
    EXPECT_EQ(Max_Gap_WIDTH, 0);
    EXPECT_EQ(Max_Gap_HEIGHT, 0);
    frames(10);  // the loading screen lays itself out with these values
}

TEST_F(Launch, BackgroundStopsTheFrameLoopAndForegroundRestartsIt) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    frames(2);
    app.applicationDidEnterBackground();
    EXPECT_FALSE(Director::instance().animating());
    // Read after going to the background, so the frames asked for next are the only ones that
    // could raise it.
    const auto before = Director::instance().frames();
    frames(30);
    EXPECT_EQ(Director::instance().frames(), before);
    app.applicationWillEnterForeground();
    EXPECT_TRUE(Director::instance().animating());
    frames(1);
    // Exactly one more: the thirty frames asked for while stopped are not made up for afterwards.
    EXPECT_EQ(Director::instance().frames(), before + 1);
}

}  // namespace
