/*
 * Defines the state the screens share and the values it has at launch, before any screen writes to
 * it. The pointers start null and own nothing; they only let other code reach a scene's current
 * objects.
 */
#include "shell/Globals.h"

// Zero size, unit scales and zero gaps are neutral placeholders until the screen fit is computed.
vl::Size Device_SIZE{0, 0};
float Max_ScaleX = 1.0f;
float Max_ScaleY = 1.0f;
float Max_Gap_WIDTH = 0;
float Max_Gap_HEIGHT = 0;

float Item_Scale = 0.6f;
int Direction = 1;
int Selected_Level = 1;
int Click_LVL = 0;
// Globals_Json() dumps slots 1 to 10 and skips slot 0.
std::string LVL_Value[50];
int IS_LEVEL_NEXT = 0;
bool First_Time_Enter = false;
// Starts past the 60 s threshold so the first level start qualifies for an interstitial.
float Second_CNT = 120.0f;
bool PopupOpen = false;
// Holds text rather than a bool, so compare it with "true" or "false"; any string literal would
// test as true.
std::string ICON_BOX_ADS = "false";
std::atomic<bool> Unlock_Item{false};
bool Done_Popup = false;
int Character_Sequence = 0;

// Written with slashes, the form JNI class lookup expects.
const char* AppActivityClassName = "org/velorin/game/AppActivity";
const char* ConnectivityClassName = "org/velorin/game/Connectivity";

Setting_Panel* CBNV_STN = nullptr;
Hand_Indication* CBNV_Hand = nullptr;
Setting_Panel* CA_STN = nullptr;
Hand_Indication* CA_Hand = nullptr;
Setting_Panel* CL_STN = nullptr;
Hand_Indication* CL_Hand = nullptr;
Setting_Panel* CC_STN = nullptr;
Hand_Indication* CC_Hand = nullptr;
Setting_Panel* CLDRNKV_STN = nullptr;
Hand_Indication* CLDRNKV_Hand = nullptr;
Setting_Panel* DV_STN = nullptr;
Hand_Indication* DV_Hand = nullptr;
Setting_Panel* ICRMV_STN = nullptr;
Hand_Indication* ICRMV_Hand = nullptr;
Setting_Panel* ID_STN = nullptr;
Hand_Indication* ID_Hand = nullptr;
Setting_Panel* IC_STN = nullptr;
Hand_Indication* IC_Hand = nullptr;
Window_Popup* WP = nullptr;
Hand_Indication* IC_W_Hand = nullptr;
vl::PixelHitTest* IC_W_Pixel = nullptr;
Setting_Panel* MS_STN = nullptr;
Setting_Panel* MV_STN = nullptr;
Hand_Indication* MV_Hand = nullptr;
Setting_Panel* ODCV_STN = nullptr;
Hand_Indication* ODCV_Hand = nullptr;
Setting_Panel* PV_STN = nullptr;
Hand_Indication* PV_Hand = nullptr;
Setting_Panel* PLNV_STN = nullptr;
Hand_Indication* PLNV_Hand = nullptr;
Setting_Panel* SNDWV_STN = nullptr;
Hand_Indication* SNDWV_Hand = nullptr;
Setting_Panel* WC_STN = nullptr;
Hand_Indication* WC_Hand = nullptr;
