// The ids of the Model Check window, its pages and the zone tolerance dialog: templates,
// controls, pictures and texts.
#pragma once

namespace mc
{
// Quantities of the units table the pages show.
inline constexpr int kLengthQuantity = 9;
inline constexpr int kConductivityQuantity = 20;
inline constexpr int kVelocityQuantity = 25;

// Templates.
inline constexpr unsigned int IDD_MODEL_CHECK = 286;
inline constexpr unsigned int IDD_SUBCATEGORY = 288;
inline constexpr unsigned int IDD_MISC = 289;
inline constexpr unsigned int IDD_FAN_VELOCITY = 290;
inline constexpr unsigned int IDD_CONDUCTIVITY = 291;
inline constexpr unsigned int IDD_COMPONENTS = 292;
inline constexpr unsigned int IDD_CLOSE_SPACING = 296;
inline constexpr unsigned int IDD_ANCHOR_TOLERANCES = 297;
inline constexpr unsigned int IDD_PROPS_CONFLICTS = 416;
inline constexpr unsigned int IDD_MATES = 1787;

// Pictures: the category tree's images and the mates lists' aligned and broken marks.
inline constexpr unsigned int IDB_CATEGORY_IMAGES = 287;
inline constexpr unsigned int IDB_MATE_IMAGES = 1791;

// The window.
inline constexpr int IDC_UPDATE = 10645;
inline constexpr int IDC_TREE = 10754;
inline constexpr int IDC_PAGE_PLACE = 10755;
inline constexpr int IDC_AUTO_UPDATE = 11496;

// Component Conflicts, Properties Conflicts, Miscellaneous.
inline constexpr int IDC_CONFLICT_LIST = 10771;
inline constexpr int IDC_FIRST_OBJECT = 10769;
inline constexpr int IDC_SECOND_OBJECT = 10770;
inline constexpr int IDC_PROPS_LIST = 11120;
inline constexpr int IDC_MISC_LIST = 10757;

// Fan Velocity and Thermal Conductivity.
inline constexpr int IDC_FV_TITLE = 10758;
inline constexpr int IDC_FV_LIST = 10760;
inline constexpr int IDC_FV_LIMIT_LABEL = 10761;
inline constexpr int IDC_FV_LIMIT = 10762;
inline constexpr int IDC_TC_TITLE = 10763;
inline constexpr int IDC_TC_LIMIT_LABEL = 10764;
inline constexpr int IDC_TC_LIST = 10765;
inline constexpr int IDC_TC_LIMIT = 10766;

// Closely Spaced.
inline constexpr int IDC_CS_LIST_LABEL = 10635;
inline constexpr int IDC_CS_LIST = 10696;
inline constexpr int IDC_CS_MIN_CAPTION = 10644;
inline constexpr int IDC_CS_MIN_COUNT = 10643;
inline constexpr int IDC_CS_MIN_LINES = 10642;
inline constexpr int IDC_CS_MAX_CAPTION = 10639;
inline constexpr int IDC_CS_MAX_COUNT = 10638;
inline constexpr int IDC_CS_MAX_LINES = 10637;
inline constexpr int IDC_CS_THRESHOLD = 10640;
inline constexpr int IDC_FIX_ALL = 10784;
inline constexpr int IDC_FIX_SELECTED = 11403;
inline constexpr int IDC_FIX_EDITABLE = 11404;

// Fix Closely Spaced Grids.
inline constexpr int IDC_ZONE_LIST = 10787;
inline constexpr int IDC_DO_NOT_JOIN = 10827;

// Mates (the two buttons share the ids of the fix buttons above).
inline constexpr int IDC_MATE_ANCHOR_LABEL = 11475;
inline constexpr int IDC_MATE_ANCHORS = 11476;
inline constexpr int IDC_MATE_MEMBERS = 11478;
inline constexpr int IDC_MATE_ALL = 10784;
inline constexpr int IDC_MATE_SELECTED = 11403;
inline constexpr int IDC_MATE_DELETE = 11481;
inline constexpr int IDC_MATE_FILTER_ALL = 11482;
inline constexpr int IDC_MATE_FILTER_BROKEN = 11483;
inline constexpr int IDC_MATE_SEARCH = 11484;

// Texts.
inline constexpr unsigned int IDS_PACKAGE = 677;
inline constexpr unsigned int IDS_GRID_ZONE = 961;
inline constexpr unsigned int IDS_AXIS = 1038;
inline constexpr unsigned int IDS_MIN_LINE = 1039;
inline constexpr unsigned int IDS_MAX_LINE = 1040;
inline constexpr unsigned int IDS_DISTANCE = 1041;
inline constexpr unsigned int IDS_ANCHOR_TOLERANCES = 1042;
inline constexpr unsigned int IDS_CANNOT_SWITCH = 1043;
inline constexpr unsigned int IDS_OBJECT_NAME = 1054;
inline constexpr unsigned int IDS_VALUE = 1055;
inline constexpr unsigned int IDS_GRID_LINE = 1057;
inline constexpr unsigned int IDS_REMOVE_MANUALLY = 1111;
inline constexpr unsigned int IDS_REMOVE_MANUALLY_JOIN = 1112;
inline constexpr unsigned int IDS_EDITABLE_GRID_LINE = 1780;
} // namespace mc
