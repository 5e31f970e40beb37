/*
 * Builds one JSON object from the shared globals in two steps: numbers and flags through a fixed
 * buffer, then the strings, whose length has no fixed bound, by appending. It only reads the
 * globals.
 */
#include "shell/Globals_Json.h"

#include <cstdio>

#include "platform/runtime/scene_dump.h"
#include "shell/Globals.h"

std::string Globals_Json() {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "{\"Selected_Level\":%d,\"Click_LVL\":%d,\"Direction\":%d,\"IS_LEVEL_NEXT\":%d,"
                  "\"First_Time_Enter\":%s,\"Second_CNT\":%.3f,\"PopupOpen\":%s,\"Unlock_Item\":%s,"
                  "\"Done_Popup\":%s,\"Character_Sequence\":%d,\"Max_ScaleX\":%.6g,\"Max_ScaleY\":%.6g,"
                  "\"Max_Gap_WIDTH\":%.6g,\"Max_Gap_HEIGHT\":%.6g,",
                  Selected_Level, Click_LVL, Direction, IS_LEVEL_NEXT, First_Time_Enter ? "true" : "false",
                  double(Second_CNT), PopupOpen ? "true" : "false", Unlock_Item.load() ? "true" : "false",
                  Done_Popup ? "true" : "false", Character_Sequence, double(Max_ScaleX), double(Max_ScaleY),
                  double(Max_Gap_WIDTH), double(Max_Gap_HEIGHT));
    // The buffer ends in a comma, so another key has to follow here.
    std::string out = buf;
    out += "\"ICON_BOX_ADS\":" + vl::json_quote(ICON_BOX_ADS) + ",\"LVL_Value\":[";
    // The comma goes before every entry but the first, which keeps the array valid.
    for (int i = 1; i <= 10; ++i) out += (i > 1 ? "," : "") + vl::json_quote(LVL_Value[i]);
    return out + "]}";
}
