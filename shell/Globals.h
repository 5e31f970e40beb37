#pragma once
#include <atomic>
#include <string>

#include "platform/core/geometry.h"

class Setting_Panel;
class Hand_Indication;
class Window_Popup;
namespace vl {
class PixelHitTest;
}

// Process-wide state shared by every screen. Main thread only, except
// Unlock_Item, which the ad SDK's reward event may set from its own thread.

// Screen fit, computed once at launch.
extern vl::Size Device_SIZE;
extern float Max_ScaleX;
extern float Max_ScaleY;
extern float Max_Gap_WIDTH;
extern float Max_Gap_HEIGHT;

extern float Item_Scale;
extern int Direction;
extern int Selected_Level;
extern int Click_LVL;
extern std::string LVL_Value[50];
extern int IS_LEVEL_NEXT;
extern bool First_Time_Enter;
extern float Second_CNT;
extern bool PopupOpen;
extern std::string ICON_BOX_ADS;
extern std::atomic<bool> Unlock_Item;
extern bool Done_Popup;
extern int Character_Sequence;

// JNI class paths of the host's activity and connectivity classes.
extern const char* AppActivityClassName;
extern const char* ConnectivityClassName;

// Keys in the settings store.
inline constexpr const char* KEY_First_Time = "First_Time";
inline constexpr const char* KEY_SoundOn = "SoundOn";
inline constexpr const char* KEY_MusicOn = "MusicOn";
inline constexpr const char* KEY_Replace_Time = "Replace_Time";

// Each scene's overlay and tutorial hand, overwritten by its next instance.
extern Setting_Panel* CBNV_STN;
extern Hand_Indication* CBNV_Hand;
extern Setting_Panel* CA_STN;
extern Hand_Indication* CA_Hand;
extern Setting_Panel* CL_STN;
extern Hand_Indication* CL_Hand;
extern Setting_Panel* CC_STN;
extern Hand_Indication* CC_Hand;
extern Setting_Panel* CLDRNKV_STN;
extern Hand_Indication* CLDRNKV_Hand;
extern Setting_Panel* DV_STN;
extern Hand_Indication* DV_Hand;
extern Setting_Panel* ICRMV_STN;
extern Hand_Indication* ICRMV_Hand;
extern Setting_Panel* ID_STN;
extern Hand_Indication* ID_Hand;
extern Setting_Panel* IC_STN;
extern Hand_Indication* IC_Hand;
extern Window_Popup* WP;
extern Hand_Indication* IC_W_Hand;
extern vl::PixelHitTest* IC_W_Pixel;
extern Setting_Panel* MS_STN;
extern Setting_Panel* MV_STN;
extern Hand_Indication* MV_Hand;
extern Setting_Panel* ODCV_STN;
extern Hand_Indication* ODCV_Hand;
extern Setting_Panel* PV_STN;
extern Hand_Indication* PV_Hand;
extern Setting_Panel* PLNV_STN;
extern Hand_Indication* PLNV_Hand;
extern Setting_Panel* SNDWV_STN;
extern Hand_Indication* SNDWV_Hand;
extern Setting_Panel* WC_STN;
extern Hand_Indication* WC_Hand;
