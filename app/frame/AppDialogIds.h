// The templates, controls, strings and pictures of the application's own dialogs.
#pragma once

#include "platform/window/WinTypes.h"

inline constexpr UINT IDD_ABOUTBOX = 177;
inline constexpr UINT IDD_CONFIGURE_PANELS = 184;
inline constexpr UINT IDD_TOOLBARS = 263;
inline constexpr UINT IDD_TIP = 264;
inline constexpr UINT IDD_CONFIRMATION = 335;
inline constexpr UINT IDD_TOOLBAR_CONFIG = 429;

// About
inline constexpr int IDC_ABOUT_PICTURE = 1588;
inline constexpr int IDC_ABOUT_VERSIONS = 10013;
inline constexpr int IDC_ABOUT_PRODUCT = 10016;
// Configure Panels
inline constexpr int IDC_PANEL_LAYOUTS = 10048;
inline constexpr int IDC_PANEL_TYPE1 = 10051; // ... IDC_PANEL_TYPE1 + 3
inline constexpr int IDC_PANEL_RESTORE_DEFAULT = 10055;
inline constexpr int IDC_PANEL_SAVE_DEFAULT = 10058;
// Notice
inline constexpr int IDC_NOTICE_TEXT = 11520;
inline constexpr int IDC_NOTICE_DONT_SHOW = 10967;
// Tip of the Day
inline constexpr int IDC_TIP_NEXT = 10657;
inline constexpr int IDC_TIP_STARTUP = 10658;
inline constexpr int IDC_TIP_PANEL = 10659;
// Toolbars: 16 rows of a check box and a Configure button.
inline constexpr int kToolbarRows = 16;
inline constexpr int IDC_TOOLBAR_CHECK1 = 10618; // ... 10633
inline constexpr int IDC_TOOLBARS_SEPARATOR = 10617;
inline constexpr int kToolbarConfigureIds[kToolbarRows] = {11143, 11144, 11167, 11145, 11146, 11147,
                                                           11148, 11149, 11151, 11153, 11155, 11157,
                                                           11159, 11161, 11163, 11165};
// Toolbar configuration
inline constexpr int IDC_TOOLBAR_BUTTONS = 11141;
inline constexpr int IDC_TOOLBAR_RESET = 11142;

inline constexpr UINT IDS_ABOUT_TITLE = 1430;
inline constexpr UINT IDS_ABOUT_OS_BITS = 1496;
inline constexpr UINT IDS_MONITOR_COPY_NOTICE = 1833;
inline constexpr UINT IDS_OBJECTS_MANAGER_NOTICE = 1834;
inline constexpr UINT IDS_TIP_FILE = 1062;
inline constexpr UINT IDS_TIP_HEADING = 1063;
inline constexpr UINT IDS_REPORT_FILTER = 1532;
inline constexpr UINT IDS_TIP_FILE_BAD = 61850;

/// The splash picture and the tip panel's icon.
inline constexpr UINT IDB_SPLASH = 172;
inline constexpr UINT IDI_TIP = 115;
