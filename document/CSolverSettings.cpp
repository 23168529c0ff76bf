// The solver control settings: defaults, the archive form of every schema, and the result
// file paths.
#include "document/CSolverSettings.h"

#include "document/ISettingsDocument.h"

#include "model/IDefaultDocSettings.h"
#include "model/IReportWriter.h"

#include "foundation/ArchiveSchema.h"
#include "foundation/ArchiveValues.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// Keeps the solver control settings from their defaults through archive, file paths and report.
// Store writes one fixed sequence in the current schema, and Load walks the same sequence,
// branching on the schema wherever older archives lack a field or hold it in another form. Load
// ends with ApplyLoadRules, which recomputes values that depend on others, so the order of steps
// there matters. File names are kept in the short form the document gives and completed through it
// when a path is asked for. The helpers before the class methods hold the rules shared by
// defaults, loading and reporting.
IMPLEMENT_SERIAL(CSolverSettings, CObject, VERSIONABLE_SCHEMA | CSolverSettings::kSchema)

namespace
{
// In the order of PlotVars: P, T, Vt, k, V, q, h, y+. Pressure, temperature and velocity start
// switched on.
constexpr int kPlotVarDefaults[8] = {1, 1, 0, 0, 1, 0, 0, 0};

// The plane lists share one count line and the cell and face variables one flag line.
constexpr TSolverInputKey kTaskFileKeys[] = {
    {"nTemporalMode", {"Steady"}},
    {"nConvectionMode", {"ConvectionMode"}},
    {"nStopCriterion", {"StopCriterion"}},
    {"fStopPrecision", {"StopAtPrecision"}},
    {"fStopMaxTemperature", {"StopAtMaxTemperature"}},
    {"depTimeStep", {"TStep.numPoints", "TStep.Time", "TStep.TimeStep"}},
    {"nMaxIterations", {"MIter"}},
    {"fConvergPrec", {"ConvergPrec"}},
    {"fTimeInterval", {"TimeInterval"}},
    {"bResetTimeHistory", {"ResetTimeHist"}},
    {"nCheckMethod", {"CheckMethod"}},
    {"bSecondOrder", {"Second"}},
    {"bProject", {"Project"}},
    {"fBMult", {"B_mult"}},
    {"fVScale", {"V_scale"}},
    {"fFanUrelax", {"A_dpdt"}},
    {"fIntIterPrec", {"IntIterPrec"}},
    {"fHeatSrcUrelax", {"Damper HSRC"}},
    {"bLocalTimeStepping", {"TauLocal"}},
    {"fCourantNumber", {"CurNum_0", "CurNum_1"}},
    {"bAutoHeatScale", {"Auto_HT_Scale"}},
    {"fHeatBlockIterMult", {"MIterHeatBlk", "Time_mult"}},
    {"fHeatPrec", {"Prec_heat"}},
    {"fRefTempForHTC", {"T_ref_for_HTC"}},
    {"OutputTimes", {"NumOutTimes"}},
    {"bSaveListing", {"PrintFields"}},
    {"ListCellVars", {"ListVars"}},
    {"ListFaceVars", {"ListVars"}},
    {"nOutputUnits", {"SIunits"}},
    {"ListPlanesX", {"NumListSpecs"}},
    {"ListPlanesY", {"NumListSpecs"}},
    {"ListPlanesZ", {"NumListSpecs"}},
    {"bSavePlot", {"PreGraphics"}},
    {"PlotVars", {"PlotVars"}},
    {"bSaveRestart", {"WriteFields"}},
    {"nSaveFrequency", {"SaveFrqn"}},
    {"nFilesToKeep", {"FilesKeep"}},
    {"bRestartRun", {"ReadFields"}},
    {"bTimeSingleFile", {"TimeSingleFile"}},
    {"nADIIterations", {"NIterADI"}},
    {"fADIPrecision", {"PrecADI"}},
    {"bAdvOpenBC", {"AdvOpenBC"}},
};

// Each entry pairs the name of a TAmgParams field with its text key. The names are plain strings,
// so the compiler does not notice when a field is renamed. The coarse relaxation type stands
// beside the relaxation type here, although the archive stores it apart.
constexpr TSolverInputKey kAmgFileKeys[] = {
    {"nUseAmg", {"Use AMG"}},
    {"nUseAsPreconditioner", {"Use As Preconditioner"}},
    {"fTolerance", {"Tolerance"}},
    {"nMaxIterations", {"Max Iters"}},
    {"nMaxLevels", {"Max Levels"}},
    {"nMaxCoarseSize", {"Max Coarse Size"}},
    {"fStrongThreshold", {"Strong Threshold"}},
    {"fMaxRowSum", {"Max Row Sum"}},
    {"nCoarsenType", {"Coarsen Type"}},
    {"nCycleType", {"Cycle Type"}},
    {"nNumSweeps", {"Num Sweeps"}},
    {"nRelaxType", {"Relax Type"}},
    {"nCoarseRelaxType", {"Coarse Relax Type"}},
    {"nInterpType", {"Interp Type"}},
    {"nAggNumLevels", {"Agg Num Levels"}},
    {"nAggInterpType", {"Agg Interp Type"}},
    {"nAggNumPaths", {"Agg Num Paths"}},
};

// Mode 1, the transient one, saves every 10 and the other mode every 100. Load compares the
// frequency of archives before schema 21 with this value to decide whether it was automatic, so
// changing a number also changes how those archives are understood.
int DefaultSaveFrequency(int temporalMode)
{
    return temporalMode == 1 ? 10 : 100;
}

int DefaultFilesToKeep(int temporalMode)
{
    return temporalMode == 1 ? 3 : 1;
}

// The count goes first and always as 32 bits, whatever type GetCount returns, because ReadArray
// expects exactly that.
template <class T> void WriteArray(CArchive& ar, const Array<T>& items)
{
    ar << static_cast<std::int32_t>(items.GetCount());
    for (const T& item : items)
        ar << item;
}

/// A 32-bit count, checked against the data left before anything is made for it, then the
/// items.
template <class T> void ReadArray(CArchive& ar, Array<T>& items)
{
    std::int32_t count = 0;
    ar >> count;
    CheckStoredCount(ar, count, sizeof(T));
    // Filled aside and moved over at the end, so a read that throws midway leaves the caller's
    // list untouched.
    Array<T> read;
    read.Reserve(count);
    for (std::int32_t i = 0; i < count; ++i)
    {
        T item{};
        ar >> item;
        read.Add(item);
    }
    items = std::move(read);
}

// The counts must be compared first: std::equal gets no end for the second range and would read
// past a shorter `b`.
template <class T> bool SameArray(const Array<T>& a, const Array<T>& b)
{
    return a.GetCount() == b.GetCount() && std::equal(a.begin(), a.end(), b.begin());
}

template <class T, std::size_t N> bool SameItems(const T (&a)[N], const T (&b)[N])
{
    return std::equal(a, a + N, b);
}

// Plane numbers start at 1 and may equal `count`. With a count of 5, the list 0, 3, 5, 6 becomes
// 3, 5; a count of 0 empties it. Order and duplicates are kept.
void RemoveOutside(Array<int>& planes, int count)
{
    Array<int> kept;
    for (int index : planes)
    {
        if (index > 0 && index <= count)
            kept.Add(index);
    }
    planes = std::move(kept);
}

/// The first file, in name order, that lies in the folder of `pattern` and whose name is the
/// pattern's name with its one "*" standing for any text; empty when there is none.
std::string FindFirstMatch(const std::string& pattern)
{
    std::size_t slash = pattern.find_last_of("/\\");
    // The folder keeps its trailing separator, so it can be joined to a file name directly. A
    // pattern without a folder is searched in the current directory, and its match is returned
    // without a folder as well.
    const std::string folder =
        slash == std::string::npos ? std::string(".") : pattern.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    const std::size_t star = name.find('*');
    if (star == std::string::npos)
        return {};
    const std::string head = name.substr(0, star);
    const std::string tail = name.substr(star + 1);
    std::vector<std::string> matches;
    // With an error code the directory calls report failure instead of throwing. A folder that is
    // missing or cannot be opened simply gives no match.
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
    {
        const std::string candidate = it->path().filename().string();
        // The length test stops head and tail from sharing characters and keeps the subtraction
        // below from wrapping. For "run_*_sec.plt" the name "run_sec.plt" begins with "run_" and
        // ends with "_sec.plt", but its 11 characters are fewer than 4 + 8, so it is refused.
        if (candidate.size() >= head.size() + tail.size() &&
            candidate.compare(0, head.size(), head) == 0 &&
            candidate.compare(candidate.size() - tail.size(), tail.size(), tail) == 0 &&
            it->is_regular_file(error))
        {
            matches.push_back(candidate);
        }
    }
    if (matches.empty())
        return {};
    // Directory order is unspecified, so sorting makes the result repeatable. The order is that of
    // text, not of numbers: "run_10_sec.plt" comes before "run_2_sec.plt".
    std::sort(matches.begin(), matches.end());
    return slash == std::string::npos ? matches.front() : folder + matches.front();
}
/// The path as the report shows it: every backslash doubled.
CString DoubledBackslashes(const CString& path)
{
    std::string text;
    for (char c : path.str())
    {
        text += c;
        if (c == '\\')
            text += c;
    }
    return CString(text.c_str());
}

void WriteBoolRow(IReportWriter& w, int id, int value)
{
    w.BeginProperty(id);
    w.WriteBool(value != 0);
}

// An empty list still gives a table, only without rows.
void WritePlanesTable(IReportWriter& w, int id, const Array<int>& planes)
{
    w.BeginTable(id);
    for (int index : planes)
    {
        w.WriteInt(index);
        w.NextRow();
    }
    w.EndTable();
}
} // namespace

// SetDefaults does not touch the document pointer, so the pointer set here survives it.
CSolverSettings::CSolverSettings(ISettingsDocument* document) : m_pDocument(document)
{
    SetDefaults();
}

void CSolverSettings::SetDefaults()
{
    const int profileMode = TRegistry<const IDefaultDocSettings>::Get().GetTemporalBehavior();
    // A value other than 0 or 1 from the default settings falls back to 0. This must be settled
    // before the save frequency and the number of files to keep are derived from it below.
    nTemporalMode = profileMode == 0 || profileMode == 1 ? profileMode : 0;
    nConvectionMode = 0;
    nStopCriterion = 0;
    fStopPrecision = 0.001;
    fStopMaxTemperature = 373.15;
    depTimeStep.SetLoaded(false, 0.01, nullptr);
    nMaxIterations = 500;
    fConvergPrec = 0.001;
    fTimeInterval = 1.0;
    bResetTimeHistory = 0;
    nCheckMethod = 0;
    bSecondOrder = 0;
    bProject = 1;
    std::memset(reserved, 0, sizeof(reserved));
    fBMult = 1.0;
    fVScale = 0.0;
    fFanUrelax = 0.2;
    // The rule every load applies: a new project saved and opened again keeps its task file.
    fIntIterPrec = 0.1 * fConvergPrec;
    fHeatSrcUrelax = 0.9;
    bLocalTimeStepping = 1;
    // -1.0 is a marker, not a number to compute with: the report shows it as a switched-on flag
    // and leaves out the Courant number itself.
    fCourantNumber = -1.0;
    bAutoHeatScale = 1;
    nHeatOption = 1;
    fHeatBlockIterMult = 1.0;
    // The same rule as in ApplyLoadRules, so saving and loading a new project does not change the
    // value.
    fHeatPrec = fConvergPrec;
    fRefTempForHTC = -1.0;
    // Zero stands for all cores; the report prints it as "All".
    nCpuCores = 0;
    OutputTimes.RemoveAll();
    bSaveListing = 0;
    // The default names are bare extensions. They become full paths only when CompletePath passes
    // them to the document.
    strListingFile = ".lst";
    std::fill(std::begin(ListCellVars), std::end(ListCellVars), 1);
    std::fill(std::begin(ListFaceVars), std::end(ListFaceVars), 0);
    nOutputUnits = 0;
    nListingType = 1;
    ListPlanesX.RemoveAll();
    ListPlanesY.RemoveAll();
    ListPlanesZ.RemoveAll();
    bSavePlot = 1;
    strPlotFile = ".plt";
    std::copy(std::begin(kPlotVarDefaults), std::end(kPlotVarDefaults), PlotVars);
    bSaveRestart = 1;
    strFieldFile = ".fld";
    bAutoSaveFrequency = 1;
    bAutoFilesToKeep = 1;
    nSaveFrequency = DefaultSaveFrequency(nTemporalMode);
    nFilesToKeep = DefaultFilesToKeep(nTemporalMode);
    bRestartRun = 0;
    strRestartFile = ".fld";
    bDoublePrecision = 0;
    fGridZoneRatio = 8.0;
    SetAmgDefaults(0);
    bRefineImportedTriangles = 1;
    bTimeSingleFile = 1;
    nADIIterations = 1;
    // Ten times the convergence precision, here 10 * 0.001 = 0.01. Load repeats the rule for
    // archives before schema 18, so the two places must agree.
    fADIPrecision = 10.0 * fConvergPrec;
    bAdvOpenBC = 0;
}

// Fills the equations from `first` upward and leaves the lower ones alone, which lets Load keep
// the records it has read and complete the rest. A call with 2 changes only the third equation,
// and one with 3 or more changes nothing. The local tables have three entries each, so they must
// grow together with kEquations.
void CSolverSettings::SetAmgDefaults(int first)
{
    static constexpr double kTolerance[3] = {0.0001, 0.001, 0.001};
    static constexpr double kMaxRowSum[3] = {0.9, 0.45, 0.9};
    static constexpr int kCoarsenType[3] = {6, 8, 6};
    static constexpr int kInterpType[3] = {0, 10, 0};
    static constexpr int kAggNumLevels[3] = {0, 1, 0};
    TAmgParams& a = AmgParams;
    // A negative `first` is raised to 0, because it would otherwise index before the arrays.
    for (int k = std::max(first, 0); k < TAmgParams::kEquations; ++k)
    {
        a.nUseAmg[k] = 0;
        a.nUseAsPreconditioner[k] = 0;
        a.fTolerance[k] = kTolerance[k];
        a.nMaxIterations[k] = 10;
        a.nMaxLevels[k] = 25;
        a.nMaxCoarseSize[k] = 9;
        a.fStrongThreshold[k] = 0.25;
        a.fMaxRowSum[k] = kMaxRowSum[k];
        a.nCoarsenType[k] = kCoarsenType[k];
        a.nCycleType[k] = 0;
        a.nNumSweeps[k] = 1;
        a.nRelaxType[k] = 3;
        a.nCoarseRelaxType[k] = 10;
        a.nInterpType[k] = kInterpType[k];
        a.nAggNumLevels[k] = kAggNumLevels[k];
        a.nAggInterpType[k] = 3;
        a.nAggNumPaths[k] = 1;
    }
}

// Answers for the mode passed in, not for nTemporalMode, and changes nothing.
int CSolverSettings::GetAutoSaveFrequency(int mode)
{
    return DefaultSaveFrequency(mode);
}

int CSolverSettings::GetAutoFilesToKeep(int mode)
{
    return DefaultFilesToKeep(mode);
}

// Has to run after nTemporalMode changes, because the derived values do not follow by themselves.
// Going to mode 1 with both flags set gives a frequency of 10 and 3 files. Each flag works alone:
// with its flag off, a value chosen by hand stays.
void CSolverSettings::UpdateAutoFileValues()
{
    if (bAutoSaveFrequency)
        nSaveFrequency = DefaultSaveFrequency(nTemporalMode);
    if (bAutoFilesToKeep)
        nFilesToKeep = DefaultFilesToKeep(nTemporalMode);
}

void CSolverSettings::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        Store(ar);
        return;
    }
    // Read into a copy, so that a damaged archive leaves these settings as they were.
    CSolverSettings loaded(*this);
    loaded.Load(ar);
    *this = loaded;
}

// The sequence written here is the file format. Load has to read the same fields in the same order
// and with the same widths, so a new field also needs a higher kSchema and a branch in Load that
// supplies a value for archives without it.
void CSolverSettings::Store(CArchive& ar) const
{
    ar << nTemporalMode << nMaxIterations << fConvergPrec << fTimeInterval;
    WriteDependentProp(ar, depTimeStep);

    ar << nCheckMethod << bSecondOrder << bProject;
    // Raw bytes without a count; Load asks for exactly the same size, so the array's length is
    // part of the format.
    ar.Write(reserved, sizeof(reserved));
    ar << fBMult << fVScale << fFanUrelax << fIntIterPrec;

    ar << bLocalTimeStepping << fCourantNumber << bAutoHeatScale << nHeatOption
       << fHeatBlockIterMult << fHeatPrec << fRefTempForHTC << nCpuCores;

    WriteArray(ar, OutputTimes);

    ar << bSaveListing;
    ar.WriteCString(strListingFile);
    // The flag arrays are written without a count, unlike the plane lists, so their lengths cannot
    // change without a new schema.
    for (int value : ListCellVars)
        ar << value;
    for (int value : ListFaceVars)
        ar << value;
    ar << nOutputUnits << nListingType;
    WriteArray(ar, ListPlanesX);
    WriteArray(ar, ListPlanesY);
    WriteArray(ar, ListPlanesZ);

    ar << bSavePlot;
    ar.WriteCString(strPlotFile);
    for (int value : PlotVars)
        ar << value;

    ar << bSaveRestart;
    ar.WriteCString(strFieldFile);
    ar << nSaveFrequency << bRestartRun;
    ar.WriteCString(strRestartFile);

    ar << bDoublePrecision << fHeatSrcUrelax << nConvectionMode << fGridZoneRatio;

    const TAmgParams& a = AmgParams;
    // One whole record per equation, not one array after another, so that Load can take two
    // records from some schemas and three from later ones. nCoarseRelaxType is missing on purpose
    // and follows further down.
    for (int k = 0; k < TAmgParams::kEquations; ++k)
    {
        ar << a.nUseAmg[k] << a.nUseAsPreconditioner[k] << a.fTolerance[k] << a.nMaxIterations[k]
           << a.nMaxLevels[k] << a.nMaxCoarseSize[k] << a.fStrongThreshold[k] << a.fMaxRowSum[k]
           << a.nCoarsenType[k] << a.nCycleType[k] << a.nNumSweeps[k] << a.nRelaxType[k]
           << a.nInterpType[k] << a.nAggNumLevels[k] << a.nAggInterpType[k] << a.nAggNumPaths[k];
    }

    ar << bRefineImportedTriangles << nADIIterations << fADIPrecision << bTimeSingleFile;

    // Stands after the fields of schema 19 because it is present only from schema 20. Inside the
    // equation records it would shift everything behind it in archives of earlier schemas.
    for (int value : a.nCoarseRelaxType)
        ar << value;

    // Only the flag of the save frequency is here; the frequency itself was written with the
    // restart file fields.
    ar << bAutoSaveFrequency << nFilesToKeep << bAutoFilesToKeep;

    ar << bResetTimeHistory << nStopCriterion << fStopPrecision << fStopMaxTemperature
       << bAdvOpenBC;
}

void CSolverSettings::Load(CArchive& ar)
{
    m_pDocument = GetArchiveSettingsDocument(ar);
    // The all-ones of a direct call passes the check and is read as the current schema.
    const unsigned int schema = std::min(CheckArchiveSchema(ar, kSchema), kSchema);

    // 1: run and time stepping.
    ar >> nTemporalMode >> nMaxIterations >> fConvergPrec;
    // From schema 2 the interval is stored and the time step follows it. Schemas 0 and 1 hold a
    // step count and a plain step instead.
    if (schema >= 2)
    {
        ar >> fTimeInterval;
        if (schema >= 12)
            ReadDependentProp(ar, depTimeStep);
        else
            ReadPlainDependentProp(ar, depTimeStep);
    }
    else
    {
        // The first forms stored the number of steps instead of the interval.
        const int steps = ReadValue<std::int32_t>(ar);
        // Read in a statement of its own after the count, since the operands of a single product
        // may be evaluated in either order and the archive has the count first.
        const double step = ReadValue<double>(ar);
        depTimeStep.SetLoaded(false, step, nullptr);
        // 200 steps of 0.05 give an interval of 10.
        fTimeInterval = step * steps;
    }

    // 2: iteration control.
    ar >> nCheckMethod >> bSecondOrder >> bProject;
    // Read reports a short block through its return value, so the end of the file must be turned
    // into an exception here. Serialize depends on that exception to keep its old settings.
    if (ar.Read(reserved, sizeof(reserved)) != sizeof(reserved))
        ar.ThrowException(CArchiveException::endOfFile);
    ar >> fBMult >> fVScale >> fFanUrelax >> fIntIterPrec;

    // 3: relaxation and heat.
    ar >> bLocalTimeStepping;
    // Schema 0 holds a 32-bit integer here, so reading a double would take bytes of the next
    // field. A stored -1 converts to -1.0 and keeps its meaning as the marker.
    if (schema == 0)
        fCourantNumber = ReadValue<std::int32_t>(ar);
    else
        ar >> fCourantNumber;
    // Several of these are overwritten by ApplyLoadRules, but they must still be read to keep the
    // archive at the right position.
    ar >> bAutoHeatScale >> nHeatOption >> fHeatBlockIterMult >> fHeatPrec;
    fRefTempForHTC = schema >= 4 ? ReadValue<double>(ar) : -1.0;
    nCpuCores = schema >= 5 ? ReadValue<std::int32_t>(ar) : 0;

    // 4: output times.
    if (schema >= 4)
        ReadArray(ar, OutputTimes);
    else
        OutputTimes.RemoveAll();

    // 5: listing file.
    ar >> bSaveListing;
    ar.ReadCString(strListingFile);
    for (int& value : ListCellVars)
        ar >> value;
    for (int& value : ListFaceVars)
        ar >> value;
    ar >> nOutputUnits >> nListingType;
    ReadArray(ar, ListPlanesX);
    ReadArray(ar, ListPlanesY);
    ReadArray(ar, ListPlanesZ);

    // 6: plot file.
    ar >> bSavePlot;
    ar.ReadCString(strPlotFile);
    // Schemas 0 and 1 hold six flags. The last two, h and y+, are then switched off without
    // reading anything.
    const int plotVars = schema <= 1 ? 6 : 8;
    for (int k = 0; k < 8; ++k)
        PlotVars[k] = k < plotVars ? ReadValue<std::int32_t>(ar) : 0;
    // Schemas up to 2 have one more integer here. It is read only to step over it.
    if (schema <= 2)
        ReadValue<std::int32_t>(ar);

    // 7: restart file.
    ar >> bSaveRestart;
    ar.ReadCString(strFieldFile);
    ar >> nSaveFrequency >> bRestartRun;
    ar.ReadCString(strRestartFile);

    // 8: number format and grid.
    bDoublePrecision = 0;
    if (schema >= 6)
        ar >> bDoublePrecision;
    // An archive without the field gets 0.1, not the 0.9 of a new project. The two values differ,
    // so SetDefaults cannot stand in for this line.
    fHeatSrcUrelax = schema >= 7 ? ReadValue<double>(ar) : 0.1;
    nConvectionMode = schema >= 8 ? ReadValue<std::int32_t>(ar) : 0;
    fGridZoneRatio = schema >= 9 ? ReadValue<double>(ar) : 8.0;
    // Overrides the value read in group 2. It consumes no data, so the archive position is not
    // affected.
    if (schema < 11)
        bProject = 1;
    // Just these two schemas carry an extra byte. Reading it for schema 10 or 13 would shift every
    // later field by one.
    if (schema == 11 || schema == 12)
    {
        std::uint8_t dropped = 0;
        ar >> dropped;
    }

    // 9: multigrid parameters.
    const int amgRead = schema >= 17 ? 3 : schema >= 14 ? 2 : 0;
    TAmgParams& a = AmgParams;
    for (int k = 0; k < amgRead; ++k)
    {
        ar >> a.nUseAmg[k] >> a.nUseAsPreconditioner[k] >> a.fTolerance[k] >> a.nMaxIterations[k] >>
            a.nMaxLevels[k] >> a.nMaxCoarseSize[k] >> a.fStrongThreshold[k] >> a.fMaxRowSum[k] >>
            a.nCoarsenType[k] >> a.nCycleType[k] >> a.nNumSweeps[k] >> a.nRelaxType[k] >>
            a.nInterpType[k] >> a.nAggNumLevels[k] >> a.nAggInterpType[k] >> a.nAggNumPaths[k];
    }
    if (amgRead < 3)
        SetAmgDefaults(amgRead);

    // 10: imported triangles and momentum iterations.
    bRefineImportedTriangles = schema >= 16 ? ReadValue<std::int32_t>(ar) : 1;
    if (schema >= 18)
    {
        ar >> nADIIterations >> fADIPrecision;
    }
    else
    {
        // The same rule as for a new project.
        nADIIterations = 1;
        // Uses the precision read in group 1: a stored 0.001 gives 0.01.
        fADIPrecision = 10.0 * fConvergPrec;
    }
    bTimeSingleFile = schema >= 19 ? ReadValue<std::int32_t>(ar) : 1;

    // 11: coarse relaxation, kept apart from the records of group 9.
    for (int k = 0; k < TAmgParams::kEquations; ++k)
        a.nCoarseRelaxType[k] = schema >= 20 ? ReadValue<std::int32_t>(ar) : 10;

    // 12: automatic file settings.
    if (schema >= 21)
    {
        ar >> bAutoSaveFrequency >> nFilesToKeep >> bAutoFilesToKeep;
    }
    else
    {
        // nFilesToKeep is not read on this path; with the flag set, ApplyLoadRules fills it from
        // the temporal mode.
        bAutoFilesToKeep = 1;
        // Without a stored flag, a frequency equal to the default of its mode counts as automatic.
        // In mode 1 a stored 10 becomes automatic, while a 25 is taken as the user's choice and
        // kept.
        bAutoSaveFrequency = nSaveFrequency == DefaultSaveFrequency(nTemporalMode) ? 1 : 0;
    }

    // 13: time history, stop criterion, open boundaries.
    bResetTimeHistory = schema >= 23 ? ReadValue<std::int32_t>(ar) : 0;
    if (schema >= 24)
    {
        ar >> nStopCriterion >> fStopPrecision >> fStopMaxTemperature;
    }
    else
    {
        nStopCriterion = 0;
        fStopPrecision = 0.001;
        fStopMaxTemperature = 373.15;
    }
    bAdvOpenBC = schema >= 25 ? ReadValue<std::int32_t>(ar) : 0;
    // Must come last, because it needs the temporal mode, the convergence precision and both
    // automatic flags in their final state.
    ApplyLoadRules();
}

// Replaces loaded values by fixed or derived ones, whatever the archive held. A convergence
// precision of 0.01 leads to a heat precision of 0.01 and an inner precision of 0.001. SetDefaults
// gives the same results, and the two must stay in step.
void CSolverSettings::ApplyLoadRules()
{
    UpdateAutoFileValues();
    // Values the program no longer lets the user set.
    fHeatPrec = fConvergPrec;
    nCheckMethod = 0;
    bSecondOrder = 0;
    bAutoHeatScale = 1;
    fHeatBlockIterMult = 1.0;
    // A tenth, as a new project starts: reopened, it keeps its bytes, and the solver gets
    // the tenth it would get from any coarser value.
    fIntIterPrec = 0.1 * fConvergPrec;
}

// Without a document the name comes back as stored, so a default such as ".lst" stays a bare
// extension.
CString CSolverSettings::CompletePath(const CString& name) const
{
    return m_pDocument ? m_pDocument->CompleteProjectPath(name) : name;
}

// The way back from CompletePath, used by the path setters. A null path becomes an empty name, and
// without a document the path is kept whole.
CString CSolverSettings::ShortPath(const char* path) const
{
    const CString full(path ? path : "");
    return m_pDocument ? m_pDocument->GetProjectPathTail(full) : full;
}

void CSolverSettings::GetListingFilePath(CString& path) const
{
    path = CompletePath(strListingFile);
}

void CSolverSettings::GetFieldFilePath(CString& path) const
{
    path = CompletePath(strFieldFile);
}

void CSolverSettings::GetRestartFilePath(CString& path) const
{
    path = CompletePath(strRestartFile);
}

void CSolverSettings::GetPlotFilePath(CString& path) const
{
    path = CompletePath(strPlotFile);
    // Only a transient run with one file per output time needs the search below; otherwise the
    // completed path is the answer. The length test protects the subtraction of 4 from wrapping.
    if (nTemporalMode != 1 || bTimeSingleFile != 0 || path.GetLength() < 4)
        return;
    // One file per output time: "name_<time>_sec.ext".
    const std::string full = path.str();
    // The last four characters are taken as the dot and extension, so "out/run.plt" becomes
    // "out/run_*_sec.plt".
    const std::string pattern =
        full.substr(0, full.size() - 4) + "_*_sec" + full.substr(full.size() - 4);
    const std::size_t star = pattern.find('*');
    const std::size_t lastSeparator = pattern.find_last_of("/\\");
    // A separator behind the star means that the last four characters were not an extension.
    // "a/b/cd" would give "a/_*_secb/cd", with the star in a folder name, which FindFirstMatch
    // does not search. The completed path is then returned unchanged.
    if (lastSeparator != std::string::npos && lastSeparator > star)
        return;
    const std::string match = FindFirstMatch(pattern);
    // The match lies in the folder the plot path names, which need not be the project's.
    if (!match.empty())
        path = CString(match.c_str());
}

void CSolverSettings::SetListingFile(const char* path)
{
    strListingFile = ShortPath(path);
}

void CSolverSettings::SetPlotFile(const char* path)
{
    strPlotFile = ShortPath(path);
}

void CSolverSettings::SetFieldFile(const char* path)
{
    strFieldFile = ShortPath(path);
}

void CSolverSettings::SetRestartFile(const char* path)
{
    strRestartFile = ShortPath(path);
}

// Each count is the highest plane number still valid in its direction, so lowering a count drops
// the planes beyond it.
void CSolverSettings::DropInvalidListPlanes(int nx, int ny, int nz)
{
    RemoveOutside(ListPlanesX, nx);
    RemoveOutside(ListPlanesY, ny);
    RemoveOutside(ListPlanesZ, nz);
}

// Floating-point values are compared exactly, without a tolerance, and lists in their order. The
// document pointer is left out, so equal settings of two documents compare equal. A new field must
// be added here by hand, or a change to it goes unnoticed.
bool CSolverSettings::IsEqual(const CSolverSettings& o) const
{
    return nTemporalMode == o.nTemporalMode && nConvectionMode == o.nConvectionMode &&
           nStopCriterion == o.nStopCriterion && fStopPrecision == o.fStopPrecision &&
           fStopMaxTemperature == o.fStopMaxTemperature && depTimeStep.IsEqual(o.depTimeStep) &&
           nMaxIterations == o.nMaxIterations && fConvergPrec == o.fConvergPrec &&
           fTimeInterval == o.fTimeInterval && bResetTimeHistory == o.bResetTimeHistory &&
           nCheckMethod == o.nCheckMethod && bSecondOrder == o.bSecondOrder &&
           bProject == o.bProject && SameItems(reserved, o.reserved) && fBMult == o.fBMult &&
           fVScale == o.fVScale && fFanUrelax == o.fFanUrelax && fIntIterPrec == o.fIntIterPrec &&
           fHeatSrcUrelax == o.fHeatSrcUrelax && bLocalTimeStepping == o.bLocalTimeStepping &&
           fCourantNumber == o.fCourantNumber && bAutoHeatScale == o.bAutoHeatScale &&
           nHeatOption == o.nHeatOption && fHeatBlockIterMult == o.fHeatBlockIterMult &&
           fHeatPrec == o.fHeatPrec && fRefTempForHTC == o.fRefTempForHTC &&
           nCpuCores == o.nCpuCores && SameArray(OutputTimes, o.OutputTimes) &&
           bSaveListing == o.bSaveListing && strListingFile == o.strListingFile &&
           SameItems(ListCellVars, o.ListCellVars) && SameItems(ListFaceVars, o.ListFaceVars) &&
           nOutputUnits == o.nOutputUnits && nListingType == o.nListingType &&
           SameArray(ListPlanesX, o.ListPlanesX) && SameArray(ListPlanesY, o.ListPlanesY) &&
           SameArray(ListPlanesZ, o.ListPlanesZ) && bSavePlot == o.bSavePlot &&
           strPlotFile == o.strPlotFile && SameItems(PlotVars, o.PlotVars) &&
           bSaveRestart == o.bSaveRestart && strFieldFile == o.strFieldFile &&
           nSaveFrequency == o.nSaveFrequency && bAutoSaveFrequency == o.bAutoSaveFrequency &&
           nFilesToKeep == o.nFilesToKeep && bAutoFilesToKeep == o.bAutoFilesToKeep &&
           bRestartRun == o.bRestartRun && strRestartFile == o.strRestartFile &&
           bDoublePrecision == o.bDoublePrecision && fGridZoneRatio == o.fGridZoneRatio &&
           AmgParams == o.AmgParams && bRefineImportedTriangles == o.bRefineImportedTriangles &&
           bTimeSingleFile == o.bTimeSingleFile && nADIIterations == o.nADIIterations &&
           fADIPrecision == o.fADIPrecision && bAdvOpenBC == o.bAdvOpenBC;
}

// The span refers to a constant table with static lifetime, so callers may hold on to it.
std::span<const TSolverInputKey> CSolverSettings::GetTaskFileKeys()
{
    return kTaskFileKeys;
}

std::span<const TSolverInputKey> CSolverSettings::GetAmgFileKeys()
{
    return kAmgFileKeys;
}

// A kind of -1 writes every group; otherwise 0 is the run control, 1 the solver, 2 the listing, 3
// the plot file and 4 the restart file. In a full report the restart group precedes the plot
// group. A null writer or document gives no output.
void CSolverSettings::WriteReport(IReportWriter* writer, const ISettingsDocument* document,
                                  int kind) const
{
    if (!writer || !document)
        return;
    IReportWriter& w = *writer;
    const bool all = kind == -1;
    if (all || kind == 0)
    {
        // Steady and transient runs fill different sections, so the iteration limit and relaxation
        // values appear only for steady ones and the time step and output times only for transient
        // ones.
        if (!IsTransient())
        {
            w.BeginSection(37);
            w.BeginProperty(173);
            w.WriteEnum(nTemporalMode, nullptr);
            w.BeginProperty(191);
            w.WriteInt(nMaxIterations);
            w.BeginProperty(192);
            w.WriteDouble(fConvergPrec);
            // The flag row is always written; the number follows only when it is not the -1.0
            // marker.
            WriteBoolRow(w, 204, fCourantNumber == -1.0);
            if (fCourantNumber != -1.0)
            {
                w.BeginProperty(205);
                w.WriteDouble(fCourantNumber);
            }
            WriteBoolRow(w, 203, bLocalTimeStepping);
            w.BeginProperty(199);
            w.WriteDouble(fFanUrelax);
            w.BeginProperty(220);
            w.WriteDouble(fHeatSrcUrelax);
            w.BeginProperty(208);
            w.WriteEnum(nConvectionMode, nullptr);
            w.EndSection();
        }
        else
        {
            w.BeginSection(38);
            w.BeginProperty(173);
            w.WriteEnum(nTemporalMode, nullptr);
            w.BeginProperty(193);
            w.WriteDouble(fTimeInterval);
            depTimeStep.WriteReport(w, 194, 443, false, 0.0);
            w.BeginTable(448);
            for (double time : OutputTimes)
            {
                w.WriteDouble(time);
                w.NextRow();
            }
            w.EndTable();
            w.EndSection();
        }
    }
    if (all || kind == 1)
    {
        w.BeginSection(39);
        w.BeginProperty(348);
        w.WriteEnum(AmgParams.nUseAmg[0], nullptr);
        w.BeginProperty(349);
        w.WriteEnum(AmgParams.nUseAmg[1], nullptr);
        w.BeginProperty(219);
        w.WriteEnum(bDoublePrecision, nullptr);
        w.BeginProperty(350);
        if (nCpuCores == 0)
            w.WriteString("All");
        else
            w.WriteInt(nCpuCores);
        w.EndSection();
        w.BeginSection(68);
        w.BeginProperty(351);
        w.WriteInt(nADIIterations);
        w.BeginProperty(352);
        w.WriteDouble(fADIPrecision);
        w.EndSection();
    }
    if (all || kind == 2)
    {
        w.BeginSection(69);
        WriteBoolRow(w, 355, bSaveListing);
        // With the listing off, only the flag row is written and its details are left out.
        if (bSaveListing)
        {
            w.BeginSection(70);
            // The ids 356 to 362 run in the order of ListCellVars, so neither side can be
            // reordered alone.
            for (int k = 0; k < 7; ++k)
                WriteBoolRow(w, 356 + k, ListCellVars[k]);
            w.EndSection();
            w.BeginSection(71);
            // The face variables are T, h and y+, whose ids are not consecutive and therefore
            // cannot be computed in a loop. The plot rows below use the same ids.
            WriteBoolRow(w, 357, ListFaceVars[0]);
            WriteBoolRow(w, 365, ListFaceVars[1]);
            WriteBoolRow(w, 364, ListFaceVars[2]);
            w.EndSection();
            w.BeginProperty(366);
            w.WriteEnum(nOutputUnits, nullptr);
            w.BeginProperty(367);
            w.WriteEnum(nListingType, nullptr);
            WritePlanesTable(w, 449, ListPlanesX);
            WritePlanesTable(w, 450, ListPlanesY);
            WritePlanesTable(w, 451, ListPlanesZ);
        }
        w.EndSection();
    }
    if (all || kind == 4)
    {
        w.BeginSection(43);
        WriteBoolRow(w, 215, bSaveRestart);
        if (bSaveRestart)
        {
            CString path;
            GetFieldFilePath(path);
            w.BeginProperty(216);
            w.WriteString(DoubledBackslashes(path));
            w.BeginProperty(217);
            w.WriteInt(nSaveFrequency);
            w.BeginProperty(368);
            w.WriteInt(nFilesToKeep);
        }
        w.EndSection();
    }
    if (all || kind == 3)
    {
        w.BeginSection(72);
        WriteBoolRow(w, 369, bSavePlot);
        if (bSavePlot)
        {
            CString path;
            // For a transient run with separate files this looks at the disk, so the path shown
            // depends on which result files exist at that moment.
            GetPlotFilePath(path);
            w.BeginProperty(370);
            w.WriteString(DoubledBackslashes(path));
            // P, T, Vt, k, V, then h before q, then y+.
            w.BeginSection(73);
            static constexpr int kRows[8][2] = {{356, 0}, {357, 1}, {358, 2}, {359, 3},
                                                {371, 4}, {365, 6}, {372, 5}, {364, 7}};
            // Each row holds a text id and an index into PlotVars. The index is explicit because
            // the display order differs from the stored one: {365, 6} prints h before {372, 5}
            // prints q.
            for (const auto& row : kRows)
                WriteBoolRow(w, row[0], PlotVars[row[1]]);
            w.EndSection();
            WriteBoolRow(w, 373, bRefineImportedTriangles);
            WriteBoolRow(w, 374, bTimeSingleFile);
        }
        w.EndSection();
    }
}
