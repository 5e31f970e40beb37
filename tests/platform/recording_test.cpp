/*
 * Checks that the input of a run can be written down, read back and played again with the same
 * result. The first tests work on text and files: sample() builds a recording full of edge cases,
 * and parse() feeds text to the reader. The later ones attach a Recorder to a FrameDriver, send
 * events by direct calls, from another thread and through Scripted_Display, and compare what was
 * recorded with a replay, a streamed file or the file of a crashed child. Frame numbers count from
 * the start of the recorder or the replay, so moving a frames() call shifts the expected numbers.
 */
#include "platform/runtime/recording.h"

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "platform/runtime/frame_driver.h"
#include "tests/common/temp_dir.h"
#include "tests/platform/fixture.h"

using namespace vl;
using vl::test::PlatformTest;

namespace {

using Kind = InputEvent::Kind;

InputEvent touch(TouchPhase p, int id, float x, float y) { return {.kind = Kind::Touch, .phase = p, .id = id, .x = x, .y = y}; }

Recording sample() {
    Recording r;
    // The largest 64-bit unsigned value, which comes back intact only if the reader does not pass
    // it through a signed type or a double.
    r.seed = 18446744073709551615ull;
    r.screen_w = 1080;
    r.screen_h = 2340;
    // An arg takes one word on its line, so spaces, the tab and the empty string need an escaped
    // form. A literal percent sign needs one too: "%20" must return as those three characters, not
    // as a space.
    r.args = {"--offline", "--level-order", " 3, 1 ,2", "--box-ads", "", "--privacy-url", "http://x/a%20b\tc"};
    // The string value holds a line break, which would otherwise end its line in the file, and a
    // bare percent sign. The last value is empty and must still count as present.
    r.settings = {{'b', "SoundOn", "0"}, {'i', "Count", "-12"}, {'s', "Name", "two words\nand 100%"}, {'s', "E", ""}};
    r.notes = {"stuck in Cargo_Loading: input off 10 s"};
    // Frames may repeat but not go back, and events that share a frame keep their order. The
    // coordinates need more than six significant digits: with six, 123456.79 would return as
    // 123457 and 719.99994 as 720.
    r.events = {{0, touch(TouchPhase::Began, 0, 0.1f, 1e-7f)},
                {0, touch(TouchPhase::Moved, 3, 123456.79f, -0.0f)},
                {2, touch(TouchPhase::Ended, 3, 719.99994f, 1279.5f)},
                {2, touch(TouchPhase::Cancelled, -7, 1, 2)},
                {5, {.kind = Kind::Key, .id = keys::Back}},
                {5, {.kind = Kind::FocusLost}},
                {6, {.kind = Kind::Background}},
                {9, {.kind = Kind::Foreground}},
                {9, {.kind = Kind::Reward, .reward = RewardEvent::Loaded}},
                {9, {.kind = Kind::Reward, .reward = RewardEvent::FailedToLoad}},
                {12, {.kind = Kind::Reward, .reward = RewardEvent::Earned}}};
    // Equal to the frame of the last event, the smallest end the reader accepts.
    r.end_frame = 12;
    return r;
}

// The name "t.rec" opens the reader's messages, as in "t.rec:5:", which is how the tests below
// check the reported line.
bool parse(const std::string& text, Recording& r, std::string& err) {
    std::istringstream in(text);
    return parse_recording(in, "t.rec", r, err);
}

}  // namespace

TEST(RecordingFile, EveryFieldReadsBackAsWritten) {
    Recording r = sample(), back;
    std::string err;
    std::string text = format_recording(r);
    ASSERT_TRUE(parse(text, back, err)) << err << "\n" << text;
    EXPECT_EQ(back, r);
    EXPECT_EQ(text.substr(0, text.find('\n')), "velorin-recording 1");
    // Comments, blank lines and a CRLF file read the same.
    std::string noisy;
    // Each line break becomes a CRLF, an empty line and a comment line, so the noise stands
    // between each pair of neighbouring lines.
    for (char c : text) noisy += c == '\n' ? std::string("\r\n\n# a comment\n") : std::string(1, c);
    // back still holds the first result here. Equality afterwards also shows that parsing replaces
    // the old content, since appending would double the events.
    ASSERT_TRUE(parse(noisy, back, err)) << err;
    EXPECT_EQ(back, r);
    // An end line without its line break is whole.
    text.pop_back();
    ASSERT_TRUE(parse(text, back, err)) << err;
    EXPECT_EQ(back, r);
}

TEST(RecordingFile, MalformedFilesAreRefusedWithTheLine) {
    const std::string head = "velorin-recording 1\nseed 1\nscreen 720x1280\n";
    struct Case {
        std::string text, why;
    } cases[] = {
        {"", "empty file"},
        {"velorin-recording 2\nseed 1\nscreen 1x1\nend 0\n", "t.rec:1: recording version 2"},
        {"velorin-recording x\nend 0\n", "recording version x"},
        {"velorin-settings 1\n", "not a recording"},
        {head, "cut off: no end line"},
        {head + "0 down 0 1 1\n5 up 0 1 1\n", "cut off"},
        {head + "0 down 0 1 1\n5 up 0 1 1", "t.rec:5: cut off mid-line"},
        {head + "5 down 0 1 1\n4 up 0 1 1\nend 9\n", "t.rec:5: frame numbers go backwards"},
        {head + "5 down 0 1 1\nend 4\n", "the end comes before the last event"},
        {head + "end 3\n0 key 6\n", "a line after the end line"},
        {head + "end 3\nend 3\n", "a line after the end line"},
        {head + "99999999999999999999 key 6\nend 0\n", "unknown line"},
        {head + "1000000001 key 6\nend 1000000001\n", "frame number out of range"},
        {head + "end 18446744073709551615\n", "end frame out of range"},
        {head + "0 down 0 1e7 1\nend 0\n", "a point out of range"},
        {head + "0 down 0 nan 1\nend 0\n", "a point out of range"},
        {head + "0 down 0 inf 1\nend 0\n", "a point out of range"},
        {head + "0 down 0 1\nend 0\n", "down needs a finger and a point"},
        {head + "0 down 99999999999 1 1\nend 0\n", "bad finger"},
        {head + "0 key\nend 0\n", "key needs a key code"},
        {head + "0 key 1 2\nend 0\n", "key needs a key code"},
        {head + "0 focus-lost now\nend 0\n", "takes nothing more"},
        {head + "0 reward paid\nend 0\n", "reward needs loaded, failed or earned"},
        {head + "0 pinch 1 1\nend 0\n", "unknown event: pinch"},
        {head + "-1 key 6\nend 0\n", "unknown line"},
        {head + "0\nend 0\n", "an event needs a kind"},
        {head + "launch now\nend 0\n", "t.rec:4: unknown line"},
        {head + "0 key 6\nseed 2\nend 0\n", "\"seed\" among the events"},
        {head + "seed 2\nend 0\n", "a second seed line"},
        {"velorin-recording 1\nseed -1\nscreen 1x1\nend 0\n", "seed needs a whole number"},
        {"velorin-recording 1\nseed 1\nscreen 0x10\nend 0\n", "screen needs WxH"},
        {"velorin-recording 1\nseed 1\nscreen 16385x10\nend 0\n", "screen needs WxH"},
        {"velorin-recording 1\nseed 1\nend 0\n", "no seed or no screen line"},
        {head + "arg a b\nend 0\n", "arg needs one word"},
        {head + "arg %4\nend 0\n", "arg needs one word"},
        {head + "arg %zz\nend 0\n", "arg needs one word"},
        {head + "setting b SoundOn yes\nend 0\n", "bad type or value"},
        {head + "setting i Count 1.5\nend 0\n", "bad type or value"},
        {head + "setting x Key 1\nend 0\n", "bad type or value"},
        {head + "setting b SoundOn\nend 0\n", "needs a type, a key and a value"},
        {head + std::string(5000, '#') + "\nend 0\n", "t.rec:4: line longer than 4096 bytes"},
        {head + std::string("0 key 6\0\nend 0\n", 14), "key needs a key code"},
    };
    // Each case gets a fresh recording, so the comparison with an empty one at the end would show
    // a half-filled result.
    for (auto& c : cases) {
        Recording r;
        std::string err;
        EXPECT_FALSE(parse(c.text, r, err)) << c.text;
        EXPECT_NE(err.find(c.why), std::string::npos) << "wanted \"" << c.why << "\", got \"" << err << "\"";
        EXPECT_EQ(r, Recording{}) << "nothing is kept from a bad file: " << c.text;
    }
}

TEST(RecordingFile, FilesThatCannotBeReadAreErrors) {
    vl::test::Temp_Dir dir("velorin-rec");
    Recording r;
    std::string err;
    EXPECT_FALSE(load_recording(dir.file("none.rec"), r, err));
    EXPECT_NE(err.find("cannot read recording"), std::string::npos) << err;
    EXPECT_FALSE(load_recording(dir.path(), r, err));
    EXPECT_NE(err.find("it is a folder"), std::string::npos) << err;
    // Saved whole: what save writes, load reads.
    ASSERT_TRUE(save_recording(dir.file("a.rec"), sample(), err)) << err;
    ASSERT_TRUE(load_recording(dir.file("a.rec"), r, err)) << err;
    EXPECT_EQ(r, sample());
    // Saving does not create missing parent folders; it reports failure instead.
    EXPECT_FALSE(save_recording(dir.file("no/such/folder.rec"), sample(), err));
}

namespace {

// A screen whose pump hands in the events queued for each frame.
class Scripted_Display : public Display {
public:
    // Events come at the third and the fifth pump and at no other, so the value of pumps when a
    // test starts its frames decides where they land.
    bool pump(InputSink& sink) override {
        ++pumps;
        if (pumps == 3) {
            sink.touch(TouchPhase::Began, 4, 10, 20);
            sink.focus_lost();
        }
        if (pumps == 5) {
            sink.enter_background();
            sink.enter_foreground();
            sink.key_released(keys::Back);
        }
        return true;
    }
    Renderer& renderer() override { return out; }
    void present() override {}
    // Open to the tests, which can set it back to have the same events offered again.
    int pumps = 0;
    vl::test::RecordingRenderer out;
};

// Pairs an event with its frame, so the right events at the wrong frames still compare unequal.
struct Seen {
    uint64_t frame;
    InputEvent e;
    bool operator==(const Seen&) const = default;
};

}  // namespace

class RecorderTest : public PlatformTest {};

TEST_F(RecorderTest, EveryWayInIsRecordedAtItsFrameAndReplaysTheSame) {
    std::vector<Seen> live, replayed;
    std::vector<RewardEvent> rewards;
    Recording rec;
    {
        FrameDriver drv;
        Scripted_Display screen;
        drv.set_display(&screen);
        drv.set_reward_handler([&](RewardEvent e) { rewards.push_back(e); });
        // These two frames use up pumps 1 and 2, which puts the display's first events just after
        // the recorder starts.
        drv.frames(2);  // before the recorder: not kept
        Recording head;
        head.seed = 3;
        Recorder r(drv, head);
        // Setting a frame hook after the recorder must not end its counting; the end frame checked
        // below still includes the frames that follow.
        drv.set_frame_hook([&] {});
        drv.tap({100, 200});
        drv.down({50, 60}, 2);
        drv.move({51, 61}, 2);
        drv.cancel({51, 61}, 2);
        // From another thread, at whatever moment: taken in at the next frame.
        std::thread([&] { drv.post_reward(RewardEvent::Earned); }).join();
        EXPECT_TRUE(rewards.empty()) << "a posted reward waits for the frame thread";
        // The thread has been joined, so the reward is certainly waiting and this one frame must
        // deliver it.
        drv.frames(1);
        ASSERT_EQ(rewards.size(), 1u);
        drv.back();
        drv.frames(3);
        rec = r.recording();
        EXPECT_EQ(rec.end_frame, r.frame());
        EXPECT_EQ(rec.seed, 3u);
    }
    // Frames count from the recorder's start; the display's events are in.
    ASSERT_GE(rec.events.size(), 9u);
    EXPECT_EQ(rec.events.front().frame, 0u);
    // The frames() calls give 1 + 3. The remaining 4 come from tap() and back(), which run frames
    // of their own, while down(), move() and cancel() run none.
    EXPECT_EQ(rec.end_frame, 3u + 1 + 1 + 3);
    // FocusLost comes from pump 3 and Background from pump 5, one each, so a count of 2 shows that
    // both batches from the display were recorded.
    int from_display = 0, rewards_in = 0;
    for (auto& e : rec.events) {
        from_display += e.input.kind == Kind::FocusLost || e.input.kind == Kind::Background;
        rewards_in += e.input.kind == Kind::Reward;
    }
    EXPECT_EQ(from_display, 2);
    EXPECT_EQ(rewards_in, 1);
    for (auto& e : rec.events) live.push_back({e.frame, e.input});

    // The replay hands the game the same events at the same frames, and
    // drops what the display offers meanwhile.
    Director::instance().reset();
    // The replay starts on a reset director with an empty scene, so nothing from the live run
    // carries over.
    Director::instance().run_with_scene(Scene::create());
    FrameDriver drv;
    Scripted_Display screen;
    drv.set_display(&screen);
    rewards.clear();
    drv.set_reward_handler([&](RewardEvent e) { rewards.push_back(e); });
    // Four frames instead of two, so the replay starts at another driver frame than the recording
    // did. They also pass pump 3, leaving pump 5 to fall inside the replay, where its events must
    // be dropped.
    drv.frames(4);
    uint64_t base = drv.frame();
    // Subtracting base gives frames counted from the start of the replay, the same scale as the
    // recorded ones.
    drv.set_input_observer([&](const InputEvent& e) { replayed.push_back({drv.frame() - base, e}); });
    EXPECT_EQ(replay(rec, drv), rec.end_frame);
    EXPECT_EQ(replayed, live);
    EXPECT_EQ(rewards.size(), 1u);
    // Live input comes back after the replay.
    drv.set_input_observer(nullptr);
    // The next pump is number 3 again, which offers a touch and a lost focus: the two events
    // expected below.
    screen.pumps = 2;
    std::vector<InputEvent> after;
    drv.set_input_observer([&](const InputEvent& e) { after.push_back(e); });
    drv.frames(1);
    EXPECT_EQ(after.size(), 2u);
}

TEST_F(RecorderTest, AStreamedFileHoldsEachEventAndEndsWhereTheRunEnded) {
    vl::test::Temp_Dir dir("velorin-rec");
    std::string path = dir.file("s.rec"), err;
    FrameDriver drv;
    Recorder r(drv, {});
    drv.frames(2);
    drv.tap({1, 2});  // before the stream: written when it opens
    ASSERT_TRUE(r.stream_to(path, &err)) << err;
    drv.back();
    ASSERT_TRUE(r.finish(&err)) << err;
    drv.tap({3, 4});  // after the end: not taken
    Recording from_file;
    ASSERT_TRUE(load_recording(path, from_file, err)) << err;
    // The tap after finish() is in neither side: the tap before gave two events and back() one,
    // three in all.
    EXPECT_EQ(from_file, r.recording());
    EXPECT_EQ(from_file.events.size(), 3u);
    EXPECT_EQ(from_file.end_frame, 6u);
    // A path that cannot be opened must yield both a false result and a message.
    EXPECT_FALSE(r.stream_to(dir.file("no/such/x.rec"), &err));
    EXPECT_NE(err.find("cannot write recording"), std::string::npos) << err;
}

// A run that dies (an abort in a frame, a fault as an event comes in, a
// sanitizer's report) still leaves a whole file that ends on the frame of
// the fault.
namespace {
void abort_now() { std::abort(); }
#if defined(__SANITIZE_ADDRESS__)
void use_after_free() {
    char* p = new char[4];
    delete[] p;
    // Writing through volatile keeps the compiler from dropping a store whose result is not used.
    static_cast<volatile char*>(p)[0] = 1;
}
void signed_overflow() {
    // volatile makes the addition happen at run time instead of being worked out while compiling.
    volatile int big = INT_MAX;
    volatile int over = big + 1;
    (void)over;
}
#endif
}  // namespace

// Each case runs in a forked child, because the fault has to kill a real process. The parent then
// loads the file that the child left behind.
TEST_F(RecorderTest, ACrashWritesTheEndLineAtTheFrameOfTheFault) {
    vl::test::Temp_Dir dir("velorin-rec");
    struct Case {
        const char* name;
        void (*in_step)();  // null: a signal as an event comes in, between frames
        uint64_t end;
    };
    // Three frames have run when the touch goes down, so it is event frame 3. A fault in the next
    // frame's step ends the file at 4, since that frame is already counted; a fault before the
    // next frame ends it at 3.
    std::vector<Case> cases = {{"abort in a frame's step", abort_now, 4}, {"fault between frames", nullptr, 3}};
#if defined(__SANITIZE_ADDRESS__)
    cases.push_back({"use after free", use_after_free, 4});
    cases.push_back({"signed overflow", signed_overflow, 4});
#endif
    for (auto& c : cases) {
        std::string path = dir.file(std::string(c.name) + ".rec");
        // A forked child inherits unwritten stdio buffers, so they are emptied first or their text
        // could appear twice.
        fflush(nullptr);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            FrameDriver drv;
            Recorder r(drv, {});
            // Code 3 passes the check on the exit status below, but the load that follows then
            // fails for want of a file.
            if (!r.stream_to(path)) _exit(3);
            r.end_on_crash();
            drv.frames(3);
            drv.down({5, 5});
            if (c.in_step) {
                drv.set_frame_hook(c.in_step);
                drv.frames(1);
            } else {
                // In place of the recorder: the next event dies as it comes in.
                drv.set_input_observer([](const InputEvent&) { raise(SIGSEGV); });
                drv.up({5, 5});
            }
            // Reached only if the fault did not kill the child; status 0 is what the parent
            // reports as a failure. _exit skips the exit handlers and static destructors inherited
            // from the test process.
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << ": the child lived";
        Recording got;
        std::string err;
        ASSERT_TRUE(load_recording(path, got, err)) << c.name << ": " << err;
        EXPECT_EQ(got.end_frame, c.end) << c.name;
        ASSERT_FALSE(got.events.empty()) << c.name;
        EXPECT_EQ(got.events[0].frame, 3u) << c.name;
    }
}
