/*
 * Fills the level dispatch from one fixed table and then registers the two minigames. Each row
 * ties a level number to the function that creates its scene and to a list of name prefixes, all
 * handed on to Register_Level_Scene.
 */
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
        std::vector<std::string> pictures;
    };
    // Being static, the table is built on the first call and lives until the program ends, so the
    // entries stay valid after this function returns.
    static const Entry kBuilt[] = {
        {1, &Cabin_View::createScene, {"CBNV_"}},
        {2, &Cafeteria::createScene, {"CA_"}},
        {3, &Cargo_Loading::createScene, {"CL_"}},
        {4, &Immegration_Department::createScene, {"ID_"}},
        {5, &Indoor_Cleaning::createScene, {"IC_"}},
        {6, &Dressup_View::createScene, {"DV_"}},
        {7, &Outdoor_Cleaning_View::createScene, {"ODCV_", "WC_"}},
        {8, &Makeup_View::createScene, {"MV_"}},
        {9, &Minigame_LevelScreen::createScene, {"MLS_", "CC_", "PV_"}},
        {10, &Plane_View::createScene, {"PLNV_", "CLDRNK_", "CLDRNKV_", "ICRMV_", "SNDWV_"}},
    };
    for (const Entry& e : kBuilt) Register_Level_Scene(e.level, e.make, e.pictures);
    // Level 9's chooser starts these.
    Register_Minigame(Minigame::Parking, &Parking_View::createScene);
    // Minigames are keyed by the Minigame enum, not by a level number, so they need no row of
    // their own above.
    Register_Minigame(Minigame::Coin_Collect, &Coin_Collect::createScene);
}
