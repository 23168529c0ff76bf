// The viewer's command ids: each command of its menus, bars, keys and context menus by one
// name. The numbers are the viewer's own (the modeller numbers its commands apart); the
// framework's file, edit, print and help commands keep their names from
// platform/window/FrameworkCommandIds.h. tools/layering/check_ids.py holds every viewer file to
// these names, so a second name for a number fails the build's checks.
#pragma once

// Files, configurations and pictures.
inline constexpr unsigned int kNoActionCommand = 33007;
inline constexpr unsigned int kDeleteCommand = 33008;
inline constexpr unsigned int kAviParticlesCommand = 33009;
inline constexpr unsigned int kAviTimeStepsCommand = 33010;
inline constexpr unsigned int kOpenConfigurationCommand = 33012;
inline constexpr unsigned int kLoadImageIntoPaintCommand = 33013;
inline constexpr unsigned int kSaveImageCommand = 33015;
inline constexpr unsigned int kReloadCommand = 33016;
inline constexpr unsigned int kSaveConfigurationAsCommand = 33017;
inline constexpr unsigned int kSaveConfigurationCommand = 33018;
inline constexpr unsigned int kAviSectionPositionsCommand = 33171;

// The objects manager's tree: on the target node, or on the node under the caret.
inline constexpr unsigned int kTreeAssembleCaretCommand = 33019;
inline constexpr unsigned int kTreeToggleTickCommand = 33020;
/// The modal "Streamline Pattern" dialog, without a source object.
inline constexpr unsigned int kTreeStreamlinePatternCommand = 33021;
/// A new streamline beside the target streamline, in the target group or in "Streamlines".
inline constexpr unsigned int kTreeCreateStreamlineCommand = 33022;
inline constexpr unsigned int kTreeDeleteCaretCommand = 33023;
inline constexpr unsigned int kTreeDisassembleCaretCommand = 33024;
inline constexpr unsigned int kTreeAssembleCommand = 33026;
inline constexpr unsigned int kTreeDeleteCommand = 33027;
inline constexpr unsigned int kTreeDisassembleCommand = 33028;
inline constexpr unsigned int kTreeHideCommand = 33029;
inline constexpr unsigned int kTreePropertiesCommand = 33030;
inline constexpr unsigned int kTreeRenameCommand = 33031;
inline constexpr unsigned int kTreePropertiesCaretCommand = 33032;
inline constexpr unsigned int kTreeRenameCaretCommand = 33033;
inline constexpr unsigned int kTreeAppearanceFirstCommand = 33121;
inline constexpr unsigned int kTreeAppearanceLastCommand = 33125;
inline constexpr unsigned int kTreeFitObjectCommand = 33153;
/// A new results table with the target component, and the target component added to table n
/// (the n-th child of "Tables") by kTreeAddToTableFirstCommand + n.
inline constexpr unsigned int kTreeNewTableCommand = 33214;
inline constexpr unsigned int kTreeAddToTableFirstCommand = 33215;
inline constexpr unsigned int kTreeAddToTableLastCommand = 33314;

// Sections.
inline constexpr unsigned int kSectionVariablesCommand = 33034;
inline constexpr unsigned int kCreateSectionCommand = 33035;
inline constexpr unsigned int kSectionPositionCommand = 33038;
inline constexpr unsigned int kZNormalCommand = 33039;
inline constexpr unsigned int kYNormalCommand = 33040;
inline constexpr unsigned int kXNormalCommand = 33041;
inline constexpr unsigned int kInsertProbeCommand = 33042;

// Streamlines and the automatic flow pictures.
inline constexpr unsigned int kCreateStreamlineCommand = 33043;
inline constexpr unsigned int kStartAnimationCommand = 33044;
inline constexpr unsigned int kStreamlinePatternCommand = 33046;
inline constexpr unsigned int kAnimateRibbonsCommand = 33047;
inline constexpr unsigned int kStreamlineOptionsCommand = 33076;
inline constexpr unsigned int kRepeatVisualizationCommand = 33184;
inline constexpr unsigned int kSeedLatticeCommand = 33185;
inline constexpr unsigned int kAnimateRodsCommand = 33186;
inline constexpr unsigned int kAnimateParticlesCommand = 33198;
inline constexpr unsigned int kAnimationOptionsCommand = 33199;

// Variable ranges.
inline constexpr unsigned int kDefaultRangeCommand = 33049;
inline constexpr unsigned int kComponentRangeCommand = 33050;
inline constexpr unsigned int kVariableRangeCommand = 33051;
inline constexpr unsigned int kFrameRangeCommand = 33052;
inline constexpr unsigned int kSectionRangeCommand = 33053;
inline constexpr unsigned int kStreamlineRangeCommand = 33054;

// Windows and bars.
inline constexpr unsigned int kInfoBarCommand = 33058;
inline constexpr unsigned int kObjectsManagerWindowCommand = 33062;
inline constexpr unsigned int kPaletteWindowCommand = 33064;
inline constexpr unsigned int kProbeBarCommand = 33067;
inline constexpr unsigned int kSectionWindowCommand = 33073;
inline constexpr unsigned int kUnitsCommand = 33079;
inline constexpr unsigned int kVariablesBarCommand = 33080;
inline constexpr unsigned int kXyPlotWindowCommand = 33081;
inline constexpr unsigned int kSectionBarNoFocusCommand = 33167;
/// The section bar; a section's properties open it.
inline constexpr unsigned int kSectionBarCommand = 33168;
inline constexpr unsigned int kMeasureCommand = 33170;
inline constexpr unsigned int kTransientBarCommand = 33179;
inline constexpr unsigned int kToolsBarCommand = 33189;
inline constexpr unsigned int kVisualBarCommand = 33190;
inline constexpr unsigned int kTextureLibrariesCommand = 33126;
inline constexpr unsigned int kOptionsCommand = 33144;
inline constexpr unsigned int kSceneViewOptionsCommand = 33048;
inline constexpr unsigned int kSectionViewOptionsCommand = 33072;
inline constexpr unsigned int kSelectPaletteCommand = 33074;

// The Window menu: the main frame's entry, then the floating frames up to the last id.
inline constexpr unsigned int kFirstWindowCommand = 33083;
inline constexpr unsigned int kLastWindowCommand = 33094;
inline constexpr unsigned int kShowThisWindowCommand = 33095;
inline constexpr unsigned int kMinimizeAllCommand = 33096;
inline constexpr unsigned int kRestoreAllCommand = 33097;
/// The entry through which frames beyond the numbered ones are reached.
inline constexpr unsigned int kMoreWindowsCommand = 33202;
inline constexpr unsigned int kResetAllWindowsCommand = 33211;

// The 3-D and section views: modes, cameras, hiding and appearance.
inline constexpr unsigned int kResetViewCommand = 33056;
inline constexpr unsigned int kMoveModeCommand = 33061;
inline constexpr unsigned int kRotateModeCommand = 33068;
inline constexpr unsigned int kUnhideAllCommand = 33078;
inline constexpr unsigned int kZoomModeCommand = 33082;
inline constexpr unsigned int kAllWireframeCommand = 33127;
inline constexpr unsigned int kAllComponentColorsCommand = 33128;
inline constexpr unsigned int kAllCustomColorsCommand = 33129;
inline constexpr unsigned int kAllVariableColorsCommand = 33130;
inline constexpr unsigned int kAllVariableMaxCommand = 33131;
inline constexpr unsigned int kPreviousViewCommand = 33134;
inline constexpr unsigned int kNextViewCommand = 33135;
inline constexpr unsigned int kRotateClockwiseCommand = 33136;
inline constexpr unsigned int kRotateCounterClockwiseCommand = 33137;
inline constexpr unsigned int kFlipHorizontalCommand = 33138;
inline constexpr unsigned int kFlipVerticalCommand = 33139;
inline constexpr unsigned int kFitObjectCommand = 33150;
inline constexpr unsigned int kFrontViewCommand = 33154;
inline constexpr unsigned int kTopViewCommand = 33158;
inline constexpr unsigned int kIsometricViewCommand = 33160;
inline constexpr unsigned int kHideSelectedCommand = 33161;
inline constexpr unsigned int kAppearanceWireframeCommand = 33162;
inline constexpr unsigned int kAppearanceVariableMaxCommand = 33166;
inline constexpr unsigned int kShowOverheatedCommand = 33181;
inline constexpr unsigned int kFogCommand = 33187;
inline constexpr unsigned int kMeshDisplayCommand = 33192;
inline constexpr unsigned int kInsertTextCommand = 33193;
inline constexpr unsigned int kScreenshotModeCommand = 33194;
inline constexpr unsigned int kCopyAreaCommand = 33195;
inline constexpr unsigned int kInsertLineCommand = 33196;
inline constexpr unsigned int kInsertEllipseCommand = 33197;
inline constexpr unsigned int kUnhideRecentFirstCommand = 33200;
inline constexpr unsigned int kUnhideRecentLastCommand = 33209;

// XY plots: the document's, the graph view's and the table's.
/// The XY plot toolbar's places of its labels and lists.
inline constexpr unsigned int kXyVariableLabelSlotCommand = 33000;
inline constexpr unsigned int kXyVariableComboSlotCommand = 33001;
inline constexpr unsigned int kXyPlotLabelSlotCommand = 33002;
inline constexpr unsigned int kXyPlotComboSlotCommand = 33003;
inline constexpr unsigned int kCreateXyPlotCommand = 33098;
inline constexpr unsigned int kAddXyPlotPointCommand = 33099;
inline constexpr unsigned int kXyCopyCommand = 33101;
inline constexpr unsigned int kResetXyPlotCommand = 33102;
inline constexpr unsigned int kDeleteXyPlotPointCommand = 33103;
inline constexpr unsigned int kXyIntermediatePointsCommand = 33105;
inline constexpr unsigned int kXyHorizontalScaleOptionsCommand = 33106;
inline constexpr unsigned int kXyPasteCommand = 33107;
inline constexpr unsigned int kXyPointSelectedCommand = 33110;
inline constexpr unsigned int kXyLineStyleOptionsCommand = 33111;
inline constexpr unsigned int kXyDefaultColumnsCommand = 33112;
inline constexpr unsigned int kXyEditCellCommand = 33113;
inline constexpr unsigned int kXyVerticalScaleOptionsCommand = 33114;
inline constexpr unsigned int kXyViewDefaultCommand = 33115;
inline constexpr unsigned int kXyPanCommand = 33116;
inline constexpr unsigned int kXySelectCommand = 33117;
inline constexpr unsigned int kXyZoomCommand = 33118;
inline constexpr unsigned int kXyShowGridCommand = 33147;
inline constexpr unsigned int kXyShowCoordinatesCommand = 33149;

// Reports, tables and finding.
inline constexpr unsigned int kProjectReportCommand = 33119;
inline constexpr unsigned int kReportCoolingDevicesCommand = 33182;
inline constexpr unsigned int kReportRacksCommand = 33183;
inline constexpr unsigned int kReportTilesCommand = 33188;
inline constexpr unsigned int kReportPcbsCommand = 33191;
inline constexpr unsigned int kFindObjectCommand = 33210;
inline constexpr unsigned int kCreateResultsTableCommand = 33212;

// The texture libraries dialog's menu.
inline constexpr unsigned int kOpenTextureLibraryCommand = 33701;
inline constexpr unsigned int kCloseTextureLibraryCommand = 33702;
