// Template, control and string ids of the three units dialogs (set-up, edit, selection), shared
// by the dialogs, their templates under resources/dialogs/ and their tests.
#pragma once

#include "platform/window/WinTypes.h"

// Templates.
inline constexpr UINT IDD_UNITS_EDIT = 4100;
inline constexpr UINT IDD_UNIT_SELECTION = 4101;
inline constexpr UINT IDD_UNITS_SETUP = 4102;

// The edit dialog.
inline constexpr int IDC_UNIT_ADD = 12100;
inline constexpr int IDC_UNIT_NAME = 12101;
inline constexpr int IDC_UNIT_OFFSET = 12103;
inline constexpr int IDC_UNIT_REMOVE = 12105;
inline constexpr int IDC_UNIT_SCALE = 12106;
inline constexpr int IDC_UNIT_LIST = 12108;
inline constexpr int IDC_UNIT_UPDATE = 12109;
/// The static that shows the name of the quantity being edited.
inline constexpr int IDC_UNIT_QUANTITY = 12110;

// The selection dialog.
inline constexpr int IDC_UNIT_CHOICES = 12111;

// The set-up dialog.
inline constexpr int IDC_UNITS_EDIT = 12112;
inline constexpr int IDC_UNITS_DEFAULT = 12113;
inline constexpr int IDC_UNITS_SELECT = 12114;
inline constexpr int IDC_UNITS_LIST = 12115;

// String-table texts: the set-up list's column titles, and the edit dialog's refusals of a
// scale or offset that no unit can have.
inline constexpr unsigned int IDS_UNITS_COLUMN_UNITS = 4103;
inline constexpr unsigned int IDS_UNITS_COLUMN_VARIABLES = 4104;
inline constexpr unsigned int IDS_UNITS_BAD_SCALE = 4105;
inline constexpr unsigned int IDS_UNITS_BAD_OFFSET = 4106;
