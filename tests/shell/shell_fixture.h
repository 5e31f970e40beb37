/*
 * Gives every test the same start from state that the whole process shares: the director, settings
 * folder, asset search path and sound record are all reached through singletons or static calls.
 * Set-up resets them before it starts a new scene, and tear-down puts back the search path saved
 * at the start. Tests move time on themselves, stepping the director by a sixtieth of a second a
 * frame.
 */
#pragma once
// A running scene stepped frame by frame, fresh settings in a temporary
// folder and an empty sound record.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/director.h"
#include "platform/scene/scene.h"
#include "platform/services/assets.h"
#include "platform/services/audio.h"
#include "platform/services/log.h"
#include "platform/services/settings.h"
#include "tests/common/temp_dir.h"

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        vl::set_log_quiet(true);
        auto& d = vl::Director::instance();
        d.reset();
        d.set_window_size({640, 1136});
        d.set_design_size({640, 1136});
        vl::Settings::set_folder(dir + "/data");
        search_path = vl::Assets::search_path();
        vl::Assets::reset_missing();
        vl::Audio::instance().clear_records();
        scene = vl::Scene::create();
        d.run_with_scene(scene);
    }
    void TearDown() override {
        vl::Director::instance().reset();
        vl::Settings::set_folder("");
        vl::Assets::set_search_path(search_path);
    }

    static void step() { vl::Director::instance().step(1.0 / 60); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    // Whole frames covering s seconds.
    static void advance(double s) { frames(int(s * 60 + 0.5)); }
    static double now() { return vl::Director::instance().time(); }

    // Gives copies in the order they were recorded, and an empty list when no record has that op.
    static std::vector<vl::SoundRecord> records(const std::string& op) {
        std::vector<vl::SoundRecord> out;
        for (const auto& r : vl::Audio::instance().records())
            if (r.op == op) out.push_back(r);
        return out;
    }

    // Must stay declared before dir, whose initialiser reads its path: members are initialised in
    // declaration order.
    vl::test::Temp_Dir tmp{"velorin-shell"};
    const std::string dir = tmp.path();
    std::vector<std::string> search_path;
    vl::Scene* scene = nullptr;
};
