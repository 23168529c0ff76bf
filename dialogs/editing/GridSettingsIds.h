// Control ids, templates and strings of the grid settings sheet and its two pages.
#pragma once

namespace grs
{
// Templates and strings.
inline constexpr unsigned int kSizeTemplate = 197;
inline constexpr unsigned int kParamsTemplate = 198;
inline constexpr unsigned int kCaption = 360;
inline constexpr unsigned int kZoneLabel = 961;
inline constexpr unsigned int kTotalLabel = 1962;
inline constexpr unsigned int kZoneCountLabel = 1963;
inline constexpr unsigned int kZoneCountFormat = 1964;

// The sheet.
inline constexpr int IDC_GRID_ZONES = 22207;
inline constexpr int ID_GRID_RESET = 11051;
inline constexpr int ID_GRID_APPLY = 12321;

// Grid Size.
inline constexpr int IDC_ISOTROPIC = 10127;
// Ids in this group come in runs of three in x, y, z order, so the first id plus an axis index of
// 0 to 2 gives the control: IDC_CELLS_X + 2 is 10117, IDC_CELLS_Z. Reordering one run would break
// any such indexing.
inline constexpr int IDC_CELLS_X = 10115;
inline constexpr int IDC_CELLS_Y = 10116;
inline constexpr int IDC_CELLS_Z = 10117;
inline constexpr int IDC_MAX_CELLS_X = 11552;
inline constexpr int IDC_MAX_CELLS_Y = 11553;
inline constexpr int IDC_MAX_CELLS_Z = 11554;
// Each mark is its limit field plus 3: 11552 goes with 11555.
inline constexpr int IDC_MAX_MARK_X = 11555;
inline constexpr int IDC_MAX_MARK_Y = 11556;
inline constexpr int IDC_MAX_MARK_Z = 11557;
inline constexpr int IDC_FACTOR_X = 10118;
inline constexpr int IDC_FACTOR_Y = 10119;
inline constexpr int IDC_FACTOR_Z = 10120;

// Parameters.
inline constexpr int IDC_TOLERANCE_LABEL = 11228;
inline constexpr int IDC_TOL_ISOTROPIC = 10204;
inline constexpr int IDC_ANCHOR_X = 10206;
inline constexpr int IDC_ANCHOR_Y = 10207;
inline constexpr int IDC_ANCHOR_Z = 10208;
inline constexpr int IDC_EDITABLE_X = 11529;
inline constexpr int IDC_EDITABLE_Y = 11530;
inline constexpr int IDC_EDITABLE_Z = 11531;
inline constexpr int IDC_DO_NOT_JOIN = 10182;
inline constexpr int IDC_MIN_CELLS_CHANNELS = 10154;
// Both spin ids are their field's id plus 1, 10154 with 10155 and 10156 with 10157.
inline constexpr int IDC_MIN_CELLS_CHANNELS_SPIN = 10155;
inline constexpr int IDC_MIN_CELLS_SOLIDS = 10156;
inline constexpr int IDC_MIN_CELLS_SOLIDS_SPIN = 10157;
inline constexpr int IDC_STRETCH = 11462;
// The default ids follow no common offset: stretch has its field minus 1, aspect its field plus
// 32, minimum object size its field plus 1. Name each one explicitly.
inline constexpr int IDC_STRETCH_DEFAULT = 11461;
inline constexpr int IDC_ASPECT = 11460;
inline constexpr int IDC_ASPECT_DEFAULT = 11492;
inline constexpr int IDC_EXPERT_SEPARATOR = 11493;
inline constexpr int IDC_ZONE_RATIO = 10743;
inline constexpr int IDC_ZONE_RATIO_LABEL = 10744;
inline constexpr int IDC_MIN_OBJECT_SIZE = 11281;
inline constexpr int IDC_MIN_OBJECT_SIZE_LABEL = 11280;
inline constexpr int IDC_MIN_OBJECT_SIZE_DEFAULT = 11282;

// Equal to gs::kUnitLength, since both index the same length quantity.
inline constexpr int kUnitLength = 9;
} // namespace grs
