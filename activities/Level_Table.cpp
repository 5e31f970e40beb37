#include "activities/Level_Table.h"

#include "activities/cabin/Cabin_View.h"
#include "activities/cabin/Indoor_Cleaning.h"
#include "activities/food/Cafeteria.h"
#include "activities/food/Plane_View.h"
#include "activities/ground/Cargo_Loading.h"
#include "activities/ground/Immegration_Department.h"
#include "activities/ground/Outdoor_Cleaning_View.h"
#include "activities/minigames/Coin_Collect.h"
#include "activities/minigames/Parking_View.h"
#include "activities/styling/Dressup_View.h"
#include "activities/styling/Makeup_View.h"
#include "screens/Common_ReplaceScene.h"
#include "screens/Minigame_LevelScreen.h"

// The levels whose scenes exist; a level missing here starts nothing (the
// loading screen leads to the level map instead).
void Register_Built_Levels() {
    struct Entry {
        int level;
        Level_Scene_Factory make;
    };
    static const Entry kBuilt[] = {
        {1, &Cabin_View::createScene},
        {2, &Cafeteria::createScene},
        {3, &Cargo_Loading::createScene},
        {4, &Immegration_Department::createScene},
        {5, &Indoor_Cleaning::createScene},
        {6, &Dressup_View::createScene},
        {7, &Outdoor_Cleaning_View::createScene},
        {8, &Makeup_View::createScene},
        {9, &Minigame_LevelScreen::createScene},
        {10, &Plane_View::createScene},
    };
    for (const Entry& e : kBuilt) Register_Level_Scene(e.level, e.make);
    // Level 9's chooser starts these.
    Register_Minigame(Minigame::Parking, &Parking_View::createScene);
    Register_Minigame(Minigame::Coin_Collect, &Coin_Collect::createScene);
}
