// ReportRows: the element ids of the report rows that property sets, layouts and equipment
// write, and the small helpers they share: one row of each value kind, the document switches
// that decide rows, and the radiation block most solid sets end with.
#pragma once

#include "platform/CString.h"

// Gives report code one shared set of integer ids and the functions that write rows under them. A
// caller takes the switches from the document once, uses them to decide on its rows, and passes an
// id with each value to the function for that value's kind. The classes are only declared here,
// because the signatures take them by pointer or reference. The ids are constants with internal
// linkage, so any number of source files can include them.
class CModelProps;
class CNodeObj;
class IModelDocument;
class IReportWriter;
struct TPoint3D;

namespace ReportRow
{
// Sections.
constexpr int kTotal = 63;
// Section ids lie between 33 and 63, below the first property row at 80. No number occurs twice
// among the sections, rows and tables. A new id has to keep to that, since the functions take a
// plain int and the compiler accepts two constants with the same value.
constexpr int kParameters = 33;
constexpr int kProperties = 36;
constexpr int kTecElements = 45;
constexpr int kBase = 48;
constexpr int kFins = 49;
constexpr int kSinkType = 50;
constexpr int kOptions = 51;
constexpr int kBody = 52;
constexpr int kMold = 53;
constexpr int kSubstrate = 54;
constexpr int kVia = 55;
constexpr int kDie = 56;
constexpr int kDieAttach = 57;
constexpr int kBalls = 58;
constexpr int kBallsMask = 59;
constexpr int kLeads = 60;
constexpr int kAirGap = 61;

// Property rows.
constexpr int kAirFilter = 80;
// Separate from kGaugePressureTable (429): a value and its table have different ids.
constexpr int kGaugePressure = 82;
constexpr int kAmbientTemperature = 83;
constexpr int kComponentSize = 84;
// The three counts are consecutive in the order X, Y, Z, as are the pitches from 89 to 91.
constexpr int kCountX = 85;
constexpr int kCountY = 86;
constexpr int kCountZ = 87;
constexpr int kComponentType = 88;
constexpr int kPitchX = 89;
constexpr int kPitchY = 90;
constexpr int kPitchZ = 91;
// The six sides run through the max sides in X, Y, Z order (97 to 99) and then the min sides (100
// to 102), so the min id of an axis is its max id plus 3.
constexpr int kEnableXMax = 97;
constexpr int kEnableYMax = 98;
constexpr int kEnableZMax = 99;
constexpr int kEnableXMin = 100;
constexpr int kEnableYMin = 101;
constexpr int kEnableZMin = 102;
constexpr int kSize = 103;
constexpr int kWallThickness = 104;
constexpr int kWallType = 105;
constexpr int kCharacteristicEnergy = 106;
constexpr int kCollisionDiameter = 107;
constexpr int kDensity = 113;
constexpr int kDynamicViscosity = 114;
// RadiationBlock writes this row whenever radiation is on, except when the advanced switch row is
// written with false.
constexpr int kEmissivity = 115;
// RadiationBlock knows a single emissivity and writes neither this id nor kEmissivityPlus.
constexpr int kEmissivityMinus = 116;
constexpr int kEmissivityPlus = 117;
// Written before kEmissivity (115) although its number is higher: the ids name rows and do not set
// their order.
constexpr int kEnableEmissivity = 118;
constexpr int kAngularVelocity = 123;
constexpr int kFanFailed = 124;
constexpr int kFileName = 125;
constexpr int kFlowRate = 127;
constexpr int kHeatCapacity = 130;
constexpr int kHeatFlux = 131;
constexpr int kHeatTransferCoefficient = 132;
// The margins go round as right, back, left, front (133 to 136), not in axis pairs, so code that
// counts through them must use that order.
constexpr int kMarginRight = 133;
constexpr int kMarginBack = 134;
constexpr int kMarginLeft = 135;
constexpr int kMarginFront = 136;
constexpr int kOffsetWidthwise = 137;
constexpr int kOffsetLengthwise = 138;
constexpr int kFinSize = 139;
constexpr int kFinsWidthwise = 140;
constexpr int kFinsLengthwise = 141;
constexpr int kFinType = 142;
constexpr int kBaseThickness = 143;
constexpr int kInertialResistance = 145;
constexpr int kInletTemperature = 146;
constexpr int kMolecularMass = 151;
constexpr int kMonoatomicGas = 152;
constexpr int kOutletTemperature = 158;
constexpr int kPercentOpen = 159;
constexpr int kPermeability = 160;
constexpr int kPower = 161;
constexpr int kRelativeHumidity = 167;
constexpr int kRoughnessMinus = 169;
constexpr int kRoughnessPlus = 170;
constexpr int kTemperature = 172;
constexpr int kConductivity = 174;
constexpr int kConductivityVector = 175;
constexpr int kThermalModel = 176;
constexpr int kTurbulenceLevel = 179;
constexpr int kVelocity = 183;
constexpr int kWallPatchType = 184;
constexpr int kThermalResistance = 218;
constexpr int kPorousModel = 224;
constexpr int kApproachVelocity = 225;
constexpr int kPressureDrop = 226;
constexpr int kMainFlowDirection = 227;
constexpr int kFilterMaterial = 228;
constexpr int kPlanarModel = 229;
constexpr int kHoleDiameter = 230;
constexpr int kSlatThickness = 231;
constexpr int kSlatPitch = 232;
constexpr int kFirstSource = 235;
constexpr int kSecondSource = 236;
constexpr int kProbeName = 237;
constexpr int kContactModel = 238;
// Not the same id as kElectricalResistivity (254). Both are plain ints, so using one for the other
// compiles.
constexpr int kResistivity = 244;
constexpr int kPinArea = 245;
constexpr int kRequirements = 246;
constexpr int kCurrent = 247;
constexpr int kColdSide = 250;
constexpr int kHotSide = 251;
constexpr int kTecCouples = 252;
constexpr int kGFactor = 253;
constexpr int kElectricalResistivity = 254;
constexpr int kSeebeck = 255;
constexpr int kWidth = 256;
constexpr int kLength = 257;
constexpr int kMaxCurrent = 259;
constexpr int kSlipFactor = 260;
constexpr int kSkyTemperature = 262;
constexpr int kBaseWidth = 263;
constexpr int kBaseLength = 264;
constexpr int kTapered = 265;
constexpr int kTipWidth = 266;
constexpr int kFabrication = 267;
constexpr int kGrooveWidth = 268;
constexpr int kGrooveDepth = 269;
constexpr int kAdhesiveConductivity = 270;
constexpr int kHeatSinkHeight = 271;
constexpr int kFinDiameter = 272;
constexpr int kFinThickness = 273;
constexpr int kCenterPostDiameter = 274;
constexpr int kContactPost = 275;
constexpr int kPostDiameter = 276;
constexpr int kPostThickness = 277;
constexpr int kVoltage = 278;
constexpr int kResistorModel = 279;
constexpr int kJunctionCase = 280;
constexpr int kJunctionBoard = 281;
constexpr int kJunctionSide = 282;
constexpr int kHubDiameter = 284;
constexpr int kShroudDepth = 285;
constexpr int kMassFlowRate = 286;
constexpr int kFluid = 287;
constexpr int kBodyWidth = 289;
constexpr int kBodyLength = 290;
constexpr int kBodyThickness = 291;
constexpr int kTotalNumber = 293;
constexpr int kNumberAlongWidth = 294;
constexpr int kNumberAlongLength = 295;
constexpr int kDiameter = 296;
constexpr int kHeight = 298;
// A single pitch with its own id, apart from the axis pitches 89 to 91.
constexpr int kPitch = 299;
constexpr int kDuctHeight = 303;
constexpr int kAlpha = 305;
constexpr int kCoolingModel = 306;
constexpr int kOperatingPoint = 307;
constexpr int kTwoPoints = 308;
constexpr int kSupplyTemperature = 309;
constexpr int kReturnTemperature = 310;
constexpr int kSupplyRise = 311;
constexpr int kSensibleHeat = 312;
constexpr int kThermostaticControl = 313;
constexpr int kThermostatTemperature = 314;
constexpr int kTileType = 319;
constexpr int kPlacement = 320;
constexpr int kDamper = 322;
constexpr int kDamperPercentOpen = 323;
constexpr int kArea = 324;
constexpr int kMaxInletTemperature = 325;
constexpr int kRearDoor = 326;
constexpr int kHeatRemoval = 327;
constexpr int kExhaustDuct = 329;
constexpr int kDuctA = 330;
constexpr int kCutoutArea = 334;
constexpr int kState = 335;
constexpr int kHeatLoad = 336;
constexpr int kRearDoorThickness = 337;
constexpr int kMass = 338;
constexpr int kVolume = 339;
constexpr int kThickness = 340;
constexpr int kWallPlugEfficiency = 341;
constexpr int kMaterial = 342;
constexpr int kFlowCurveMode = 343;
// Depends on the solar switch alone in RadiationBlock, so the row can appear with radiation off.
constexpr int kAbsorptivity = 344;
constexpr int kMeltingTemperature = 345;
constexpr int kMeltingRange = 346;
constexpr int kLatentHeat = 347;
constexpr int kInPlane = 388;
constexpr int kThroughPlane = 389;
constexpr int kInitialTemperature = 390;
constexpr int kViaCount = 394;
constexpr int kViaDiameter = 395;
constexpr int kPlatingThickness = 396;
constexpr int kPlatingMaterial = 397;
constexpr int kPercentFilled = 398;
constexpr int kFillMaterial = 399;
constexpr int kMaxTemperature = 401;
constexpr int kSlatAngle = 402;
constexpr int kPipeMaterial = 403;
constexpr int kProbeTemperature = 404;
constexpr int kProbePressure = 405;
constexpr int kProbeVelocity = 406;
constexpr int kSourceDirection = 407;
constexpr int kTransmissivity = 412;
constexpr int kRadiateToAmbient = 413;
constexpr int kFanDirection = 414;

// Tables.
constexpr int kPorousVolumeCurve = 418;
// The functions below write one value per row, so a table under one of these ids needs its own
// calls to the writer.
constexpr int kPlanarPorousCurve = 419;
constexpr int kVentCurve = 420;
constexpr int kFanCurve = 421;
constexpr int kFanCurveTemperature = 422;
constexpr int kFanCurveTime = 423;
constexpr int kGaugePressureTable = 429;
constexpr int kTemperatureTable = 430;
constexpr int kAmbientTemperatureTable = 431;
constexpr int kPowerVsTime = 432;
constexpr int kHeatFluxTable = 434;
constexpr int kPowerTable = 435;
constexpr int kResistivityTable = 437;
constexpr int kSeebeckTable = 438;
constexpr int kConductivityTable = 439;
constexpr int kViscosityTable = 440;
constexpr int kDensityTable = 441;
constexpr int kHeatCapacityTable = 442;
constexpr int kServers = 444;
constexpr int kInlets = 445;
constexpr int kOutlets = 446;
constexpr int kVoltageTable = 447;
constexpr int kCoefficientVsTemperature = 452;
constexpr int kCoefficientVsTime = 453;

/// The document switches a set's rows depend on; all off (and steady) without a document.
struct TSwitches
{
    // SwitchesOf returns early without a document and relies on these initialisers for its result.
    // RadiationBlock does not look at this switch, so a caller that wants no radiation rows
    // without heat transfer has to check it first.
    bool heatTransfer = false;
    bool radiation = false;
    // True only when the settings report radiation model 1. RadiationBlock reads it only while
    // radiation is on.
    bool advancedRadiation = false;
    bool solar = false;
    // Comes from the document itself and not from its settings, so it can be true while the other
    // four are off.
    bool transient = false;
};
// The result is a copy of the state at the time of the call. It does not follow later changes in
// the document, so take it anew for each report.
TSwitches SwitchesOf(const IModelDocument* document);

// The id comes before the value in all of these. In Int and Enum both are int, so swapped
// arguments compile and put the row under a wrong id.
void Real(IReportWriter& writer, int id, double value);
void Int(IReportWriter& writer, int id, int value);
void Bool(IReportWriter& writer, int id, bool value);
// Hands the number to WriteEnum with a null second argument, so no text for the value comes from
// here.
void Enum(IReportWriter& writer, int id, int value);
// The writer receives a pointer to the characters held by the text, so the text must live until
// the call returns.
void Text(IReportWriter& writer, int id, const CString& text);
/// A vector written with lowercase axis letters.
void Vector(IReportWriter& writer, int id, const TPoint3D& value);

/// The radiation block: with radiation on, "Enable Emissivity" then (when set) the emissivity
/// under the advanced model, the emissivity directly under the other; with the sun on, the
/// absorptivity. `advancedSwitch` false leaves the "Enable Emissivity" row out.
void RadiationBlock(IReportWriter& writer, const TSwitches& switches, bool emissivityEnabled,
                    double emissivity, double absorptivity, bool advancedSwitch = true);
/// The rows of one of a layout's own sets, placed as `owner` stands below the model root and
/// reported for no component; nothing for a null set.
void PropsRows(IReportWriter& writer, CModelProps* props, const CNodeObj* owner,
               IModelDocument* document);
} // namespace ReportRow
