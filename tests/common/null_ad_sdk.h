#pragma once
// An ad SDK that shows nothing: it counts the rewarded ads asked for (none
// pays out unless the test sends the reward) and reports the banner height
// the test sets.
#include "shell/HostChannel.h"

struct Null_Ad_Sdk : AdSdk {
    int rewarded_asked = 0;
    int banner_px = 0;

    void show_interstitial() override {}
    void show_rewarded() override { ++rewarded_asked; }
    void hide_banner() override {}
    void show_top_banner() override {}
    void show_rect_banner(int) override {}
    void hide_rect_banner() override {}
    void show_icon_ad(int, int, int, int) override {}
    void hide_icon_ad() override {}
    void show_overlay_ad() override {}
    void show_more_apps() override {}
    bool icon_loaded() override { return false; }
    int banner_height_px() override { return banner_px; }
};
