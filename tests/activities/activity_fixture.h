#pragma once
// The activities' fixture: a fresh director stepped frame by frame, settings
// in a temporary folder, an empty sound record, no ad SDK left over.
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/director.h"
#include "platform/runtime/frame_driver.h"
#include "platform/scene/scene.h"
#include "platform/services/audio.h"
#include "platform/services/settings.h"
#include "shell/HostChannel.h"
#include "tests/common/temp_dir.h"

class Activity_Test : public ::testing::Test {
protected:
    void SetUp() override {
        vl::Settings::set_folder(dir_.path());
        vl::Director::instance().reset();
        vl::Director::instance().set_window_size({640, 1136});
        vl::Audio::instance().clear_records();
    }
    void TearDown() override {
        set_ad_sdk(nullptr);
        vl::Director::instance().reset();
        vl::Settings::set_folder("");
    }

    // T's layer, created with args, running in a scene of its own.
    template <class T, class... A>
    T* run(A... args) {
        vl::Scene* s = vl::Scene::create();
        T* layer = T::create(args...);
        s->add_child(layer);
        vl::Director::instance().run_with_scene(s);
        drv.frames(1);
        return layer;
    }

    // Sound requests of `op` for `file` (any file when empty).
    static int count(const std::string& op, const std::string& file) {
        int n = 0;
        for (const vl::SoundRecord& r : vl::Audio::instance().records())
            n += r.op == op && (file.empty() || r.file == file);
        return n;
    }

    vl::FrameDriver drv;
    vl::test::Temp_Dir dir_{"velorin-activity"};
};
