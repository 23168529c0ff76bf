// Tests of the solver control settings: defaults, the archive form of the newest and the
// older schemas against hand-built bytes, the values forced after loading, and the result
// file paths.
#include "document/CSolverSettings.h"

#include "ReportRecorder.h"
#include "SettingsTestSupport.h"

#include "tests/model/FakeDefaultDocSettings.h"

#include "platform/CArchiveException.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace settings_bytes;

namespace
{
// Plain ints one after the other, for fields of a fixed number. IntArray is the form with a count
// in front; using one for the other shifts every field behind it.
Bytes Ints(std::initializer_list<int> values)
{
    Bytes bytes;
    for (int value : values)
    {
        const Bytes one = Int(value);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

// An empty list still gives four bytes, the count 0.
Bytes IntArray(std::initializer_list<int> values)
{
    return Cat({Int(static_cast<int>(values.size())), Ints(values)});
}

// Eight different values, so that a reserved byte that is lost or out of place shows up after a
// round trip.
const std::uint8_t kReserved[8] = {1, 2, 3, 4, 5, 6, 7, 8};

/// A settings set whose stored members differ from their defaults.
CSolverSettings MakeDistinct()
{
    // Loading overwrites six members: nCheckMethod, bSecondOrder, bAutoHeatScale,
    // fHeatBlockIterMult, fHeatPrec and fIntIterPrec. They must hold here what loading would give
    // them, or the set would not compare equal to itself after being stored and read back.
    CSolverSettings s;
    s.nTemporalMode = 1;
    s.nMaxIterations = 321;
    s.fConvergPrec = 0.002;
    s.fTimeInterval = 60.5;
    s.depTimeStep.SetLoaded(false, 0.25, nullptr);
    s.nCheckMethod = 0;
    s.bSecondOrder = 0;
    s.bProject = 0;
    std::memcpy(s.reserved, kReserved, 8);
    s.fBMult = 1.5;
    s.fVScale = 2.5;
    s.fFanUrelax = 0.35;
    // A tenth of fConvergPrec, 0.1 x 0.002, which is the value loading computes. Changing
    // fConvergPrec means changing this and fHeatPrec as well.
    s.fIntIterPrec = 0.0002;
    s.bLocalTimeStepping = 0;
    s.fCourantNumber = 4.5;
    s.bAutoHeatScale = 1;
    s.nHeatOption = 7;
    s.fHeatBlockIterMult = 1.0;
    s.fHeatPrec = 0.002;
    s.fRefTempForHTC = 300.5;
    s.nCpuCores = 6;
    s.OutputTimes.Add(10.0);
    s.OutputTimes.Add(20.5);
    s.bSaveListing = 1;
    s.strListingFile = "run.lst";
    // Alternating flags make a shift by one place visible. The seven cell values and three face
    // values run on as 0, 1, 0, 1 and so on in the stored form.
    for (int k = 0; k < 7; ++k)
        s.ListCellVars[k] = k % 2;
    s.ListFaceVars[0] = 1;
    s.ListFaceVars[1] = 0;
    s.ListFaceVars[2] = 1;
    s.nOutputUnits = 1;
    s.nListingType = 0;
    s.ListPlanesX.Add(3);
    s.ListPlanesZ.Add(1);
    s.ListPlanesZ.Add(9);
    s.bSavePlot = 0;
    s.strPlotFile = "/q/out.plt";
    for (int k = 0; k < 8; ++k)
        s.PlotVars[k] = (k + 1) % 2;
    s.bSaveRestart = 0;
    s.strFieldFile = "f.fld";
    s.nSaveFrequency = 55;
    // With the automatic flags off, the 55 and the 4 files set here are kept; with them on, the
    // values would follow the temporal mode.
    s.bAutoSaveFrequency = 0;
    s.nFilesToKeep = 4;
    s.bAutoFilesToKeep = 0;
    s.bRestartRun = 1;
    s.strRestartFile = "old.fld";
    s.bDoublePrecision = 1;
    s.fHeatSrcUrelax = 0.8;
    s.nConvectionMode = 1;
    s.fGridZoneRatio = 6.5;
    // Most integer fields have a range of ten to themselves and k picks the equation within it, so
    // 72 can only be nNumSweeps of the last equation. A mixed-up field or equation is easy to
    // trace from the wrong number.
    for (int k = 0; k < 3; ++k)
    {
        TAmgParams& a = s.AmgParams;
        a.nUseAmg[k] = 1;
        a.nUseAsPreconditioner[k] = k;
        a.fTolerance[k] = 0.01 * (k + 1);
        a.nMaxIterations[k] = 20 + k;
        a.nMaxLevels[k] = 30 + k;
        a.nMaxCoarseSize[k] = 40 + k;
        a.fStrongThreshold[k] = 0.5 + k;
        a.fMaxRowSum[k] = 0.75 + k;
        a.nCoarsenType[k] = 50 + k;
        a.nCycleType[k] = 60 + k;
        a.nNumSweeps[k] = 70 + k;
        a.nRelaxType[k] = 80 + k;
        a.nCoarseRelaxType[k] = 90 + k;
        a.nInterpType[k] = 100 + k;
        a.nAggNumLevels[k] = 110 + k;
        a.nAggInterpType[k] = 120 + k;
        a.nAggNumPaths[k] = 130 + k;
    }
    s.bRefineImportedTriangles = 0;
    s.nADIIterations = 3;
    s.fADIPrecision = 0.05;
    s.bTimeSingleFile = 0;
    s.bResetTimeHistory = 1;
    s.nStopCriterion = 1;
    s.fStopPrecision = 0.004;
    s.fStopMaxTemperature = 350.5;
    s.bAdvOpenBC = 1;
    return s;
}

// The ints jump from 80 + k to 100 + k because the coarse relaxation type is not part of the
// record. The archive keeps it in a group of its own behind all the records.
Bytes AmgRecord(int k)
{
    return Cat({Int(1), Int(k), Dbl(0.01 * (k + 1)), Ints({20 + k, 30 + k, 40 + k}),
                   Dbl(0.5 + k), Dbl(0.75 + k),
                   Ints({50 + k, 60 + k, 70 + k, 80 + k, 100 + k, 110 + k, 120 + k, 130 + k})});
}

/// The newest form of MakeDistinct, field by field.
Bytes DistinctBody()
{
    // Group 1: temporal mode, iteration limit, precision, time interval and the time step as a
    // property. It takes 35 bytes, a length that the test of the huge count relies on.
    const Bytes run = Cat({Ints({1, 321}), Dbl(0.002), Dbl(60.5), PlainProp(false, 0.25)});
    // Check method, second order and project flag, then the reserved bytes and four factors; 52
    // bytes together.
    const Bytes iterations = Cat({Ints({0, 0, 0}), Bytes(kReserved, kReserved + 8), Dbl(1.5),
                                     Dbl(2.5), Dbl(0.35), Dbl(0.0002)});
    // 48 bytes, with the output times right behind them.
    const Bytes heat =
        Cat({Int(0), Dbl(4.5), Ints({1, 7}), Dbl(1.0), Dbl(0.002), Dbl(300.5), Int(6)});
    const Bytes times = Cat({Int(2), Dbl(10.0), Dbl(20.5)});
    // The ten list flags are written without a count. The three plane lists each have one, so the
    // empty Y list is still present as a 0.
    const Bytes listing = Cat({Int(1), Text("run.lst"), Ints({0, 1, 0, 1, 0, 1, 0, 1, 0, 1}),
                                  Ints({1, 0}), IntArray({3}), IntArray({}), IntArray({1, 9})});
    const Bytes plot = Cat({Int(0), Text("/q/out.plt"), Ints({1, 0, 1, 0, 1, 0, 1, 0})});
    // After the file name come the save frequency 55 and the restart flag 1. The flag for the
    // automatic save frequency is not here but in a later group.
    const Bytes restart = Cat({Int(0), Text("f.fld"), Ints({55, 1}), Text("old.fld")});
    // Double precision takes a single byte, while the other flags of this form take a whole int.
    const Bytes format = Cat({Byte(1), Dbl(0.8), Int(1), Dbl(6.5)});
    const Bytes amg = Cat({AmgRecord(0), AmgRecord(1), AmgRecord(2)});
    const Bytes momentum = Cat({Ints({0, 3}), Dbl(0.05), Int(0)});
    const Bytes coarseRelax = Ints({90, 91, 92});
    // Automatic save frequency, files to keep, automatic files to keep. In schema 20 this group is
    // absent, and the three values have to be worked out on loading.
    const Bytes autoFiles = Ints({0, 4, 0});
    const Bytes stop = Cat({Ints({1, 1}), Dbl(0.004), Dbl(350.5), Int(1)});
    // The order is the file format itself. A new field can only be added together with a new
    // schema number, or existing archives would be read out of step.
    return Cat({run, iterations, heat, times, listing, plot, restart, format, amg, momentum,
                   coarseRelax, autoFiles, stop});
}

/// The oldest form: steps and step instead of interval and step, the Courant number as an
/// int, six plot variables and the int after them, nothing from group 8 on.
Bytes Schema0Body(int temporalMode, int saveFrequency)
{
    // The interval is not stored; it is the number of steps times the step, 20 x 0.5 = 10.
    const Bytes run = Cat({Ints({temporalMode, 200}), Dbl(0.005), Int(20), Dbl(0.5)});
    // Check method 3, second order 1 and the precision 9.0 at the end are values that loading must
    // replace, so the test can tell them from what was merely read.
    const Bytes iterations =
        Cat({Ints({3, 1, 0}), Bytes(8, 0), Dbl(1.0), Dbl(0.0), Dbl(0.2), Dbl(9.0)});
    // The second int is the Courant number 2. The automatic heat scale of 0 and the heat precision
    // of 4.0 are replaced on loading, and neither a reference temperature nor a core count
    // follows.
    const Bytes heat = Cat({Ints({1, 2, 0, 1}), Dbl(3.0), Dbl(4.0)});
    const Bytes listing = Cat({Int(0), Text(".lst"), Ints({1, 1, 1, 1, 1, 1, 0, 1, 0, 0}),
                                  Ints({0, 1}), IntArray({2}), IntArray({}), IntArray({})});
    // The 99 belongs to no plot variable, but it has to be read past before the restart group.
    const Bytes plot = Cat({Int(1), Text(".plt"), Ints({1, 1, 1, 1, 1, 1}), Int(99)});
    const Bytes restart = Cat({Int(1), Text(".fld"), Ints({saveFrequency, 0}), Text(".fld")});
    return Cat({run, iterations, heat, listing, plot, restart});
}

Bytes WithTag(std::uint16_t schema, const Bytes& body)
{
    return Cat({NewClass("CSolverSettings", schema), body});
}

class CSolverSettingsTest : public ::testing::Test
{
protected:
    // Making a CSolverSettings asks the registered default settings for the temporal mode, so a
    // registration has to exist before each test body runs. The fake is declared first because the
    // registration refers to it; being destroyed last, it outlives the registration.
    CDocDefaultsFake m_factory;
    TScopedRegistration<const IDefaultDocSettings> m_registration{m_factory};
};
} // namespace

TEST_F(CSolverSettingsTest, NewSettingsHaveTheDefaults)
{
    const CSolverSettings s(nullptr);
    EXPECT_EQ(s.nTemporalMode, 0);
    EXPECT_EQ(s.nConvectionMode, 0);
    EXPECT_EQ(s.nStopCriterion, 0);
    EXPECT_EQ(s.fStopPrecision, 0.001);
    EXPECT_EQ(s.fStopMaxTemperature, 373.15);
    EXPECT_FALSE(s.depTimeStep.IsDependent());
    EXPECT_EQ(s.depTimeStep.GetIndependentValue(), 0.01);
    EXPECT_EQ(s.nMaxIterations, 500);
    EXPECT_EQ(s.fConvergPrec, 0.001);
    EXPECT_EQ(s.fTimeInterval, 1.0);
    EXPECT_EQ(s.bResetTimeHistory, 0);
    EXPECT_EQ(s.nCheckMethod, 0);
    EXPECT_EQ(s.bSecondOrder, 0);
    EXPECT_EQ(s.bProject, 1);
    EXPECT_EQ(s.fBMult, 1.0);
    EXPECT_EQ(s.fVScale, 0.0);
    EXPECT_EQ(s.fFanUrelax, 0.2);
    // A tenth of the convergence precision, the same rule that loading applies.
    EXPECT_DOUBLE_EQ(s.fIntIterPrec, 0.1 * s.fConvergPrec);
    EXPECT_EQ(s.fHeatSrcUrelax, 0.9);
    EXPECT_EQ(s.bLocalTimeStepping, 1);
    EXPECT_EQ(s.fCourantNumber, -1.0);
    EXPECT_EQ(s.bAutoHeatScale, 1);
    EXPECT_EQ(s.nHeatOption, 1);
    EXPECT_EQ(s.fHeatBlockIterMult, 1.0);
    EXPECT_EQ(s.fHeatPrec, 0.001);
    EXPECT_EQ(s.fRefTempForHTC, -1.0);
    EXPECT_EQ(s.nCpuCores, 0);
    EXPECT_EQ(s.OutputTimes.GetCount(), 0);
    EXPECT_EQ(s.bSaveListing, 0);
    EXPECT_EQ(s.strListingFile, ".lst");
    for (int value : s.ListCellVars)
        EXPECT_EQ(value, 1);
    for (int value : s.ListFaceVars)
        EXPECT_EQ(value, 0);
    EXPECT_EQ(s.nOutputUnits, 0);
    EXPECT_EQ(s.nListingType, 1);
    EXPECT_EQ(s.bSavePlot, 1);
    EXPECT_EQ(s.strPlotFile, ".plt");
    // Only variables 0, 1 and 4 are on.
    const int plotVars[8] = {1, 1, 0, 0, 1, 0, 0, 0};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(s.PlotVars[k], plotVars[k]) << k;
    EXPECT_EQ(s.bSaveRestart, 1);
    EXPECT_EQ(s.strFieldFile, ".fld");
    EXPECT_EQ(s.nSaveFrequency, 100);
    EXPECT_EQ(s.bAutoSaveFrequency, 1);
    EXPECT_EQ(s.nFilesToKeep, 1);
    EXPECT_EQ(s.bAutoFilesToKeep, 1);
    EXPECT_EQ(s.bRestartRun, 0);
    EXPECT_EQ(s.strRestartFile, ".fld");
    EXPECT_EQ(s.bDoublePrecision, 0);
    EXPECT_EQ(s.fGridZoneRatio, 8.0);
    EXPECT_EQ(s.bRefineImportedTriangles, 1);
    EXPECT_EQ(s.bTimeSingleFile, 1);
    EXPECT_EQ(s.nADIIterations, 1);
    // Ten times the convergence precision: 10 x 0.001 = 0.01. The oldest archive has a precision
    // of 0.005 and so gets 0.05.
    EXPECT_DOUBLE_EQ(s.fADIPrecision, 0.01);
    EXPECT_EQ(s.bAdvOpenBC, 0);
    for (std::uint8_t byte : s.reserved)
        EXPECT_EQ(byte, 0);

    // Pointers to the member arrays let one loop compare all integer fields for the three
    // equations. The middle equation has its own coarsening type, interpolation type and
    // aggressive level count, and below also its own row sum limit.
    const struct
    {
        const char* name;
        const int* values;
        int expected[3];
    } intFields[] = {{"use AMG", s.AmgParams.nUseAmg, {0, 0, 0}},
                     {"preconditioner", s.AmgParams.nUseAsPreconditioner, {0, 0, 0}},
                     {"max iterations", s.AmgParams.nMaxIterations, {10, 10, 10}},
                     {"max levels", s.AmgParams.nMaxLevels, {25, 25, 25}},
                     {"max coarse size", s.AmgParams.nMaxCoarseSize, {9, 9, 9}},
                     {"coarsen type", s.AmgParams.nCoarsenType, {6, 8, 6}},
                     {"cycle type", s.AmgParams.nCycleType, {0, 0, 0}},
                     {"num sweeps", s.AmgParams.nNumSweeps, {1, 1, 1}},
                     {"relax type", s.AmgParams.nRelaxType, {3, 3, 3}},
                     {"coarse relax type", s.AmgParams.nCoarseRelaxType, {10, 10, 10}},
                     {"interp type", s.AmgParams.nInterpType, {0, 10, 0}},
                     {"agg num levels", s.AmgParams.nAggNumLevels, {0, 1, 0}},
                     {"agg interp type", s.AmgParams.nAggInterpType, {3, 3, 3}},
                     {"agg num paths", s.AmgParams.nAggNumPaths, {1, 1, 1}}};
    for (const auto& field : intFields)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(field.values[k], field.expected[k]) << field.name << " " << k;
    // In the tolerance it is the first equation that differs, not the middle one.
    const double tolerance[3] = {0.0001, 0.001, 0.001};
    const double maxRowSum[3] = {0.9, 0.45, 0.9};
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(s.AmgParams.fTolerance[k], tolerance[k]) << k;
        EXPECT_EQ(s.AmgParams.fStrongThreshold[k], 0.25) << k;
        EXPECT_EQ(s.AmgParams.fMaxRowSum[k], maxRowSum[k]) << k;
    }
}

// Only the profile value 1 starts a transient project; 2 and -1 fall back to steady. The save
// frequency and the number of files follow the mode, 10 and 3 for transient, 100 and 1 for steady.
TEST_F(CSolverSettingsTest, TemporalModeComesFromTheProfile)
{
    const struct
    {
        int profile, mode, saveFrequency, filesToKeep;
    } cases[] = {{0, 0, 100, 1}, {1, 1, 10, 3}, {2, 0, 100, 1}, {-1, 0, 100, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.profile);
        CDocDefaultsFake profile;
        profile.m_temporalBehavior = c.profile;
        // While it lives, this registration takes the place of the fixture's. It must be made
        // before the settings, which read the profile in their constructor.
        const TScopedRegistration<const IDefaultDocSettings> registration(profile);
        const CSolverSettings s(nullptr);
        EXPECT_EQ(s.nTemporalMode, c.mode);
        EXPECT_EQ(s.nSaveFrequency, c.saveFrequency);
        EXPECT_EQ(s.nFilesToKeep, c.filesToKeep);
    }
}

TEST_F(CSolverSettingsTest, SwitchingToTransientUpdatesTheAutomaticFileSettings)
{
    CSolverSettings s(nullptr);
    s.nTemporalMode = 1;
    // Assigning nTemporalMode does not touch the file settings; they follow only when this method
    // is called.
    s.UpdateAutoFileValues();
    EXPECT_EQ(s.nSaveFrequency, 10);
    EXPECT_EQ(s.nFilesToKeep, 3);
    // Each automatic flag guards its own value. Going back to steady leaves the 42 alone, while
    // the number of files, still automatic, drops from 3 to 1.
    s.bAutoSaveFrequency = 0;
    s.nSaveFrequency = 42;
    s.nTemporalMode = 0;
    s.UpdateAutoFileValues();
    EXPECT_EQ(s.nSaveFrequency, 42);
    EXPECT_EQ(s.nFilesToKeep, 1);
}

TEST_F(CSolverSettingsTest, StoresTheNewestFormByteForByteAndReadsItBack)
{
    const CSolverSettings s = MakeDistinct();
    // 25 is the newest schema; the next higher one is refused on reading.
    const Bytes expected = WithTag(25, DistinctBody());
    EXPECT_EQ(StoreObject(&s), expected);
    EXPECT_TRUE(LoadObject<CSolverSettings>(expected)->IsEqual(s));
}

TEST_F(CSolverSettingsTest, ANewProjectKeepsItsValuesThroughSaveAndReopen)
{
    // The values every load forces are the values a new project starts with.
    for (int mode = 0; mode <= 1; ++mode)
    {
        SCOPED_TRACE(mode);
        CDocDefaultsFake profile;
        profile.m_temporalBehavior = mode;
        const TScopedRegistration<const IDefaultDocSettings> registration(profile);
        const CSolverSettings s(nullptr);
        EXPECT_DOUBLE_EQ(s.fIntIterPrec, 0.1 * s.fConvergPrec);
        const auto reopened = LoadObject<CSolverSettings>(StoreObject(&s));
        // Were a value forced on loading different from the one the constructor sets, a new
        // project would change merely by being saved and reopened.
        EXPECT_TRUE(reopened->IsEqual(s));
        // Storing the reopened settings must give the same bytes, so repeated saving does not
        // drift.
        EXPECT_EQ(StoreObject(reopened.get()), StoreObject(&s));
    }
}

// The six members get values other than the forced ones, are stored like that and must come back
// corrected. The last comparison shows that no other member was changed on the way.
TEST_F(CSolverSettingsTest, SixValuesAreForcedAfterLoading)
{
    CSolverSettings s = MakeDistinct();
    s.fHeatPrec = 0.5;
    s.nCheckMethod = 2;
    s.bSecondOrder = 1;
    s.bAutoHeatScale = 0;
    s.fHeatBlockIterMult = 3.0;
    s.fIntIterPrec = 0.7;
    const auto loaded = LoadObject<CSolverSettings>(StoreObject(&s));
    // Taken from the convergence precision 0.002, not from the stored 0.5. The iteration precision
    // is a tenth of the same number, 0.0002.
    EXPECT_EQ(loaded->fHeatPrec, 0.002);
    EXPECT_EQ(loaded->nCheckMethod, 0);
    EXPECT_EQ(loaded->bSecondOrder, 0);
    EXPECT_EQ(loaded->bAutoHeatScale, 1);
    EXPECT_EQ(loaded->fHeatBlockIterMult, 1.0);
    EXPECT_DOUBLE_EQ(loaded->fIntIterPrec, 0.0002);
    EXPECT_TRUE(loaded->IsEqual(MakeDistinct()));
}

// Fields that schema 0 does not have must end up with usable values. Most of these equal the
// defaults of new settings, but not all of them.
TEST_F(CSolverSettingsTest, ReadsTheOldestSchema)
{
    const auto s = LoadObject<CSolverSettings>(WithTag(0, Schema0Body(0, 100)));
    EXPECT_EQ(s->nTemporalMode, 0);
    EXPECT_EQ(s->nMaxIterations, 200);
    EXPECT_EQ(s->fConvergPrec, 0.005);
    EXPECT_EQ(s->depTimeStep.GetIndependentValue(), 0.5);
    EXPECT_FALSE(s->depTimeStep.IsDependent());
    // 20 stored steps of 0.5 each.
    EXPECT_EQ(s->fTimeInterval, 10.0);
    // The archive holds 0 here, and schema 0 nevertheless gives 1. Schema 12 keeps its stored 0.
    EXPECT_EQ(s->bProject, 1);
    EXPECT_EQ(s->fCourantNumber, 2.0);
    EXPECT_EQ(s->nHeatOption, 1);
    EXPECT_EQ(s->fRefTempForHTC, -1.0);
    EXPECT_EQ(s->nCpuCores, 0);
    EXPECT_EQ(s->OutputTimes.GetCount(), 0);
    EXPECT_EQ(s->ListCellVars[6], 0);
    EXPECT_EQ(s->ListFaceVars[0], 1);
    EXPECT_EQ(s->ListFaceVars[2], 0);
    EXPECT_EQ(s->nOutputUnits, 0);
    EXPECT_EQ(s->nListingType, 1);
    ASSERT_EQ(s->ListPlanesX.GetCount(), 1);
    EXPECT_EQ(s->ListPlanesX[0], 2);
    // Six flags come from the archive; the last two, which it does not have, are 0.
    const int plotVars[8] = {1, 1, 1, 1, 1, 1, 0, 0};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(s->PlotVars[k], plotVars[k]) << k;
    EXPECT_EQ(s->bDoublePrecision, 0);
    // New settings start with 0.9; an archive without the value gets 0.1 instead.
    EXPECT_EQ(s->fHeatSrcUrelax, 0.1);
    EXPECT_EQ(s->nConvectionMode, 0);
    EXPECT_EQ(s->fGridZoneRatio, 8.0);
    EXPECT_TRUE(s->AmgParams == CSolverSettings(nullptr).AmgParams);
    EXPECT_EQ(s->bRefineImportedTriangles, 1);
    EXPECT_EQ(s->nADIIterations, 1);
    // The same rule as a new project's, not a tenth of the precision.
    EXPECT_DOUBLE_EQ(s->fADIPrecision, 0.05);
    EXPECT_EQ(s->bTimeSingleFile, 1);
    EXPECT_EQ(s->bAutoSaveFrequency, 1);
    EXPECT_EQ(s->bAutoFilesToKeep, 1);
    // The stored 100 is the automatic value of a steady run, so the frequency is taken to be
    // automatic.
    EXPECT_EQ(s->nSaveFrequency, 100);
    EXPECT_EQ(s->nFilesToKeep, 1);
    EXPECT_EQ(s->bResetTimeHistory, 0);
    EXPECT_EQ(s->nStopCriterion, 0);
    EXPECT_EQ(s->fStopPrecision, 0.001);
    EXPECT_EQ(s->fStopMaxTemperature, 373.15);
    EXPECT_EQ(s->bAdvOpenBC, 0);
    EXPECT_EQ(s->nCheckMethod, 0);
    EXPECT_EQ(s->bSecondOrder, 0);
    // A tenth of 0.005, in place of the stored 9.0.
    EXPECT_DOUBLE_EQ(s->fIntIterPrec, 0.0005);
    EXPECT_EQ(s->fHeatPrec, 0.005);
}

// Old archives have no automatic flag, so it is inferred: on when the stored frequency equals the
// automatic one for the mode. That is why 100 is automatic in a steady run but not in a transient
// one, where 10 is. The number of files is not stored either and depends on the mode alone.
TEST_F(CSolverSettingsTest, OldFilesFollowTheAutomaticSaveFrequencyWhenTheyHadTheDefault)
{
    const struct
    {
        int mode, stored, automatic, frequency, keep;
    } cases[] = {{0, 100, 1, 100, 1}, {0, 50, 0, 50, 1}, {1, 10, 1, 10, 3}, {1, 100, 0, 100, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.stored);
        const auto s = LoadObject<CSolverSettings>(WithTag(0, Schema0Body(c.mode, c.stored)));
        EXPECT_EQ(s->bAutoSaveFrequency, c.automatic);
        EXPECT_EQ(s->nSaveFrequency, c.frequency);
        EXPECT_EQ(s->nFilesToKeep, c.keep);
    }
}

TEST_F(CSolverSettingsTest, SchemasInBetweenReadTheirGroups)
{
    // Schema 20: everything up to the coarse relaxation types, nothing of groups 12 and 13.
    const Bytes head =
        Cat({Ints({0, 321}), Dbl(0.002), Dbl(60.5), PlainProp(false, 0.25), Ints({0, 0, 1}),
                Bytes(8, 0), Dbl(1.5), Dbl(2.5), Dbl(0.35), Dbl(0.02)});
    // The last int is the count of the output times, here none.
    const Bytes heat =
        Cat({Int(0), Dbl(4.5), Ints({1, 7}), Dbl(1.0), Dbl(0.002), Dbl(300.5), Int(6), Int(0)});
    const Bytes files =
        Cat({Int(1), Text(".lst"), Ints({1, 1, 1, 1, 1, 1, 1, 0, 0, 0}), Ints({0, 1}),
                IntArray({}), IntArray({}), IntArray({}), Int(1), Text(".plt"),
                Ints({1, 1, 0, 0, 1, 0, 0, 0}), Int(1), Text(".fld"), Ints({50, 0}), Text(".fld")});
    // The ints 4, 5, 6 at the end are the coarse relaxation types. The archive stops there, so the
    // automatic file settings and the stop criterion have to be filled in without it.
    const Bytes schema20 =
        Cat({head, heat, files, Byte(0), Dbl(0.9), Int(0), Dbl(8.0), AmgRecord(0), AmgRecord(1),
                AmgRecord(2), Ints({1, 2}), Dbl(0.03), Int(1), Ints({4, 5, 6})});
    const auto s = LoadObject<CSolverSettings>(WithTag(20, schema20));
    // 50 is not the automatic 100 of a steady run, so the frequency counts as chosen and is kept.
    EXPECT_EQ(s->bAutoSaveFrequency, 0);
    EXPECT_EQ(s->nSaveFrequency, 50);
    EXPECT_EQ(s->nFilesToKeep, 1);
    EXPECT_EQ(s->AmgParams.nCoarseRelaxType[0], 4);
    EXPECT_EQ(s->AmgParams.nCoarseRelaxType[2], 6);
    // 80 + 2 from the record of the last equation. Next to the 6 above it shows that the two
    // relaxation types are read from different places.
    EXPECT_EQ(s->AmgParams.nRelaxType[2], 82);
    EXPECT_EQ(s->nADIIterations, 2);
    EXPECT_EQ(s->fADIPrecision, 0.03);
    EXPECT_EQ(s->bProject, 1);

    // Schema 12: a plain time step, the dropped byte after group 8, no multigrid records.
    const Bytes head12 =
        Cat({Ints({1, 321}), Dbl(0.002), Dbl(60.5), PlainProp(true, 0.25), Ints({0, 0, 0}),
                Bytes(8, 0), Dbl(1.5), Dbl(2.5), Dbl(0.35), Dbl(0.02)});
    // One output time of 5.0 stands behind the core count.
    const Bytes heat12 = Cat({Int(0), Dbl(4.5), Ints({1, 7}), Dbl(1.0), Dbl(0.002), Dbl(300.5),
                                 Int(6), Int(1), Dbl(5.0)});
    const Bytes files12 =
        Cat({Int(1), Text(".lst"), Ints({1, 1, 1, 1, 1, 1, 1, 0, 0, 0}), Ints({0, 1}),
                IntArray({}), IntArray({}), IntArray({}), Int(1), Text(".plt"),
                Ints({1, 1, 0, 0, 1, 0, 0, 0}), Int(1), Text(".fld"), Ints({10, 0}), Text(".fld")});
    // The closing 0xAB is the dropped byte and sets no member that is checked here.
    const Bytes schema12 =
        Cat({head12, heat12, files12, Byte(1), Dbl(0.9), Int(1), Dbl(7.0), Byte(0xAB)});
    const auto t = LoadObject<CSolverSettings>(WithTag(12, schema12));
    EXPECT_EQ(t->bProject, 0);
    EXPECT_EQ(t->depTimeStep.GetIndependentValue(), 0.25);
    EXPECT_EQ(t->fGridZoneRatio, 7.0);
    EXPECT_EQ(t->bDoublePrecision, 1);
    // Without records in the archive the multigrid parameters are those of new settings.
    EXPECT_TRUE(t->AmgParams == CSolverSettings(nullptr).AmgParams);
    // The run is transient and stores a frequency of 10, the automatic value of that mode; the
    // number of files becomes 3 for the same reason.
    EXPECT_EQ(t->bAutoSaveFrequency, 1);
    EXPECT_EQ(t->nFilesToKeep, 3);
}

TEST_F(CSolverSettingsTest, ANewerSchemaIsRefused)
{
    // The body is a valid newest one, so only the number 26 can be the cause of the refusal. The
    // project settings are more lenient and read a newer schema like their newest.
    EXPECT_EQ(ReadFailure<CSolverSettings>(WithTag(26, DistinctBody())),
              CArchiveException::badSchema);
    Bytes cut = DistinctBody();
    // One byte less cuts into the last int, the advanced open boundary flag.
    cut.resize(cut.size() - 1);
    EXPECT_EQ(ReadFailure<CSolverSettings>(WithTag(25, cut)), CArchiveException::endOfFile);
}

TEST_F(CSolverSettingsTest, AHugeStoredCountIsRefusedBeforeAnythingIsMade)
{
    Bytes body = DistinctBody();
    // The count of the output times follows groups 1 (35 bytes), 2 (52) and 3 (48).
    const std::size_t at = 35 + 52 + 48;
    // Confirms that the offset 135 points to the count: DistinctBody has two output times. If a
    // group in front changes its length, the test stops here instead of overwriting some other
    // field.
    ASSERT_EQ(body[at], 2);
    const Bytes huge = Int(0x7FFFFFFF);
    std::copy(huge.begin(), huge.end(), body.begin() + at);
    // The count asks for 2147483647 doubles, about 16 GiB, from a body of far less. It ends as
    // missing data, not as an attempt to hold that many.
    EXPECT_EQ(ReadFailure<CSolverSettings>(WithTag(25, body)), CArchiveException::endOfFile);
    // Written over the same four bytes. A negative count is no shortage of data, and it is
    // reported with a different cause.
    const Bytes negative = Int(-1);
    std::copy(negative.begin(), negative.end(), body.begin() + at);
    EXPECT_EQ(ReadFailure<CSolverSettings>(WithTag(25, body)),
              CArchiveException::genericException);
}

// The setters shorten a path as far as the document allows and the getters complete it again. A
// name that consists of an extension alone stands for the project's own name, so ".lst" gives
// "/p/model.lst".
TEST_F(CSolverSettingsTest, ResultFilePathsAreStoredShortAndCompleted)
{
    CFakeSettingsDocument document;
    CSolverSettings s(&document);
    CString path;
    s.GetListingFilePath(path);
    EXPECT_EQ(path, "/p/model.lst");
    s.GetFieldFilePath(path);
    EXPECT_EQ(path, "/p/model.fld");
    // Only the folder is the project's, so the folder alone is dropped.
    s.SetRestartFile("/p/other.fld");
    EXPECT_EQ(s.strRestartFile, "other.fld");
    s.GetRestartFilePath(path);
    EXPECT_EQ(path, "/p/other.fld");
    // A file in another folder keeps its full path.
    s.SetPlotFile("/elsewhere/x.plt");
    EXPECT_EQ(s.strPlotFile, "/elsewhere/x.plt");
    // Folder and base name are both the project's, which leaves just the extension. A different
    // extension is kept.
    s.SetListingFile("/p/model.txt");
    EXPECT_EQ(s.strListingFile, ".txt");
    s.SetFieldFile("/p/model.fld");
    EXPECT_EQ(s.strFieldFile, ".fld");

    // With no document there is nothing to complete the name with, and it is returned as stored.
    CSolverSettings orphan(nullptr);
    orphan.GetPlotFilePath(path);
    EXPECT_EQ(path, ".plt");
}

TEST_F(CSolverSettingsTest, PlotFileOfATransientRunWithOneFilePerTime)
{
    TempFolder folder;
    CFakeSettingsDocument document;
    // The folder has to end with a separator because file names are appended to it directly.
    document.m_folder = CString((folder.Path().string() + "/").c_str());
    CSolverSettings s(&document);
    CString path;
    s.GetPlotFilePath(path);
    const CString plain = document.m_folder + "model.plt";
    EXPECT_EQ(path, plain);

    s.nTemporalMode = 1;
    // A search for files with a time in their name needs both conditions, a transient run and one
    // file per time. As long as no such file exists the plain name is the answer.
    s.bTimeSingleFile = 0;
    s.GetPlotFilePath(path);
    EXPECT_EQ(path, plain) << "no file matches";

    // The file for 20 is made first, so the result cannot rest on the order of creation. The .lst
    // file has the wrong extension and other_5_sec the wrong base name; neither may be found.
    WriteTextFile(folder / "model_20_sec.plt", "");
    WriteTextFile(folder / "model_10_sec.plt", "");
    WriteTextFile(folder / "model_10_sec.lst", "");
    WriteTextFile(folder / "other_5_sec.plt", "");
    s.GetPlotFilePath(path);
    EXPECT_EQ(path, document.m_folder + "model_10_sec.plt");

    // Matching files are still in the folder, but with either condition gone the plain name must
    // come back. The two are switched off one at a time.
    s.bTimeSingleFile = 1;
    s.GetPlotFilePath(path);
    EXPECT_EQ(path, plain);
    s.bTimeSingleFile = 0;
    s.nTemporalMode = 0;
    s.GetPlotFilePath(path);
    EXPECT_EQ(path, plain);

    // A plot file outside the project's folder is found where it lies.
    TempFolder other;
    WriteTextFile(other / "run_1_sec.plt", "");
    s.nTemporalMode = 1;
    // Assigned directly, so the member holds the full path, and the search has to take place in
    // that path's folder.
    s.strPlotFile = CString((other / "run.plt").c_str());
    s.GetPlotFilePath(path);
    EXPECT_EQ(path, CString((other / "run_1_sec.plt").c_str()));
}

// A plane index is valid from 1 up to and including the limit of its direction. With a limit of 10
// the values 0, -1 and 11 go, and 1, 10, 5 stay in the order they had; a limit of 0 empties the
// list.
TEST_F(CSolverSettingsTest, DropInvalidListPlanes)
{
    CSolverSettings s(nullptr);
    for (int index : {0, 1, -1, 10, 11, 5})
        s.ListPlanesX.Add(index);
    for (int index : {1, 2, 3})
        s.ListPlanesY.Add(index);
    s.ListPlanesZ.Add(1);
    s.DropInvalidListPlanes(10, 2, 0);
    ASSERT_EQ(s.ListPlanesX.GetCount(), 3);
    EXPECT_EQ(s.ListPlanesX[0], 1);
    EXPECT_EQ(s.ListPlanesX[1], 10);
    EXPECT_EQ(s.ListPlanesX[2], 5);
    EXPECT_EQ(s.ListPlanesY.GetCount(), 2);
    EXPECT_EQ(s.ListPlanesZ.GetCount(), 0);
}

// Compares the key table with the lines of the task file in both directions: the sets must be
// equal, so a missing key fails just like an extra one. A new line in the task file needs an entry
// in the table and in the list here.
TEST_F(CSolverSettingsTest, InputFileKeysOfTheMembers)
{
    // Every line of the task file whose value comes from these settings, as the writer names
    // them: each must belong to a member, and no member may name a line the writer lacks.
    const std::set<std::string> taskLines = {"SIunits",         "ReadFields",
                                             "WriteFields",     "PrintFields",
                                             "PreGraphics",     "MIter",
                                             "ConvectionMode",  "Auto_HT_Scale",
                                             "MIterHeatBlk",    "Time_mult",
                                             "SaveFrqn",        "FilesKeep",
                                             "CheckMethod",     "ConvergPrec",
                                             "IntIterPrec",     "Prec_heat",
                                             "NIterADI",        "PrecADI",
                                             "Steady",          "ResetTimeHist",
                                             "StopCriterion",   "StopAtMaxTemperature",
                                             "StopAtPrecision", "TimeInterval",
                                             "TStep.numPoints", "TStep.Time",
                                             "TStep.TimeStep",  "CurNum_0",
                                             "CurNum_1",        "TauLocal",
                                             "Second",          "AdvOpenBC",
                                             "Project",         "A_dpdt",
                                             "B_mult",          "V_scale",
                                             "T_ref_for_HTC",   "Damper HSRC",
                                             "PlotVars",        "ListVars",
                                             "NumListSpecs",    "TimeSingleFile",
                                             "NumOutTimes"};
    std::set<std::string> keys;
    std::set<std::string> members;
    std::map<std::string, std::vector<std::string>> byMember;
    for (const TSolverInputKey& entry : CSolverSettings::GetTaskFileKeys())
    {
        SCOPED_TRACE(entry.member);
        // The insertion reports false for a name already in the set, which catches a member with
        // two entries.
        EXPECT_TRUE(members.insert(entry.member).second) << "listed twice";
        ASSERT_NE(entry.keys[0], nullptr);
        for (const char* key : entry.keys)
        {
            // The keys fill their array from the front, and the first null ends them.
            if (!key)
                break;
            keys.insert(key);
            // The keys are kept in table order here, so the checks below also cover their sequence
            // within a member, which the set cannot.
            byMember[entry.member].push_back(key);
        }
    }
    EXPECT_EQ(keys, taskLines);
    // The members written under more than one key.
    EXPECT_EQ(byMember["depTimeStep"],
              (std::vector<std::string>{"TStep.numPoints", "TStep.Time", "TStep.TimeStep"}));
    EXPECT_EQ(byMember["fCourantNumber"], (std::vector<std::string>{"CurNum_0", "CurNum_1"}));
    EXPECT_EQ(byMember["fHeatBlockIterMult"],
              (std::vector<std::string>{"MIterHeatBlk", "Time_mult"}));
    // Members the task file does not carry.
    for (const char* member : {"nHeatOption", "strListingFile", "strPlotFile", "strFieldFile",
                               "strRestartFile", "bAutoSaveFrequency", "bAutoFilesToKeep",
                               "bDoublePrecision", "fGridZoneRatio", "bRefineImportedTriangles"})
        EXPECT_EQ(members.count(member), 0u) << member;

    // "amg.in": one key per multigrid field, in the order of each equation's block.
    const std::vector<std::string> amgLines = {"Use AMG",           "Use As Preconditioner",
                                               "Tolerance",         "Max Iters",
                                               "Max Levels",        "Max Coarse Size",
                                               "Strong Threshold",  "Max Row Sum",
                                               "Coarsen Type",      "Cycle Type",
                                               "Num Sweeps",        "Relax Type",
                                               "Coarse Relax Type", "Interp Type",
                                               "Agg Num Levels",    "Agg Interp Type",
                                               "Agg Num Paths"};
    std::vector<std::string> amgKeys;
    for (const TSolverInputKey& entry : CSolverSettings::GetAmgFileKeys())
    {
        // In this file a member has exactly one key, so the second place must be empty.
        EXPECT_EQ(entry.keys[1], nullptr) << entry.member;
        amgKeys.push_back(entry.keys[0]);
    }
    // Vectors are compared, not sets: the order of the lines counts here.
    EXPECT_EQ(amgKeys, amgLines);
    // The coarse relaxation type has its line inside the block, though its archive group is
    // apart from the records.
    EXPECT_STREQ(CSolverSettings::GetAmgFileKeys()[12].member, "nCoarseRelaxType");
}

// The argument is the first equation to reset, and the ones after it are reset too. Equation 0
// must keep its distinct values, 1 for the use flag and 90 for the coarse relaxation type.
TEST_F(CSolverSettingsTest, SetAmgDefaultsFromAnEquationOn)
{
    CSolverSettings s = MakeDistinct();
    s.SetAmgDefaults(1);
    const CSolverSettings fresh(nullptr);
    EXPECT_EQ(s.AmgParams.nUseAmg[0], 1);
    EXPECT_EQ(s.AmgParams.nCoarseRelaxType[0], 90);
    for (int k = 1; k < 3; ++k)
    {
        EXPECT_EQ(s.AmgParams.nUseAmg[k], 0);
        // The limit differs between the equations, 0.45 for 1 and 0.9 for 2, so each is compared
        // with its own default.
        EXPECT_EQ(s.AmgParams.fMaxRowSum[k], fresh.AmgParams.fMaxRowSum[k]);
        EXPECT_EQ(s.AmgParams.nCoarseRelaxType[k], 10);
    }
}

// The owner is not part of the bytes, which are the same as in the other tests. It reaches the
// settings through the document handed to the archive.
TEST_F(CSolverSettingsTest, TheOwnerComesFromTheArchivesDocument)
{
    CFakeSettingsDocument document;
    const auto loaded =
        LoadObject<CSolverSettings>(WithTag(25, DistinctBody()), document.AsArchiveDocument());
    EXPECT_EQ(loaded->GetDocument(), &document);
}

namespace
{
// Runs one kind of report into a recorder and returns the recorded calls as text lines. The
// indices used in the tests below are positions in this list, so an added property shifts all that
// follow it.
std::vector<std::string> Report(const CSolverSettings& s, int kind,
                                const ISettingsDocument* document)
{
    CReportRecorder recorder;
    s.WriteReport(&recorder, document, kind);
    return recorder.m_lines;
}
} // namespace

TEST_F(CSolverSettingsTest, ReportOfTheRunParameters)
{
    CFakeSettingsDocument document;
    CSolverSettings s(&document);
    EXPECT_EQ(Report(s, 0, &document),
              (std::vector<std::string>{"Section 37", "Property 173", "Enum 0", "Property 191",
                                        "Int 500", "Property 192", "Double 0.001", "Property 204",
                                        "Bool 1", "Property 203", "Bool 1", "Property 199",
                                        "Double 0.2", "Property 220", "Double 0.9", "Property 208",
                                        "Enum 0", "EndSection"}));
    // With the default of -1 property 204 is true and property 203 follows. A Courant number of 2
    // makes 204 false and puts property 205 in that place.
    s.fCourantNumber = 2.0;
    const std::vector<std::string> courant = Report(s, 0, &document);
    EXPECT_EQ(courant[8], "Bool 0");
    EXPECT_EQ(courant[9], "Property 205");

    // A transient run has its own section, with interval, time step and a table of the output
    // times, and leaves out the properties of the steady one.
    s.nTemporalMode = 1;
    s.OutputTimes.Add(5.0);
    EXPECT_EQ(Report(s, 0, &document),
              (std::vector<std::string>{"Section 38", "Property 173", "Enum 1", "Property 193",
                                        "Double 1", "Property 194", "Double 0.01", "Table 448",
                                        "Double 5", "Row", "EndTable", "EndSection"}));
    // An unknown kind writes nothing, not even an empty section.
    EXPECT_TRUE(Report(s, -1, nullptr).empty());
}

TEST_F(CSolverSettingsTest, ReportOfSolverSelectionAndFiles)
{
    CFakeSettingsDocument document;
    // The backslashes test how paths are written: in the expected lines below each one appears
    // doubled.
    document.m_folder = "C:\\p\\";
    CSolverSettings s(&document);
    s.nCpuCores = 4;
    EXPECT_EQ(Report(s, 1, &document),
              (std::vector<std::string>{"Section 39", "Property 348", "Enum 0", "Property 349",
                                        "Enum 0", "Property 219", "Enum 0", "Property 350", "Int 4",
                                        "EndSection", "Section 68", "Property 351", "Int 1",
                                        "Property 352", "Double 0.01", "EndSection"}));
    s.nCpuCores = 0;
    // A core count of 0 is written as the word All instead of a number.
    EXPECT_EQ(Report(s, 1, &document)[8], "Text All");

    EXPECT_EQ(Report(s, 2, &document),
              (std::vector<std::string>{"Section 69", "Property 355", "Bool 0", "EndSection"}));
    // Without a listing the report has just the flag. Once it is switched on, sections for its
    // contents follow.
    s.bSaveListing = 1;
    s.ListPlanesY.Add(4);
    const std::vector<std::string> listing = Report(s, 2, &document);
    EXPECT_EQ(listing[3], "Section 70");
    EXPECT_EQ(listing[4], "Property 356");
    EXPECT_EQ(listing[16], "Property 362");
    EXPECT_EQ(listing[18], "EndSection");
    EXPECT_EQ(listing[19], "Section 71");
    // One table for each direction, and a direction without planes still gets its table with no
    // rows. Counting from the end keeps the check independent of how many lines the flags before
    // it take.
    EXPECT_EQ(std::vector<std::string>(listing.end() - 9, listing.end()),
              (std::vector<std::string>{"Table 449", "EndTable", "Table 450", "Int 4", "Row",
                                        "EndTable", "Table 451", "EndTable", "EndSection"}));

    EXPECT_EQ(Report(s, 4, &document),
              (std::vector<std::string>{"Section 43", "Property 215", "Bool 1", "Property 216",
                                        "Text C:\\\\p\\\\model.fld", "Property 217", "Int 100",
                                        "Property 368", "Int 1", "EndSection"}));

    const std::vector<std::string> plot = Report(s, 3, &document);
    EXPECT_EQ(std::vector<std::string>(plot.begin(), plot.begin() + 5),
              (std::vector<std::string>{"Section 72", "Property 369", "Bool 1", "Property 370",
                                        "Text C:\\\\p\\\\model.plt"}));
    // The variables begin at position 6 and take two lines each, property and value. The sixth
    // property is therefore at 6 + 2 x 5 = 16.
    EXPECT_EQ(plot[5], "Section 73");
    // h (365) comes before q (372) in the report.
    EXPECT_EQ(plot[16], "Property 365");
    EXPECT_EQ(plot[17], "Bool 0");
    EXPECT_EQ(plot[18], "Property 372");
    EXPECT_EQ(std::vector<std::string>(plot.end() - 5, plot.end()),
              (std::vector<std::string>{"Property 373", "Bool 1", "Property 374", "Bool 1",
                                        "EndSection"}));
}
