// Control ids, templates and strings of the Options sheet and its pages.
#pragma once

namespace pref
{
// Names the numbers by which the Options sheet and its pages refer to their caption, templates and
// controls. Control ids have to be unique only within one page: 10322 is IDC_RUN_COPY on the
// General page and IDC_COLOR_TREE on the Colors page, so a control must be looked up through the
// page that owns it.
inline constexpr unsigned int kCaption = 391;
inline constexpr unsigned int kGeneralTemplate = 230;
inline constexpr unsigned int kColorsTemplate = 229;
inline constexpr unsigned int kWarningsTemplate = 233;
inline constexpr unsigned int kSnapTemplate = 232;
inline constexpr unsigned int kDefaultTemplate = 334;
inline constexpr int ID_PREF_RESET = 11051;

// General.
inline constexpr int IDC_SHOW_SPLASH = 10334;
inline constexpr int IDC_OPEN_LAST = 10319;
inline constexpr int IDC_BACKUP = 10321;
inline constexpr int IDC_RUN_COPY = 10322;
inline constexpr int IDC_AUTOSAVE = 10320;
inline constexpr int IDC_AUTOSAVE_PERIOD = 10329;
inline constexpr int IDC_AUTOSAVE_PERIOD_LABEL = 10330;
inline constexpr int IDC_UNDO_DEPTH = 10341;
inline constexpr int IDC_LIBRARY_UNDO_DEPTH = 11459;
inline constexpr int IDC_SHOW_REFERENCE_POINT = 10333;
inline constexpr int IDC_LARGE_MODEL = 10710;
inline constexpr int IDC_REVERSE_WHEEL = 11527;
inline constexpr int IDC_AUTO_UPDATE_CHECK = 11521;

// Colors.
inline constexpr int IDC_COLOR_TREE = 10322;
inline constexpr int IDC_COLOR_SWATCH = 10326;
inline constexpr int IDC_COLOR_EDIT = 10327;

// Warnings.
inline constexpr int IDC_CONFIRM_MOVE = 10325;
inline constexpr int IDC_CONFIRM_DELETE = 10323;
inline constexpr int IDC_CONFIRM_DISABLE = 10324;

// Snapping.
inline constexpr int IDC_SHOW_SNAP_GRID = 10332;
inline constexpr int IDC_SNAP_TO_GRID = 10340;
inline constexpr int IDC_SAME_STEP = 10328;
inline constexpr int IDC_STEP_X = 10342;
inline constexpr int IDC_STEP_Y = 10344;
inline constexpr int IDC_STEP_Z = 10346;
// Each step label has its field's id plus one: 10342 and 10343 for X, 10344 and 10345 for Y, 10346
// and 10347 for Z.
inline constexpr int IDC_STEP_X_LABEL = 10343;
inline constexpr int IDC_STEP_Y_LABEL = 10345;
inline constexpr int IDC_STEP_Z_LABEL = 10347;
inline constexpr int IDC_SHOW_ANCHOR_LINES = 10331;
inline constexpr int IDC_SNAP_TO_ANCHOR_LINES = 10339;
inline constexpr int IDC_SNAP_RADIUS = 10335;
// The plus-one pattern of the step labels does not hold here: the radius field 10335 has the label
// 10338, and the percent field 10336 has 10337.
inline constexpr int IDC_SNAP_RADIUS_LABEL = 10338;
inline constexpr int IDC_SNAP_PERCENT = 10336;
inline constexpr int IDC_SNAP_PERCENT_LABEL = 10337;

// Default Settings.
inline constexpr int IDC_DEFAULTS_GRID = 10958;

inline constexpr int kUnitLength = 9;
} // namespace pref
