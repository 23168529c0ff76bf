// CTaskFileWriter: see the header. Keys come from the settings' own key tables; only lines
// that carry no setting name their key here.
#include "grid/solverinput/CTaskFileWriter.h"

#include "grid/solverinput/CSolverTextFile.h"
#include "grid/solverinput/SolverTextFormat.h"

#include "document/CGlobalSettings.h"
#include "document/CSolverSettings.h"
#include "model/props/CSolverTableWriterImpl.h"

#include "foundation/CPieceLinearFunc.h"

#include <algorithm>
#include <cassert>
#include <span>
#include <string_view>
#include <vector>

namespace
{
/// Key `index` of `member` in a key table of the settings.
const char* KeyOf(std::span<const TSolverInputKey> table, std::string_view member, int index = 0)
{
    // Members are matched by the text of their name, so a setting renamed in its key table has to
    // be renamed in the calls here too. The asserts catch a missing member or key in debug builds;
    // with asserts off, a missing member gives an empty key.
    for (const TSolverInputKey& entry : table)
        if (member == entry.member)
        {
            assert(entry.keys[index]);
            return entry.keys[index];
        }
    assert(!"member without a key");
    return "";
}

const char* TaskKey(std::string_view member, int index = 0)
{
    return KeyOf(CSolverSettings::GetTaskFileKeys(), member, index);
}

const char* AmgKey(std::string_view member)
{
    return KeyOf(CSolverSettings::GetAmgFileKeys(), member);
}

char Flag(int value)
{
    return value ? 'T' : 'F';
}

/// The time step as the solver reads it: its table sorted by time, starting at time 0 (a
/// table that starts later gets the point (0, first value / 5) ahead of it), or the one
/// point (0, time step).
void AppendTimeStepTable(std::string& text, const CDependentPropImpl& timeStep)
{
    // The three keys stand in the order number of points, argument, value, as in the fluid tables
    // further down.
    const TSolverTableKeys keys = {TaskKey("depTimeStep", 0), TaskKey("depTimeStep", 1),
                                   TaskKey("depTimeStep", 2)};
    CSolverTableWriterImpl writer(text, keys);
    // A value marked as dependent but with no function or no points falls back to the single point
    // at time 0, so the table has at least one point.
    const CPieceLinearFunc* table = timeStep.IsDependent() ? timeStep.GetFunc() : nullptr;
    if (!table || table->GetPoints().GetCount() == 0)
    {
        writer.BeginPoints(1);
        writer.WritePoint(0, 0.0, timeStep.GetIndependentValue());
        return;
    }
    // The sorting and the added point work on a copy, because the settings are only read and keep
    // the order in which they were entered.
    std::vector<CPieceLinearFunc::TPoint> points(table->GetPoints().begin(),
                                                 table->GetPoints().end());
    // The stable sort keeps two points with the same time in their entered order, so a jump from
    // one step to another at one instant is not turned round.
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.argument < b.argument; });
    // A table starting with time 2 and step 0.5 gets the point (0, 0.1) ahead of it. One that
    // starts at 0 is left as it is. Only the front is looked at, so the sort has to come first.
    if (points.front().argument > 0.0)
        points.insert(points.begin(), {0.0, points.front().value / 5.0});
    // The count is taken after the insertion, since it has to include the added point.
    writer.BeginPoints(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        writer.WritePoint(static_cast<int>(i), points[i].argument, points[i].value);
}

void AppendTable(std::string& text, const TSolverTableKeys& keys, const CDependentPropImpl& value)
{
    CSolverTableWriterImpl writer(text, keys);
    value.WriteSolverTable(writer, false);
}

void AppendVersionLine(std::string& text, const CString& version, const char* label)
{
    text += "  ";
    text += version.GetString();
    text += "           ";
    text += label;
    text += '\n';
}

/// The inner-iteration precision the solver gets: at most a tenth of the convergence
/// precision (a coarser one, or none, is replaced by that tenth).
double InnerPrecision(const CSolverSettings& solver)
{
    // With a convergence precision of 1e-3, an inner one of 5e-4 gives the ratio 2 and is replaced
    // by 1e-4, while 1e-5 gives 100 and is kept. Zero and negative values are caught first, before
    // the division.
    const double inner = solver.fIntIterPrec;
    if (inner <= 0.0 || solver.fConvergPrec / inner < 10.0)
        return 0.1 * solver.fConvergPrec;
    return inner;
}

void AppendListSpecs(std::string& text, const CSolverSettings& solver)
{
    const char* key = TaskKey("ListPlanesX");
    // Without a listing of type 1 the stored planes are ignored and a single entry is written:
    // axis 3, plane 0.
    if (!solver.bSaveListing || solver.nListingType != 1)
    {
        text += FormatIntegerLine(1, key);
        text += FormatSolverInteger(3) + FormatSolverInteger(0) + "\n";
        return;
    }
    const Array<int>* planes[3] = {&solver.ListPlanesX, &solver.ListPlanesY, &solver.ListPlanesZ};
    // The total over all three axes has to be known before the entries, because its line stands
    // ahead of them.
    long long count = 0;
    for (const Array<int>* axis : planes)
        count += axis->GetCount();
    text += FormatIntegerLine(count, key);
    // Axes are numbered from 1 in the file. Planes 4 and 9 on X and 2 on Z give the count 3 and
    // then the pairs 1 4, 1 9 and 3 2.
    for (int axis = 0; axis < 3; ++axis)
        for (int i = 0; i < planes[axis]->GetCount(); ++i)
            text += FormatSolverInteger(axis + 1) + FormatSolverInteger((*planes[axis])[i]) + "\n";
}

/// The code the solver knows for the list position a settings page stored; the first
/// entry's for a position outside the list.
int CodeAt(std::span<const int> codes, int position)
{
    // Position 12 in kCoarsenCodes gives 21, while position 14 lies past its last entry and gives
    // 0, the first. The tables must not be empty, because the fallback reads their front.
    return position >= 0 && position < static_cast<int>(codes.size()) ? codes[position]
                                                                      : codes.front();
}

// In these tables the index is the stored list position, so their order is part of the meaning of
// saved projects. They must not be sorted: in kRelaxCodes position 7 stands for code 8 and
// position 10 for code 9.
constexpr int kCycleCodes[] = {1, 2};
constexpr int kCoarsenCodes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 21, 22};
constexpr int kRelaxCodes[] = {0, 1, 2, 3, 4, 5, 6, 8, 17, 18, 9};
// Code 1 is absent, so from position 1 on the code differs from the position: 1 gives 2, and 9
// gives 12.
constexpr int kInterpCodes[] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14};
constexpr int kAggInterpCodes[] = {1, 2, 3, 4};
} // namespace

// The whole text is built in memory from settings that are only read, and nothing reaches the disk
// before WriteTaskFile. Stored values that the solver expects in another form are converted on the
// way, so a line need not show the number the settings hold.
std::string CTaskFileWriter::FormatTaskFile(const CGlobalSettings& global,
                                            const CSolverSettings& solver,
                                            const TTaskFileContext& context)
{
    std::string text = "# Task File\n";
    text += context.headerLines;
    AppendVersionLine(text, context.modellerVersion, "Sorvik Version");
    AppendVersionLine(text, context.viewerVersion, "Quenvale Version");
    AppendVersionLine(text, context.solverVersion, "Solver Version");

    const bool transient = solver.IsTransient();
    const bool heat = global.bEnableHeatTransfer != 0;
    text += FormatIntegerLine(27, "VersionNumber");
    text += FormatIntegerLine(0, "GUI type");
    // The setting is a number but the line is a flag: unit choice 0 is written as true and any
    // other as false.
    text += FormatFlagLine(solver.nOutputUnits == 0, TaskKey("nOutputUnits"));
    text += FormatFlagLine(solver.bRestartRun != 0, TaskKey("bRestartRun"));
    text += FormatFlagLine(solver.bSaveRestart != 0, TaskKey("bSaveRestart"));
    text += FormatFlagLine(solver.bSaveListing != 0, TaskKey("bSaveListing"));
    text += FormatFlagLine(solver.bSavePlot != 0, TaskKey("bSavePlot"));
    text += FormatFlagLine(context.submodelBoundary, "ReadSbdFile");
    text += FormatFlagLine(context.fullHistory, "Full_History");
    text += FormatIntegerLine(0, "AdvDiag");
    // The settings say what is enabled and these two lines say what is excluded, hence the
    // negation.
    text += FormatFlagLine(!heat, "Only_Dyn");
    text += FormatFlagLine(global.bEnableFlow == 0, "Only_Heat");
    // The codes are shifted by one because 0 means no radiation in the file but is a model in the
    // settings: model 0 becomes 1, model 1 becomes 2. Another model, or radiation or heat transfer
    // switched off, gives 0.
    int radiation = 0;
    if (heat && global.bEnableRadiation)
        radiation = global.nRadiationModel == 0 ? 1 : global.nRadiationModel == 1 ? 2 : 0;
    text += FormatIntegerLine(radiation, "Radiation");
    // Patch sizes are stored relative to the model: an extent of 0.5 and a relative size of 0.1
    // give 0.05.
    text += FormatRealLine(context.modelExtent * global.fERelMaxPatchSize, "Patch_Size_Ext");
    text += FormatRealLine(context.modelExtent * global.fIRelMaxPatchSize, "Patch_Size_Int");
    text += FormatRealLine(global.fRadUrelax, "Demp_Rad_T");
    // The stored types 0 to 2 become 1 to 3, and a value outside that range is written as 4.
    const int medium =
        global.nMediumType >= 0 && global.nMediumType <= 2 ? global.nMediumType + 1 : 4;
    text += FormatIntegerLine(medium, "Med");
    text += FormatIntegerLine(solver.nMaxIterations, TaskKey("nMaxIterations"));
    text += FormatIntegerLine(solver.nConvectionMode, TaskKey("nConvectionMode"));
    const bool autoHeat = solver.bAutoHeatScale != 0;
    text += FormatFlagLine(autoHeat, TaskKey("bAutoHeatScale"));
    // With automatic heat scaling the user's multiplier and, further down, the user's heat
    // precision are passed over in favour of 1.0 and the general convergence precision. Both
    // multiplier keys receive the same value.
    const double heatMultiplier = autoHeat ? 1.0 : solver.fHeatBlockIterMult;
    text += FormatRealLine(heatMultiplier, TaskKey("fHeatBlockIterMult", 0));
    text += FormatRealLine(heatMultiplier, TaskKey("fHeatBlockIterMult", 1));
    text += FormatIntegerLine(solver.nSaveFrequency, TaskKey("nSaveFrequency"));
    text += FormatIntegerLine(solver.nFilesToKeep, TaskKey("nFilesToKeep"));
    // The meaning is reversed between settings and file: method 0 is written as 1, and any other
    // as 0.
    text += FormatIntegerLine(solver.nCheckMethod == 0 ? 1 : 0, TaskKey("nCheckMethod"));
    text += FormatRealLine(solver.fConvergPrec, TaskKey("fConvergPrec"));
    text += FormatRealLine(InnerPrecision(solver), TaskKey("fIntIterPrec"));
    text += FormatRealLine(autoHeat ? solver.fConvergPrec : solver.fHeatPrec, TaskKey("fHeatPrec"));
    text += FormatIntegerLine(solver.nADIIterations, TaskKey("nADIIterations"));
    text += FormatRealLine(solver.fADIPrecision, TaskKey("fADIPrecision"));
    // The key belongs to the temporal mode but the line states whether the run is steady, so a
    // transient run writes false.
    text += FormatFlagLine(!transient, TaskKey("nTemporalMode"));
    text += FormatFlagLine(solver.bResetTimeHistory != 0, TaskKey("bResetTimeHistory"));
    text += FormatIntegerLine(solver.nStopCriterion, TaskKey("nStopCriterion"));
    // Exactly one of the two limits is written, under its own key. Criterion 1 takes the
    // temperature and any other number the precision.
    if (solver.nStopCriterion == 1)
        text += FormatRealLine(solver.fStopMaxTemperature, TaskKey("fStopMaxTemperature"));
    else
        text += FormatRealLine(solver.fStopPrecision, TaskKey("fStopPrecision"));
    text += FormatRealLine(solver.fTimeInterval, TaskKey("fTimeInterval"));
    AppendTimeStepTable(text, solver.depTimeStep);
    // Exactly -1.0 stands for automatic and takes the value worked out for the context. Any other
    // number, negative ones included, goes out as stored, and both keys get the same one.
    const double courant =
        solver.fCourantNumber == -1.0 ? context.autoCourantNumber : solver.fCourantNumber;
    text += FormatRealLine(courant, TaskKey("fCourantNumber", 0));
    text += FormatRealLine(courant, TaskKey("fCourantNumber", 1));
    text += FormatIntegerLine(10, "CurItr_0");
    text += FormatIntegerLine(20, "CurItr_1");
    text += FormatFlagLine(solver.bLocalTimeStepping != 0, TaskKey("bLocalTimeStepping"));
    text += FormatFlagLine(solver.bSecondOrder != 0, TaskKey("bSecondOrder"));
    text += FormatFlagLine(false, "bDerv3");
    text += FormatFlagLine(false, "bExtr3");
    text += FormatFlagLine(solver.bAdvOpenBC != 0, TaskKey("bAdvOpenBC"));
    text += FormatFlagLine(solver.bProject != 0, TaskKey("bProject"));
    text += FormatFlagLine(true, "ImplPredict");
    // The stored fan relaxation is used only when the element tree has a dependent fan flow.
    // Otherwise the factor is 1.0, whatever the settings say.
    text +=
        FormatRealLine(context.dependentFanFlow ? solver.fFanUrelax : 1.0, TaskKey("fFanUrelax"));
    text += FormatRealLine(solver.fBMult, TaskKey("fBMult"));
    text += FormatRealLine(solver.fVScale, TaskKey("fVScale"));

    // The gas lines and the three fluid tables are written for any medium. Of these properties
    // only the heat capacity, which has a single line, is chosen by the medium type.
    text += FormatRealLine(global.Gas_fMolecularMass, "Mm_GAS");
    text += FormatFlagLine(global.Gas_bMonoatomic == 0, "Euken_GAS");
    text += FormatRealLine(global.Gas_fCollisionDiam, "Sigma_GAS");
    text += FormatRealLine(global.Gas_fCharEnergyK, "EpsilonK_GAS");
    text += FormatRealLine(global.Gas_fRelHumidity, "RelHum_GAS");
    AppendTable(text, {"Vis_FLUID.numPoints", "Vis_FLUID.Temperature", "Vis_FLUID.Value"},
                global.depLiq_fDynViscosity);
    AppendTable(text, {"Lam_FLUID.numPoints", "Lam_FLUID.Temperature", "Lam_FLUID.Value"},
                global.depLiq_fConductiity);
    // Medium type 0 takes the gas value and all other types the liquid one.
    text += FormatRealLine(global.nMediumType == 0 ? global.Gas_fHeatCapacity
                                                   : global.Liq_fHeatCapacity,
                           "HeatCapacity");
    AppendTable(text, {"Rho_FLUID.numPoints", "Rho_FLUID.Temperature", "Rho_FLUID.Value"},
                global.depLiq_fDensity);
    text += FormatRealLine(global.fPressure, "P_level");
    text += FormatRealLine(global.fTemperature, "T_level");
    // As with the Courant number, exactly -1.0 asks for the automatic value from the context.
    text += FormatRealLine(solver.fRefTempForHTC == -1.0 ? context.autoHtcReferenceTemperature
                                                         : solver.fRefTempForHTC,
                           TaskKey("fRefTempForHTC"));
    text += FormatRealLine(context.minimumTemperature, "T_minimum");
    text += FormatRealLine(global.fGVector0, "g_x");
    text += FormatRealLine(global.fGVector1, "g_y");
    text += FormatRealLine(global.fGVector2, "g_z");
    // Turbulence needs flow mode 1 and a model from 0 to 5, written as 1 to 6. That leaves 0 free
    // to mean that no turbulence model is used.
    const bool turbulent =
        global.nFlowMode == 1 && global.nTurbModel >= 0 && global.nTurbModel <= 5;
    text += FormatIntegerLine(turbulent ? global.nTurbModel + 1 : 0, "TurbModel");
    text += FormatRealLine(global.fPrandtlNum, "Pr_t");
    text += FormatRealLine(global.fConstantC, "Turb_AM_C");
    text += FormatRealLine(1.0, "Turb_kM_C");
    text += FormatRealLine(global.fUrelaxFactor, "Damper");
    text += FormatRealLine(global.nTurbModel == 1 ? global.fTurbulenceDM : global.fTurbulence,
                           "Turb_level");
    text += FormatRealLine(solver.fHeatSrcUrelax, TaskKey("fHeatSrcUrelax"));
    text += FormatFlagLine(global.bTurbCoarseGrid != 0, "TurbCoarseGrid");
    text += FormatRealLine(global.fIntIterTol, "SA IntIter");
    text += FormatRealLine(global.fTimeScaleSA, "SA Time Scale");

    // Plot variables as stored: P, T, Vt, k, V, q, h, y+; the solver's order is P, V (three
    // components), T, k, Vt, q (three components), h, y+.
    const int* plot = solver.PlotVars;
    // The entries are indices into the stored array, and a vector quantity repeats its index to
    // fill three places. With only V stored as set, the line reads FTTTFFFFFFFF.
    const int plotOrder[12] = {0, 4, 4, 4, 1, 3, 2, 5, 5, 5, 6, 7};
    for (const int index : plotOrder)
        text += Flag(plot[index]);
    text += "           ";
    text += TaskKey("PlotVars");
    text += '\n';
    // Listing variables as stored: cells P, T, Vt, k, Vx, Vy, Vz and faces T, h, y+; the
    // solver's order is P, Vx, Vy, Vz, T, k, Vt, then y+, h and face T three times each.
    const int* cells = solver.ListCellVars;
    const int* faces = solver.ListFaceVars;
    // These seven letters and the nine from the faces form one line of sixteen under the single
    // key of the cell variables.
    for (const int index : {0, 4, 5, 6, 1, 3, 2})
        text += Flag(cells[index]);
    // The indices run backwards because the face variables are stored in the reverse of the
    // solver's order. With only h set, the nine letters are FFFTTTFFF.
    for (const int index : {2, 1, 0})
        text += std::string(3, Flag(faces[index]));
    text += "       ";
    text += TaskKey("ListCellVars");
    text += '\n';
    AppendListSpecs(text, solver);
    text += FormatFlagLine(solver.bTimeSingleFile != 0, TaskKey("bTimeSingleFile"));
    const char* outputKey = TaskKey("OutputTimes");
    // The count has to match the lines that follow it. A steady run writes 0 and no times, even
    // when the settings still hold some from a transient run.
    if (transient)
    {
        text += FormatIntegerLine(solver.OutputTimes.GetCount(), outputKey);
        for (int i = 0; i < solver.OutputTimes.GetCount(); ++i)
            text += FormatRealLine(solver.OutputTimes[i], "(seconds)");
    }
    else
        text += FormatIntegerLine(0, outputKey);
    return text;
}

// The file has one block per equation, each opened by a comment rule and holding the same keys in
// the same order. Equations are told apart by their position alone, so the loop order must stay
// that of the parameter arrays.
std::string CTaskFileWriter::FormatAmgFile(const CSolverSettings& solver)
{
    const TAmgParams& amg = solver.AmgParams;
    std::string text;
    for (int e = 0; e < TAmgParams::kEquations; ++e)
    {
        text += "#" + std::string(42, '-') + "\n";
        text += FormatFlagLine(amg.nUseAmg[e] != 0, AmgKey("nUseAmg"));
        text += FormatFlagLine(amg.nUseAsPreconditioner[e] != 0, AmgKey("nUseAsPreconditioner"));
        text += FormatRealLine(amg.fTolerance[e], AmgKey("fTolerance"));
        // A transient run caps every equation at 100 iterations and passes over the stored
        // numbers.
        text += FormatIntegerLine(solver.IsTransient() ? 100 : amg.nMaxIterations[e],
                                  AmgKey("nMaxIterations"));
        text += FormatIntegerLine(amg.nMaxLevels[e], AmgKey("nMaxLevels"));
        text += FormatIntegerLine(amg.nMaxCoarseSize[e], AmgKey("nMaxCoarseSize"));
        text += FormatRealLine(amg.fStrongThreshold[e], AmgKey("fStrongThreshold"));
        text += FormatRealLine(amg.fMaxRowSum[e], AmgKey("fMaxRowSum"));
        // The type settings hold list positions and go through CodeAt, while the counts, sizes and
        // thresholds are written as stored. Passing a position on directly would give another
        // scheme: coarsening position 13 stands for code 22.
        text +=
            FormatIntegerLine(CodeAt(kCoarsenCodes, amg.nCoarsenType[e]), AmgKey("nCoarsenType"));
        text += FormatIntegerLine(CodeAt(kCycleCodes, amg.nCycleType[e]), AmgKey("nCycleType"));
        text += FormatIntegerLine(amg.nNumSweeps[e], AmgKey("nNumSweeps"));
        text += FormatIntegerLine(CodeAt(kRelaxCodes, amg.nRelaxType[e]), AmgKey("nRelaxType"));
        text += FormatIntegerLine(CodeAt(kRelaxCodes, amg.nCoarseRelaxType[e]),
                                  AmgKey("nCoarseRelaxType"));
        text += FormatIntegerLine(CodeAt(kInterpCodes, amg.nInterpType[e]), AmgKey("nInterpType"));
        text += FormatIntegerLine(amg.nAggNumLevels[e], AmgKey("nAggNumLevels"));
        text += FormatIntegerLine(CodeAt(kAggInterpCodes, amg.nAggInterpType[e]),
                                  AmgKey("nAggInterpType"));
        text += FormatIntegerLine(amg.nAggNumPaths[e], AmgKey("nAggNumPaths"));
    }
    return text;
}

// Either kind of slash ends the folder part: "run/a.txt" gives "run/amg.in", and a bare name gives
// "amg.in" in the current folder. The name is fixed, so two task files in one folder share it and
// the later writing replaces it.
std::string CTaskFileWriter::GetAmgFilePath(const std::string& taskPath)
{
    const size_t slash = taskPath.find_last_of("/\\");
    return (slash == std::string::npos ? std::string() : taskPath.substr(0, slash + 1)) + "amg.in";
}

// The task file goes first and "amg.in" is tried only after it succeeded. If the second fails, the
// new task file stays in place beside the old "amg.in".
bool CTaskFileWriter::WriteTaskFile(const std::string& taskPath, const CGlobalSettings& global,
                                    const CSolverSettings& solver, const TTaskFileContext& context,
                                    std::string& error)
{
    const auto writeWhole = [&error](const std::string& path, const std::string& text)
    {
        CSolverTextFile file(path);
        const bool written = file.Write(text);
        // Close is called even after a failed Write. It then commits nothing, so the old file
        // stays, and the error of the first failure is kept for the message.
        if (!file.Close() || !written)
        {
            error = file.GetError();
            return false;
        }
        return true;
    };
    // Clearing first means that `error` is empty after a success, whatever the caller passed in.
    error.clear();
    return writeWhole(taskPath, FormatTaskFile(global, solver, context)) &&
           writeWhole(GetAmgFilePath(taskPath), FormatAmgFile(solver));
}
