// Control ids, templates and strings of the solver settings sheet and its pages.
#pragma once

namespace ss
{
// Templates and captions.
inline constexpr unsigned int kCaption = 395;
inline constexpr unsigned int kSteadyTransientTemplate = 1722;
// The two panels have templates of their own, apart from the page's 1722, so their controls belong
// to a different dialog from IDC_STEADY and IDC_TRANSIENT.
inline constexpr unsigned int kSteadyPanelTemplate = 260;
inline constexpr unsigned int kTransientPanelTemplate = 261;
inline constexpr unsigned int kPlotTemplate = 254;
inline constexpr unsigned int kRestartTemplate = 256;
inline constexpr unsigned int kSolMethodTemplate = 257;
inline constexpr unsigned int kAmgTemplate = 1719;
inline constexpr unsigned int kListingTemplate = 253;
// There is one AMG template but two strings, one for P and one for T. These two are string ids,
// although their numbers run between the templates 1719 and 1722.
inline constexpr unsigned int IDS_P_AMG = 1720;
inline constexpr unsigned int IDS_T_AMG = 1721;

// Unit quantities of the units table.
inline constexpr int kUnitTemperature = 19;
inline constexpr int kUnitTime = 23;

// Steady/Transient page.
inline constexpr int IDC_STEADY = 10199;
inline constexpr int IDC_TRANSIENT = 10209;
// The gs namespace has a constant of the same name with another value, 10186. Pulling both
// namespaces into one scope makes the name ambiguous.
inline constexpr int IDC_PANEL_PLACE = 11386;

// Steady panel.
inline constexpr int IDC_MAX_ITERATIONS = 10562;
inline constexpr int IDC_CONVERGENCE = 10540;
inline constexpr int IDC_COURANT_AUTO = 10533;
inline constexpr int IDC_COURANT = 10541;
inline constexpr int IDC_LOCAL_TIME_STEPPING = 10560;
inline constexpr int IDC_FAN_URELAX = 10604;
inline constexpr int IDC_HEAT_URELAX = 11305;
inline constexpr int IDC_HEAT_ALWAYS_ON = 11322;

// Transient panel.
inline constexpr int IDC_STOP_CRITERION = 11523;
inline constexpr int IDC_CRITERION_LABEL = 11524;
inline constexpr int IDC_CRITERION_VALUE = 11525;
inline constexpr int IDC_INTERVAL_LABEL = 11099;
inline constexpr int IDC_INTERVAL = 10587;
inline constexpr int IDC_TIME_STEP_LABEL = 11100;
inline constexpr int IDC_TIME_STEP = 10594;
inline constexpr int IDC_TIME_STEP_CURVE = 10598;
inline constexpr int IDC_MAX_STEPS = 10563;
inline constexpr int IDC_RESET_HISTORY = 11497;
inline constexpr int IDC_OUTPUT_TIMES_LABEL = 11101;
inline constexpr int IDC_TIMES_GRID = 11052;
inline constexpr int IDC_REMOVE_ALL_TIMES = 10592;
// A start and a step need only an end or a count to fix a series, which is why both a maximum and
// a count appear here with a choice between them.
inline constexpr int IDC_DIST_MIN = 10847;
inline constexpr int IDC_DIST_STEP = 10732;
inline constexpr int IDC_DIST_MAX = 10733;
inline constexpr int IDC_DIST_MAX_LABEL = 10727;
inline constexpr int IDC_DIST_COUNT = 10734;
inline constexpr int IDC_DIST_COUNT_LABEL = 10728;
inline constexpr int IDC_DIST_COUNT_SPIN = 10735;
inline constexpr int IDC_DIST_BY_MAX = 10694;
inline constexpr int IDC_DIST_BY_COUNT = 10927;
inline constexpr int IDC_ADD_DISTRIBUTION = 10736;
/// The in-place editor of the output-time grid.
inline constexpr int IDC_TIME_EDITOR = 11053;

// Result file pages (Plot, Restart and Listing share these).
inline constexpr int IDC_SAVE_FILE = 10544;
// Sharing is possible because a control id has to be unique only within its own dialog, and
// GetDlgItem searches the children of one window. A new control on any of these pages must avoid
// these numbers.
inline constexpr int IDC_FILE_PATH = 10546;
inline constexpr int IDC_BROWSE = 10538;
inline constexpr int IDC_VARIABLES_GROUP = 10545;

// Plot File.
inline constexpr int IDC_PLOT_P = 10564;
// P, T, VT and K have the same numbers as their IDC_LIST_CELL counterparts, for instance 10588 for
// T. The others do not carry over: the y-plus control is 10613 here and 10615 on the listing page.
inline constexpr int IDC_PLOT_T = 10588;
inline constexpr int IDC_PLOT_V = 10605;
inline constexpr int IDC_PLOT_Q = 10572;
inline constexpr int IDC_PLOT_H = 10550;
inline constexpr int IDC_PLOT_YPLUS = 10613;
inline constexpr int IDC_PLOT_VT = 10608;
inline constexpr int IDC_PLOT_K = 10559;
inline constexpr int IDC_HTC_TREF_LABEL = 10600;
inline constexpr int IDC_HTC_TREF = 10599;
inline constexpr int IDC_REFINE_IMPORTED = 11397;
inline constexpr int IDC_SINGLE_TIME_FILE = 11404;

// Restart File.
inline constexpr int IDC_FREQUENCY_LABEL = 10576;
inline constexpr int IDC_FREQUENCY = 10575;
// The automatic switches have no fixed offset from their fields: this one is far from
// IDC_FREQUENCY 10575 and instead follows IDC_KEEP 11422.
inline constexpr int IDC_AUTO_FREQUENCY = 11423;
inline constexpr int IDC_KEEP_LABEL = 11421;
inline constexpr int IDC_KEEP = 11422;
inline constexpr int IDC_AUTO_KEEP = 10928;

// Solver Selection.
inline constexpr int IDC_P_ECONOMY = 11390;
// The P and T choices interleave: a range of ids from IDC_P_FAST 11387 to IDC_P_ECONOMY 11390 also
// covers both T choices, 11388 and 11389. A range call such as CheckRadioButton on the P pair
// would therefore clear the T pair too.
inline constexpr int IDC_P_FAST = 11387;
inline constexpr int IDC_T_ECONOMY = 11388;
inline constexpr int IDC_T_FAST = 11389;
inline constexpr int IDC_32BIT = 10679;
inline constexpr int IDC_64BIT = 10680;
inline constexpr int IDC_CPU_CORES = 11309;
inline constexpr int IDC_ALL_CORES = 11310;
inline constexpr int IDC_MOMENTUM_ITERATIONS = 11398;
inline constexpr int IDC_MOMENTUM_PRECISION = 11399;
inline constexpr int IDC_ADVANCED_OUTLET = 11569;

// AMG.
inline constexpr int IDC_USE_AMG = 11369;
inline constexpr int IDC_USE_AS_PRECONDITIONER = 11384;
inline constexpr int IDC_AMG_TOLERANCE = 11370;
inline constexpr int IDC_AMG_MAX_ITERATIONS = 11385;
inline constexpr int IDC_AMG_MAX_LEVELS = 11371;
inline constexpr int IDC_AMG_MAX_COARSE_SIZE = 11372;
inline constexpr int IDC_AMG_STRONG_THRESHOLD = 11373;
inline constexpr int IDC_AMG_MAX_ROW_SUM = 11374;
inline constexpr int IDC_AMG_COARSEN_TYPE = 11375;
inline constexpr int IDC_AMG_CYCLE_TYPE = 11376;
inline constexpr int IDC_AMG_NUM_SWEEPS = 11377;
inline constexpr int IDC_AMG_RELAX_TYPE = 11378;
// This id lies outside the block 11369 to 11385 that holds the other AMG controls. A loop over
// that block would miss it and would also reach IDC_USE_AMG and IDC_AMG_RESET, so list the ids one
// by one.
inline constexpr int IDC_AMG_COARSE_RELAX_TYPE = 11402;
inline constexpr int IDC_AMG_INTERP_TYPE = 11379;
inline constexpr int IDC_AMG_AGG_NUM_LEVELS = 11380;
inline constexpr int IDC_AMG_AGG_INTERP_TYPE = 11381;
inline constexpr int IDC_AMG_AGG_NUM_PATHS = 11382;
inline constexpr int IDC_AMG_RESET = 11383;

// Listing File.
inline constexpr int IDC_LIST_CELL_P = 10564;
// Equal to IDC_PLOT_T. One switch statement cannot have cases for both names, because duplicate
// case values do not compile.
inline constexpr int IDC_LIST_CELL_T = 10588;
inline constexpr int IDC_LIST_CELL_VT = 10608;
inline constexpr int IDC_LIST_CELL_K = 10559;
// The velocity components are consecutive, 10609 to 10611, so this id plus an axis index of 0 to 2
// gives the component.
inline constexpr int IDC_LIST_CELL_VX = 10609;
inline constexpr int IDC_LIST_CELL_VY = 10610;
inline constexpr int IDC_LIST_CELL_VZ = 10611;
inline constexpr int IDC_LIST_CELL_GROUP = 10539;
inline constexpr int IDC_LIST_FACE_T = 10602;
inline constexpr int IDC_LIST_FACE_H = 10557;
inline constexpr int IDC_LIST_FACE_YPLUS = 10615;
inline constexpr int IDC_LIST_SI = 10584;
inline constexpr int IDC_LIST_BRITISH = 10537;
inline constexpr int IDC_LIST_UNITS_GROUP = 10603;
inline constexpr int IDC_LIST_VOLUME = 10606;
inline constexpr int IDC_LIST_PLANES = 10566;
inline constexpr int IDC_LIST_TYPE_GROUP = 10601;
// Unlike the velocity ids, these go up in steps of 2. Axis 1 is 10612 + 2 * 1 = 10614, while 10612
// + 3 is IDC_LIST_FACE_YPLUS 10615, another control of the same page. A plain range from x to z
// would touch it as well.
inline constexpr int IDC_AXIS_X = 10612;
inline constexpr int IDC_AXIS_Y = 10614;
inline constexpr int IDC_AXIS_Z = 10616;
inline constexpr int IDC_AXIS_GROUP = 10543;
inline constexpr int IDC_PLANE_LABEL = 10568;
inline constexpr int IDC_PLANE = 10565;
inline constexpr int IDC_PLANE_SPIN = 10567;
inline constexpr int IDC_PLANE_ADD = 10529;
inline constexpr int IDC_PLANE_ADD_ALL = 10530;
inline constexpr int IDC_PLANE_REMOVE = 10573;
inline constexpr int IDC_PLANE_REMOVE_ALL = 10574;
inline constexpr int IDC_SELECTED_LABEL = 10570;
inline constexpr int IDC_SELECTED_LIST = 10569;

// Strings.
inline constexpr unsigned int IDS_LISTING_FILTER = 558;
inline constexpr unsigned int IDS_PLOT_FILTER = 562;
inline constexpr unsigned int IDS_RESTART_FILTER = 565;
inline constexpr unsigned int IDS_COLUMN_TIME = 599;
inline constexpr unsigned int IDS_TIME_ON_LIST = 522;
inline constexpr unsigned int IDS_ENTER_VALID_NUMBER = 523;
inline constexpr unsigned int IDS_OUTPUT_TIME_NEGATIVE = 524;
inline constexpr unsigned int IDS_MIN_BELOW_MAX = 1311;
inline constexpr unsigned int IDS_STEP_ABOVE_0 = 1312;
inline constexpr unsigned int IDS_COUNT_ABOVE_0 = 1313;
// Only the prefix tells this string from the control IDC_TIME_STEP_CURVE, 10598. Both are plain
// integers that convert silently, so the compiler will not catch a mix-up.
inline constexpr unsigned int IDS_TIME_STEP_CURVE = 1527;
inline constexpr unsigned int IDS_TIME_STEP_COLUMN = 1528;
inline constexpr unsigned int IDS_TIME_NEGATIVE = 1543;
inline constexpr unsigned int IDS_TIME_STEP_NOT_POSITIVE = 1558;
} // namespace ss
