#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/runtime/frame_driver.h"
#include "platform/backend/headless/script_runner.h"
#include "platform/render/texture.h"
#include "platform/runtime/director.h"
#include "platform/scene/scene.h"
#include "platform/scene/sprite.h"
#include "platform/services/log.h"
#include "tests/common/temp_dir.h"

using namespace vl;

namespace {
class Named_Layer : public Layer {
public:
    const char* class_name() const override { return "Named_Layer"; }
};

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene* s = Scene::create();
        auto* layer = make_node<Named_Layer>();
        Image img(8, 8);
        img.fill({255, 0, 0, 255});
        auto* sprite = Sprite::create_with_texture(TextureCache::instance().add("red.png", img));
        sprite->set_position(100, 200);
        layer->add_child(sprite);
        s->add_child(layer);
        Director::instance().run_with_scene(s);
    }
    void TearDown() override { Director::instance().reset(); }

    int run(const std::string& text) {
        std::istringstream in(text);
        ScriptRunner r(driver, out, err);
        return r.run(in, "t.vls");
    }
    FrameDriver driver;
    std::ostringstream out, err;
};
}  // namespace

TEST_F(ScriptTest, BadLinesStopWithTheirNumberAndCode2) {
    struct Case {
        const char* script;
        const char* line;
    } cases[] = {
        {"advance 1\nfly 3 4\n", "t.vls:2:"},
        {"tap 10\n", "t.vls:1:"},
        {"# fine\n\ntap 10 x\n", "t.vls:3:"},
        {"advance -1\n", "t.vls:1:"},
        {"frames 1.5\n", "t.vls:1:"},
        {"advance nan\n", "t.vls:1:"},
        {"drag 1 2 3 4\n", "t.vls:1:"},
        {"shot\n", "t.vls:1:"},
    };
    for (auto& c : cases) {
        err.str("");
        EXPECT_EQ(run(c.script), ScriptRunner::BadLine) << c.script;
        EXPECT_NE(err.str().find(c.line), std::string::npos) << err.str();
    }
}

TEST_F(ScriptTest, ExpectSceneFailsWithCode1AndNamesBoth) {
    EXPECT_EQ(run("expect-scene Named_Layer\n"), ScriptRunner::Ok);
    EXPECT_EQ(run("advance 0.5\nexpect-scene LevelScreen\nadvance 1\n"), ScriptRunner::ExpectFailed);
    EXPECT_NE(err.str().find("LevelScreen"), std::string::npos);
    EXPECT_NE(err.str().find("Named_Layer"), std::string::npos);
}

TEST_F(ScriptTest, DumpToStdoutIsOneJsonLineWithTheGraph) {
    EXPECT_EQ(run("advance 1\ndump -\n"), ScriptRunner::Ok);
    std::string s = out.str();
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.find('\n'), s.size() - 1);
    EXPECT_NE(s.find("\"scene\":\"Named_Layer\""), std::string::npos);
    EXPECT_NE(s.find("\"time\":1"), std::string::npos);
    EXPECT_NE(s.find("\"picture\":\"red.png\""), std::string::npos);
    // The 8x8 sprite at (100, 200) inside a full-screen layer: its world box.
    EXPECT_NE(s.find("\"box\":[96,196,8,8]"), std::string::npos) << s;
}

// Drawing sorts a node's children by z; the dump lists them in that order
// either way, so a run with shots dumps what the same run without does (a
// replay has none).
TEST_F(ScriptTest, ADumpIsTheSameWhetherOrNotAFrameWasDrawn) {
    vl::test::Temp_Dir tmp{"velorin-script"};
    Node* layer = Director::instance().running_scene()->children().front();
    for (int z : {3, -1, 3, 0}) layer->add_child(Node::create(), z);
    EXPECT_EQ(run("dump -\nshot " + tmp.file("a.png") + "\ndump -\n"), ScriptRunner::Ok) << err.str();
    std::string both = out.str();
    size_t nl = both.find('\n');
    ASSERT_NE(nl, std::string::npos);
    EXPECT_EQ(both.substr(0, nl + 1), both.substr(nl + 1));
    EXPECT_LT(both.find("\"z\":-1"), both.find("\"picture\":\"red.png\"")) << "children are listed as drawn";
}

TEST_F(ScriptTest, ShotWritesAPictureAndQuitStops) {
    vl::test::Temp_Dir tmp{"velorin-script"};
    const std::string path = tmp.file("shot.png");
    EXPECT_EQ(run("shot " + path + "\nquit\nfly\n"), ScriptRunner::Ok);
    auto img = Image::load_file(path);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 720);
    EXPECT_EQ(img->height, 1280);
}

// Numbers beyond sense, a line without end, a write that fails and a script
// that cannot be read are clear errors with code 2, never a silent run.
TEST_F(ScriptTest, LimitsAndFailedWritesStopWithCode2) {
    struct Case {
        std::string script;
        const char* says;
    } cases[] = {
        {"frames 2147483648\n", "more than a day of frames"},
        {"advance 1e10\n", "more than a day"},
        {"drag 1 2 3 4 1e9\n", "more than a day"},
        {"tap 1e39 5\n", "far off the screen"},
        {"move 5 -3e8\n", "far off the screen"},
        {"advance 0.1\n" + std::string(100000, 'x'), "t.vls:2: line longer than 4096 bytes"},
        {"shot /dev/full\n", "cannot write screenshot /dev/full"},
        {"dump /dev/full\n", "cannot write /dev/full"},
    };
    for (const Case& c : cases) {
        err.str("");
        EXPECT_EQ(run(c.script), ScriptRunner::BadLine) << c.script.substr(0, 40);
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    }
}

TEST_F(ScriptTest, AFolderOrMissingScriptIsAnError) {
    // A folder, an endless file without a line break, a missing file.
    for (const char* path : {"/tmp", "/dev/zero", "/nonexistent/velorin.vls"}) {
        err.str("");
        ScriptRunner r(driver, out, err);
        EXPECT_EQ(r.run_file(path), ScriptRunner::BadLine) << path;
        EXPECT_NE(err.str().find(path), std::string::npos) << err.str();
    }
}

// The trace is a written file too: a line that did not reach it (a full
// disk) is reported when it closes, so the program does not claim success.
TEST(Trace, AFailedWriteIsReportedWhenItCloses) {
    ASSERT_TRUE(trace_open("/dev/full"));
    trace("sound effect file=Tap_Button.mp3");
    EXPECT_FALSE(trace_close());
    auto path = std::filesystem::temp_directory_path() / "velorin_trace_ok.txt";
    ASSERT_TRUE(trace_open(path.string()));
    trace("sound effect file=Tap_Button.mp3");
    EXPECT_TRUE(trace_close());
    std::filesystem::remove(path);
}
