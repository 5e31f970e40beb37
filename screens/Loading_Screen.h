#pragma once
#include "platform/scene/scene.h"

namespace vl {
class Sprite;
class ProgressBar;
struct Touch;
}  // namespace vl

// Five seconds with a filling bar. The first showing in a process leads to
// the title screen; every later one shows the interstitial and starts
// `Selected_Level`, or the level map when that level has no scene.
class Loading_Screen : public vl::Layer {
public:
    static vl::Scene* createScene();
    static Loading_Screen* create();
    bool init() override;
    const char* class_name() const override { return "Loading_Screen"; }

    // Whether this showing is the launch one (decided at creation).
    bool Launch_Variant() const { return Launch; }
    vl::Sprite* More_Button() const { return More_Btn; }
    vl::Sprite* Icon_Frame() const { return Icon_Ad; }

private:
    void Build();
    void Start_Launch();
    void Start_Between_Levels();
    void Listen_For_Touches();
    void Icon_Show();
    void Icon_Hide();
    void MainScreen_Scene();
    void Replace_Scene();
    void Replace_NextScene();
    void On_Touch_Began(vl::Touch* touch);

    bool Launch = false;
    vl::Layer* Content = nullptr;
    vl::Sprite* Title = nullptr;
    vl::Sprite* Progress_Back = nullptr;
    vl::ProgressBar* Progress_Fill = nullptr;
    vl::Sprite* Progress_Marker = nullptr;
    vl::Sprite* Loading = nullptr;
    vl::Sprite* More_Btn = nullptr;
    vl::Sprite* Icon_Ad = nullptr;
};
