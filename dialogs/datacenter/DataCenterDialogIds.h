// Templates, control ids, string ids and unit quantities of the data-centre equipment and room
// dialogs and their pages.
#pragma once

namespace dc
{
// Unit quantities of the units table.
inline constexpr int kUnitAcceleration = 0;
// These numbers select entries of the units table and are not consecutive, so they cannot be
// renumbered here alone.
inline constexpr int kUnitAngle = 1;
inline constexpr int kUnitArea = 3;
inline constexpr int kUnitLength = 9;
inline constexpr int kUnitPower = 14;
inline constexpr int kUnitPressure = 15;
inline constexpr int kUnitTemperature = 19;
inline constexpr int kUnitFlowRate = 28;
// Zero is already acceleration, so a negative value marks a plain number. The tile dialog passes
// it with a null units table when checking percentages.
inline constexpr int kUnitNone = -1;

// Dialog templates.
inline constexpr unsigned int kCRACTemplate = 5300;
inline constexpr unsigned int kCoolDeviceTemplate = 5317;
inline constexpr unsigned int kRackTemplate = 5328;
// The tile dialog has no entry among the page templates or tab controls below, because its
// controls sit directly in this template.
inline constexpr unsigned int kTileTemplate = 5365;
inline constexpr unsigned int kRoomTemplate = 5325;
// Page templates.
inline constexpr unsigned int kCRACGeomTemplate = 5318;
inline constexpr unsigned int kCRACFlowTemplate = 5319;
inline constexpr unsigned int kCRACThermTemplate = 5311;
inline constexpr unsigned int kCRACInletsTemplate = 5320;
inline constexpr unsigned int kCDTypeTemplate = 5321;
inline constexpr unsigned int kRackGeomTemplate = 5329;
inline constexpr unsigned int kRackFlowConfTemplate = 5330;
inline constexpr unsigned int kRackServersTemplate = 5331;
inline constexpr unsigned int kRoomGeomTemplate = 5380;
inline constexpr unsigned int kRoomGlobalTemplate = 5381;

// Pictures.
inline constexpr unsigned int IDB_CRAC_ALPHA = 5316;
inline constexpr unsigned int IDB_RACK_DUCT = 5344;
/// The side pictures of the opening grid, one per side from Left to Front.
inline constexpr unsigned int IDB_SIDE_FIRST = 5420;

// Buttons the equipment dialogs share.
inline constexpr int IDC_APPLY = 14002;
inline constexpr int IDC_LIBRARY = 14003;
inline constexpr int IDC_RESET_DEVICE = 14058;
// The tile dialog turns this control into a colour button and works without it if the template
// lacks it.
inline constexpr int IDC_COLOR = 14128;

// Tab controls and placeholder frames.
inline constexpr int IDC_CRAC_TABS = 14010;
inline constexpr int IDC_CRAC_PLACE = 14011;
inline constexpr int IDC_CD_TABS = 14044;
inline constexpr int IDC_CD_PLACE = 14045;
inline constexpr int IDC_RACK_TABS = 14125;
// The rack dialog hands this frame and the tab control to its base class together.
inline constexpr int IDC_RACK_PLACE = 14126;
// The room dialog adds its pages only if this control can be subclassed; without it the exchange
// does nothing.
inline constexpr int IDC_ROOM_TABS = 14169;
inline constexpr int IDC_ROOM_PLACE = 14170;

// CRAC General page.
inline constexpr int IDC_CRAC_OFF = 14009;
inline constexpr int IDC_NAME = 14000;
inline constexpr int IDC_NAMEPLATE = 14001;
inline constexpr int IDC_CRAC_WIDTH = 14005;
inline constexpr int IDC_CRAC_HEIGHT = 14006;
inline constexpr int IDC_CRAC_DEPTH = 14007;
inline constexpr int IDC_CRAC_DUCT_HEIGHT = 14008;
inline constexpr int IDC_CRAC_DUCT_AUTO = 14049;
inline constexpr int IDC_CRAC_VANES = 14037;
inline constexpr int IDC_CRAC_WIDTH_LABEL = 14012;
inline constexpr int IDC_CRAC_HEIGHT_LABEL = 14013;
inline constexpr int IDC_CRAC_DEPTH_LABEL = 14014;
inline constexpr int IDC_CRAC_DUCT_LABEL = 14015;

// CRAC Air Flow page.
inline constexpr int IDC_CRAC_FLOW = 14017;
inline constexpr int IDC_CRAC_ALPHA = 14016;
inline constexpr int IDC_CRAC_FLOW_LABEL = 14034;
inline constexpr int IDC_CRAC_ALPHA_LABEL = 14035;
inline constexpr int IDC_CRAC_ALPHA_PICTURE = 14033;

// Thermal Model page.
inline constexpr int IDC_CONSTANT_SUPPLY = 14038;
inline constexpr int IDC_VARIABLE_SUPPLY = 14039;
inline constexpr int IDC_CONSTANT_TSUPPLY = 14041;
inline constexpr int IDC_CONSTANT_TSUPPLY_LABEL = 14042;
inline constexpr int IDC_THERMOSTATIC = 14040;
inline constexpr int IDC_THERMOSTAT_T = 14043;
inline constexpr int IDC_THERMOSTAT_T_LABEL = 14032;
inline constexpr int IDC_OPERATING_POINT = 14018;
inline constexpr int IDC_TWO_POINTS = 14019;
inline constexpr int IDC_OP_TRETURN = 14020;
inline constexpr int IDC_OP_TRETURN_LABEL = 14027;
inline constexpr int IDC_OP_TSUPPLY = 14021;
inline constexpr int IDC_OP_TSUPPLY_LABEL = 14028;
inline constexpr int IDC_OP_RISE = 14022;
inline constexpr int IDC_OP_RISE_LABEL = 14029;
inline constexpr int IDC_TP_TRETURN1 = 14023;
inline constexpr int IDC_TP_TRETURN_LABEL = 14030;
inline constexpr int IDC_TP_HEAT1 = 14024;
inline constexpr int IDC_TP_HEAT_LABEL = 14031;
inline constexpr int IDC_TP_TRETURN2 = 14025;
inline constexpr int IDC_TP_HEAT2 = 14026;

// Inlets and Outlets page.
inline constexpr int IDC_INLETS_LABEL = 14036;
inline constexpr int IDC_SIDE_PICTURE = 14190;
inline constexpr int IDC_INLETS_GRID = 14054;
inline constexpr int IDC_INLETS_ADD = 14055;
inline constexpr int IDC_INLETS_REMOVE = 14056;
inline constexpr int IDC_INLETS_REMOVE_ALL = 14057;

// Cooling-device General page.
inline constexpr int IDC_CD_STATUS_OK = 14060;
inline constexpr int IDC_CD_STATUS_COOLING_FAILED = 14061;
// Not next to the two status ids before it: adding 2 to the first gives 14062, which is the room
// width field.
inline constexpr int IDC_CD_STATUS_FAILED = 14110;
inline constexpr int IDC_CD_FLOW = 14048;
inline constexpr int IDC_CD_FLOW_LABEL = 14051;

// Rack General page.
inline constexpr int IDC_RACK_OFF = 14179;
inline constexpr int IDC_RACK_NAME = 14127;
inline constexpr int IDC_RACK_NAMEPLATE = 14097;
inline constexpr int IDC_RACK_WIDTH = 14077;
inline constexpr int IDC_RACK_HEIGHT = 14078;
inline constexpr int IDC_RACK_DEPTH = 14079;
inline constexpr int IDC_RACK_WIDTH_LABEL = 14080;
inline constexpr int IDC_RACK_HEIGHT_LABEL = 14081;
inline constexpr int IDC_RACK_DEPTH_LABEL = 14082;
inline constexpr int IDC_RACK_TMAX = 14083;
inline constexpr int IDC_RACK_TMAX_LABEL = 14084;
inline constexpr int IDC_RACK_REAR_DOOR = 14111;
inline constexpr int IDC_RACK_HEAT_REMOVAL = 14162;
inline constexpr int IDC_RACK_HEAT_REMOVAL_LABEL = 14164;
inline constexpr int IDC_RACK_DOOR_THICKNESS = 14185;
inline constexpr int IDC_RACK_DOOR_THICKNESS_LABEL = 14186;

// Rack Flow Configuration page.
inline constexpr int IDC_FROM_FRONT = 14112;
inline constexpr int IDC_TO_FRONT = 14116;
inline constexpr int IDC_EXHAUST_DUCT = 14177;
inline constexpr int IDC_DUCT_A = 14085;
inline constexpr int IDC_DUCT_A_LABEL = 14086;
inline constexpr int IDC_DUCT_B = 14088;
inline constexpr int IDC_DUCT_B_LABEL = 14087;
inline constexpr int IDC_DUCT_C = 14092;
inline constexpr int IDC_DUCT_C_LABEL = 14091;
inline constexpr int IDC_DUCT_D = 14094;
inline constexpr int IDC_DUCT_D_LABEL = 14093;
inline constexpr int IDC_DUCT_HEIGHT = 14096;
inline constexpr int IDC_DUCT_HEIGHT_LABEL = 14095;
inline constexpr int IDC_DUCT_PICTURE = 14129;
inline constexpr int IDC_CABLE_CUTOUT = 14174;
inline constexpr int IDC_CUTOUT_AREA = 14175;
inline constexpr int IDC_CUTOUT_AREA_LABEL = 14176;
inline constexpr int IDC_CUTOUT_OPEN = 14188;
inline constexpr int IDC_CUTOUT_OPEN_LABEL = 14189;

// Rack Air Flow and Heat Load page.
inline constexpr int IDC_SERVERS_GRID = 14124;
inline constexpr int IDC_FILLED_LABEL = 14099;
inline constexpr int IDC_FILLED = 14101;
inline constexpr int IDC_FREE_LABEL = 14103;
inline constexpr int IDC_FREE = 14105;
inline constexpr int IDC_TOTAL_FLOW_LABEL = 14100;
inline constexpr int IDC_TOTAL_FLOW = 14102;
inline constexpr int IDC_TOTAL_HEAT_LABEL = 14104;
inline constexpr int IDC_TOTAL_HEAT = 14106;
inline constexpr int IDC_SERVERS_ADD = 14107;
// Shares 14110 with a cooling-device status button. Control ids need to be unique only within one
// window, and these two belong to different dialogs.
inline constexpr int IDC_SERVERS_UP = 14110;
// Shares 14111 with the rack's rear door control. Both are in the rack dialog but on separate
// pages, so a lookup must start from the page that owns the control, not from an id alone.
inline constexpr int IDC_SERVERS_DOWN = 14111;
inline constexpr int IDC_SERVERS_REMOVE = 14108;
inline constexpr int IDC_SERVERS_REMOVE_ALL = 14109;

// Tile dialog.
inline constexpr int IDC_TILE_NAME = 14143;
// First button of the type group, from which the tile dialog reads and sets the selected index.
// The ids do not rise in group order: perforated is 14153, 25 below this one. The type therefore
// comes from a button's place in the group and never from subtracting ids.
inline constexpr int IDC_TILE_SOLID = 14178;
inline constexpr int IDC_TILE_PERFORATED = 14153;
inline constexpr int IDC_TILE_CUTOUT = 14154;
inline constexpr int IDC_TILE_CUSTOM = 14156;
inline constexpr int IDC_TILE_MISSING = 14187;
// A percentage checked against 0 to 100. Its label is enabled and disabled with it but is not
// among the unit labels, since the number has no unit.
inline constexpr int IDC_TILE_OPEN = 14147;
inline constexpr int IDC_TILE_OPEN_LABEL = 14152;
// Enabled only for a perforated tile with the damper ticked, and its range is checked under the
// same two conditions.
inline constexpr int IDC_TILE_DAMPER_OPEN = 14161;
inline constexpr int IDC_TILE_DAMPER_OPEN_LABEL = 14160;
inline constexpr int IDC_TILE_DAMPER = 14159;
// Shown in area units and enabled for a cutout tile, the one type for which it is checked.
inline constexpr int IDC_TILE_AREA = 14145;
inline constexpr int IDC_TILE_AREA_LABEL = 14157;
// Bound together with the curve button to one flow property, which holds either a single rate or a
// curve over the pressure drop.
inline constexpr int IDC_TILE_FLOW = 14149;
inline constexpr int IDC_TILE_FLOW_LABEL = 14148;
inline constexpr int IDC_TILE_CURVE = 14158;
// Belongs to a single flow rate; changing to a curve disables it and its label.
inline constexpr int IDC_TILE_DROP = 14151;
inline constexpr int IDC_TILE_DROP_LABEL = 14150;
// First button of the placement group. The selected index is stored as the tile's placement, so
// the order of the two buttons must agree with the layout's placement values.
inline constexpr int IDC_TILE_FLOOR = 14197;
inline constexpr int IDC_TILE_CEILING = 14198;

// Room Dimensions page.
inline constexpr int IDC_ROOM_WIDTH = 14062;
inline constexpr int IDC_ROOM_HEIGHT = 14063;
inline constexpr int IDC_ROOM_DEPTH = 14064;
inline constexpr int IDC_ROOM_WIDTH_LABEL = 14069;
inline constexpr int IDC_ROOM_HEIGHT_LABEL = 14070;
inline constexpr int IDC_ROOM_DEPTH_LABEL = 14071;
// The floor and ceiling controls fill 11506 to 11518 without a gap, away from the 14000 range of
// the other controls. A new one for this group needs a number outside that run.
inline constexpr int IDC_RAISED_FLOOR = 11510;
inline constexpr int IDC_FLOOR_HEIGHT = 11506;
inline constexpr int IDC_FLOOR_HEIGHT_LABEL = 11508;
inline constexpr int IDC_TILE_SIZE = 11507;
inline constexpr int IDC_TILE_SIZE_LABEL = 11509;
inline constexpr int IDC_FLOOR_LEAKAGE = 11515;
inline constexpr int IDC_FLOOR_LEAKAGE_LABEL = 11517;
inline constexpr int IDC_DROP_CEILING = 11511;
inline constexpr int IDC_CEILING_HEIGHT = 11512;
inline constexpr int IDC_CEILING_HEIGHT_LABEL = 11514;
inline constexpr int IDC_CEILING_LEAKAGE = 11516;
inline constexpr int IDC_CEILING_LEAKAGE_LABEL = 11518;
inline constexpr int IDC_RETURN_DUCTS = 11513;

// Room Global Settings page.
inline constexpr int IDC_ALTITUDE = 14068;
inline constexpr int IDC_ALTITUDE_LABEL = 14075;
inline constexpr int IDC_REF_TEMPERATURE = 14172;
inline constexpr int IDC_REF_TEMPERATURE_LABEL = 14173;
// No label id goes with humidity, unlike the altitude and the reference temperature.
inline constexpr int IDC_HUMIDITY = 14202;
// One label covers the three gravity components, which share a unit.
inline constexpr int IDC_GRAVITY_LABEL = 14194;
inline constexpr int IDC_GX = 14191;
inline constexpr int IDC_GY = 14192;
inline constexpr int IDC_GZ = 14193;
// The page stores this choice as 0 for steady and 1 for transient, so the button order carries
// meaning.
inline constexpr int IDC_STEADY = 14195;
inline constexpr int IDC_TRANSIENT = 14196;
// Stored as 0 for algebraic and 1 for eddy viscosity; swapping the buttons would swap the models.
inline constexpr int IDC_ALGEBRAIC = 14199;
inline constexpr int IDC_EDDY_VISCOSITY = 14200;
inline constexpr int IDC_TURBULENCE = 14201;

// Page titles.
inline constexpr unsigned int IDS_PAGE_CRAC_GENERAL = 5306;
inline constexpr unsigned int IDS_PAGE_CRAC_FLOW = 5307;
inline constexpr unsigned int IDS_PAGE_THERMAL = 5308;
inline constexpr unsigned int IDS_PAGE_CRAC_INLETS = 5309;
inline constexpr unsigned int IDS_PAGE_CD_GENERAL = 5323;
// The rack dialog adds its three pages in the order of these titles, and the remembered page index
// refers to that order.
inline constexpr unsigned int IDS_PAGE_RACK_GENERAL = 5332;
inline constexpr unsigned int IDS_PAGE_RACK_FLOW = 5333;
inline constexpr unsigned int IDS_PAGE_RACK_SERVERS = 5334;
inline constexpr unsigned int IDS_PAGE_ROOM_GEOM = 5382;
inline constexpr unsigned int IDS_PAGE_ROOM_GLOBAL = 5383;

// Grid headings and cell texts.
inline constexpr unsigned int IDS_COL_TYPE = 5410;
inline constexpr unsigned int IDS_COL_SIDE = 5411;
inline constexpr unsigned int IDS_COL_A = 5310;
// The four size headings are not in sequence: 5310 plus 1 is the thermal page's template, and B is
// 5314. Each heading has to be named, not counted up from A.
inline constexpr unsigned int IDS_COL_B = 5314;
inline constexpr unsigned int IDS_COL_C = 5312;
inline constexpr unsigned int IDS_COL_D = 5313;
inline constexpr unsigned int IDS_INLET = 5412;
inline constexpr unsigned int IDS_OUTLET = 5413;
/// "Left" to "Front", one per side.
inline constexpr unsigned int IDS_SIDE_FIRST = 5414;
inline constexpr unsigned int IDS_SERVER_COL_TYPE = 5336;
inline constexpr unsigned int IDS_SERVER_COL_HEIGHT = 5337;
inline constexpr unsigned int IDS_SERVER_COL_FLOW = 5338;
inline constexpr unsigned int IDS_SERVER_COL_HEAT = 5339;
// Breaks the run of the four headings before it, because 5340 is already the server cell text. A
// loop counting up from 5336 would show that text as the fifth heading.
inline constexpr unsigned int IDS_SERVER_COL_RISE = 5346;
inline constexpr unsigned int IDS_SERVER = 5340;
inline constexpr unsigned int IDS_OPEN = 5341;
inline constexpr unsigned int IDS_BLANKING_PANEL = 5342;
// Stands apart from the three cell texts before it, so it cannot be reached by counting on from
// them.
inline constexpr unsigned int IDS_WHOLE_RACK = 5347;

// Messages.
inline constexpr unsigned int IDS_INLET_MORE_THAN_ZERO = 5430;
inline constexpr unsigned int IDS_INLET_NOT_NEGATIVE = 5431;
inline constexpr unsigned int IDS_INLET_AC_TOO_BIG = 5432;
inline constexpr unsigned int IDS_INLET_BD_TOO_BIG = 5433;
inline constexpr unsigned int IDS_DELETE_ALL = 5434;
inline constexpr unsigned int IDS_SERVER_HEIGHT = 5435;
inline constexpr unsigned int IDS_SERVER_FLOW = 5436;
inline constexpr unsigned int IDS_SERVERS_TOO_HIGH = 5437;
inline constexpr unsigned int IDS_NO_FROM = 5438;
inline constexpr unsigned int IDS_NO_TO = 5439;
inline constexpr unsigned int IDS_EQUAL_RETURN_TEMPS = 5440;
// Title, flow heading and pressure heading are passed to the flow binder in this order; exchanging
// the last two would mislabel the curve's columns.
inline constexpr unsigned int IDS_TILE_CURVE_TITLE = 5441;
inline constexpr unsigned int IDS_TILE_CURVE_Q = 5442;
inline constexpr unsigned int IDS_TILE_CURVE_DP = 5443;
inline constexpr unsigned int IDS_CLOSE = 5444;
inline constexpr unsigned int IDS_TWO_POINTS_NO_FLOW = 5445;
} // namespace dc
