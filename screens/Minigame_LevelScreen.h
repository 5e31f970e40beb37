#pragma once
#include <array>

#include "screens/Button_Screen.h"
#include "screens/Common_ReplaceScene.h"

namespace vl {
class Button;
class ParticleSystem;
class Sprite;
}  // namespace vl

// The two games behind level 9. The activities register theirs at launch,
// as they do their levels: the chooser knows no scene.
enum class Minigame { Parking = 1, Coin_Collect = 2 };
void Register_Minigame(Minigame game, Level_Scene_Factory make);
// The registered factory for button `type` (1 or 2), or null.
Level_Scene_Factory Minigame_Scene(int type);

// Level 9: a chooser with two picture buttons. Selected_Level stays 9 while
// a game runs, so the game's replay comes back here.
class Minigame_LevelScreen : public Button_Screen {
public:
    static vl::Scene* createScene();
    static Minigame_LevelScreen* create();
    bool init() override;
    const char* class_name() const override { return "Minigame_LevelScreen"; }

    // For tests: button 1 (parking) or 2 (coin collect).
    vl::Button* Game_Button(int type) const;

protected:
    vl::Scene* Back_Scene() const override;

private:
    void Level_Start_Effect();
    void Level_ThumbClick(vl::Button* button);
    void Replace_Scene(int type);
    void Tap_Sound();

    vl::Sprite* BG = nullptr;
    std::array<vl::Button*, 3> Buttons{};  // by tag; 0 unused
    vl::ParticleSystem* Tap_Burst = nullptr;
};
