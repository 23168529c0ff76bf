// CSolverSettings: the control settings of the outside solver for one project: steady or
// transient run, iteration limits and precisions, relaxation, time stepping, the result files
// (restart fields, plot, listing) with their names and contents, the restart of a run, number
// format and threads, and the algebraic-multigrid parameters of three equations. Stored in the
// project file; the task-file writer turns it into the solver's input. Units are SI (s, K).
#pragma once

#include "model/props/CDependentPropImpl.h"

#include "foundation/Array.h"

#include "platform/CObject.h"
#include "platform/CString.h"

#include <cstdint>
#include <span>

class IReportWriter;
class ISettingsDocument;

/// Linear-solver parameters of the pressure (0), temperature (1) and third (2) equation; each
/// field holds one element per equation. The coded fields are indices the task writer maps.
struct TAmgParams
{
    static constexpr int kEquations = 3;

    int nUseAmg[kEquations];
    int nUseAsPreconditioner[kEquations];
    double fTolerance[kEquations];
    int nMaxIterations[kEquations];
    int nMaxLevels[kEquations];
    int nMaxCoarseSize[kEquations];
    double fStrongThreshold[kEquations];
    double fMaxRowSum[kEquations];
    int nCoarsenType[kEquations];
    int nCycleType[kEquations];
    int nNumSweeps[kEquations];
    int nRelaxType[kEquations];
    int nCoarseRelaxType[kEquations];
    int nInterpType[kEquations];
    int nAggNumLevels[kEquations];
    int nAggInterpType[kEquations];
    int nAggNumPaths[kEquations];

    bool operator==(const TAmgParams& other) const = default;
};

/// A member as the solver's input files name it: the member and the keys (up to three, the
/// rest null) of the lines that carry its value.
struct TSolverInputKey
{
    const char* member;
    const char* keys[3];
};

class CSolverSettings : public CObject
{
    DECLARE_SERIAL(CSolverSettings)

public:
    static constexpr unsigned int kSchema = 25;

    /// The settings of a new project; the temporal mode from the user's defaults.
    explicit CSolverSettings(ISettingsDocument* document);
    /// The same defaults without an owner (archive loading fills in the rest).
    CSolverSettings() : CSolverSettings(nullptr) {}
    CSolverSettings(const CSolverSettings&) = default;
    CSolverSettings& operator=(const CSolverSettings&) = default;
    ~CSolverSettings() override = default;

    ISettingsDocument* GetDocument() const { return m_pDocument; }
    void SetDocument(ISettingsDocument* document) { m_pDocument = document; }

    /// Every member's default; the temporal mode from the user's defaults when that is 0 or 1.
    void SetDefaults();
    /// Resets the multigrid parameters of equations `first` to 2.
    void SetAmgDefaults(int first);
    /// Brings the save frequency and the files to keep in line with the temporal mode where
    /// they follow it.
    void UpdateAutoFileValues();
    /// The save frequency and the files to keep that follow temporal mode `mode`.
    static int GetAutoSaveFrequency(int mode);
    static int GetAutoFilesToKeep(int mode);
    /// The rules every loaded project gets, whatever form it was stored in: the automatic
    /// file settings follow the temporal mode, and the values the program no longer lets the
    /// user set get their fixed values.
    void ApplyLoadRules();

    /// Archive form: thirteen groups (see the .cpp); every schema up to the current is read, a
    /// newer one is refused with badSchema.
    void Serialize(CArchive& ar) override;

    bool IsTransient() const { return nTemporalMode == 1; }

    // Result files: stored in short form (an extension, a name or a whole path) and completed
    // against the project's path. Without an owner the stored form is given as it is.
    void GetListingFilePath(CString& path) const;
    /// For a transient run with one plot file per output time, the first existing file that
    /// matches the path with "_*_sec" before its last four characters, when there is one.
    void GetPlotFilePath(CString& path) const;
    void GetFieldFilePath(CString& path) const;
    void GetRestartFilePath(CString& path) const;
    void SetListingFile(const char* path);
    void SetPlotFile(const char* path);
    void SetFieldFile(const char* path);
    void SetRestartFile(const char* path);

    /// Drops from the listed planes every index that is not within 1..count of its axis.
    void DropInvalidListPlanes(int nx, int ny, int nz);

    /// Writes the report sections: kind -1 all; 0 run parameters; 1 solver selection; 2
    /// listing file; 3 plot file; 4 restart file. Nothing without a writer or a document.
    void WriteReport(IReportWriter* writer, const ISettingsDocument* document, int kind) const;

    bool IsEqual(const CSolverSettings& other) const;

    /// The task-file keys of the members the task file carries, in member order; members
    /// without a line (file names, automatic flags, carried values) are not listed. The task
    /// writer decides each line's value and place.
    static std::span<const TSolverInputKey> GetTaskFileKeys();
    /// The "amg.in" key of each multigrid field, in the order of the fields and of the lines
    /// of each equation's block.
    static std::span<const TSolverInputKey> GetAmgFileKeys();

    int nTemporalMode;
    int nConvectionMode;
    int nStopCriterion;
    double fStopPrecision;
    double fStopMaxTemperature;
    CDependentPropImpl depTimeStep;
    int nMaxIterations;
    double fConvergPrec;
    double fTimeInterval;
    int bResetTimeHistory;
    int nCheckMethod;
    int bSecondOrder;
    int bProject;
    /// Carried through the archive as stored; nothing reads it.
    std::uint8_t reserved[8];
    double fBMult;
    double fVScale;
    double fFanUrelax;
    double fIntIterPrec;
    double fHeatSrcUrelax;
    int bLocalTimeStepping;
    /// -1: automatic.
    double fCourantNumber;
    int bAutoHeatScale;
    /// Carried through the archive.
    int nHeatOption;
    double fHeatBlockIterMult;
    double fHeatPrec;
    /// -1: automatic.
    double fRefTempForHTC;
    /// 0: all.
    int nCpuCores;
    Array<double> OutputTimes;
    int bSaveListing;
    CString strListingFile;
    /// P, T, Vt, k, Vx, Vy, Vz.
    int ListCellVars[7];
    /// T, h, y+.
    int ListFaceVars[3];
    int nOutputUnits;
    int nListingType;
    Array<int> ListPlanesX;
    Array<int> ListPlanesY;
    Array<int> ListPlanesZ;
    int bSavePlot;
    CString strPlotFile;
    /// P, T, Vt, k, V, q, h, y+.
    int PlotVars[8];
    int bSaveRestart;
    CString strFieldFile;
    int nSaveFrequency;
    int bAutoSaveFrequency;
    int nFilesToKeep;
    int bAutoFilesToKeep;
    int bRestartRun;
    CString strRestartFile;
    std::uint8_t bDoublePrecision;
    double fGridZoneRatio;
    TAmgParams AmgParams;
    int bRefineImportedTriangles;
    int bTimeSingleFile;
    int nADIIterations;
    double fADIPrecision;
    int bAdvOpenBC;

private:
    void Load(CArchive& ar);
    void Store(CArchive& ar) const;
    CString CompletePath(const CString& name) const;
    CString ShortPath(const char* path) const;

    ISettingsDocument* m_pDocument;
};
