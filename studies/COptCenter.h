// COptCenter: a project's optimiser study: its rows (case definitions, objective functions,
// constraints) and settings, the case map with the cases' results, and the data that the
// case runs and the pattern search share. The document owns it and stores it in the project;
// this class holds the data, its stored form, the editing the dialogs do, the model's state
// around a case and the hand-over with the pattern-search thread.
#pragma once

#include "studies/CConstraintInstance.h"
#include "studies/CObjFuncInstance.h"
#include "studies/COptCaseInstance.h"
#include "studies/COptCenterCase.h"
#include "studies/CGridSettingsUpdater.h"
#include "studies/PatternSearchThread.h"

#include "foundation/IUpdateListener.h"

#include "platform/CObject.h"
#include "platform/CString.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CArchive;
class CNodeObj;
class CSorvikDoc;

/// What the optimiser sheet hears of the study while it is open.
class IOptCenterDialog
{
public:
    /// The row of case `caseIndex` now has `status`; with `wholeTable` the whole case table
    /// must be drawn again.
    virtual void OnCaseChanged(int status, int caseIndex, bool wholeTable) = 0;

protected:
    IOptCenterDialog() = default;
    IOptCenterDialog(const IOptCenterDialog&) = default;
    IOptCenterDialog& operator=(const IOptCenterDialog&) = default;
    ~IOptCenterDialog() = default;
};

class COptCenter : public CObject, public IUpdateListener
{
    DECLARE_SERIAL(COptCenter)

public:
    static constexpr unsigned int kSchema = 6;
    /// Study types.
    enum : int
    {
        kParametricStudy = 0,
        kOptimizationStudy = 1,
    };

    /// A model value taken before a case is applied.
    struct SavedValue
    {
        CNodeObj* object = nullptr;
        int property = -1;
        double value = 0.0;
    };
    /// One finished case of an optimisation study (16 bytes in the run's records).
    struct ResultRecord
    {
        std::int32_t caseIndex = 0;
        /// 1 when the case's penalty is exactly 0.
        std::int32_t penaltyFree = 0;
        double total = 0.0;
    };

    /// Belongs to the active document, when there is one.
    COptCenter();
    ~COptCenter() override;
    COptCenter(const COptCenter&) = delete;
    COptCenter& operator=(const COptCenter&) = delete;

    /// Always writes schema 6; reads schemas 0 to 6, giving missing fields their defaults.
    void Serialize(CArchive& ar) override;
    /// A node being deleted (hint bit 35) takes the rows that use it with it.
    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override;

    // ---- Rows ----------------------------------------------------------------------------
    /// Position -1 appends an empty row. Otherwise a negative position counts as 0, the row
    /// takes the template's parameter and property (when a template is given) and goes to the
    /// position, or to the end when the position is at or past it.
    COptCaseInstance* InsertCaseDefinition(int position, const COptCaseInstance* templateRow);
    /// As InsertCaseDefinition, taking the template's function id.
    CObjFuncInstance* InsertObjFunc(int position, const CObjFuncInstance* templateRow);
    CConstraintInstance* InsertConstraint(int position, const CConstraintInstance* templateRow);
    /// Deletes the row at a valid index; false (nothing changes) otherwise.
    bool RemoveCaseDefinition(int index);
    void ClearCaseDefinitions();
    void ClearObjFuncs();
    void ClearConstraints();

    int GetCaseDefinitionCount() const { return static_cast<int>(m_definitions.size()); }
    int GetObjFuncCount() const { return static_cast<int>(m_objFuncs.size()); }
    int GetConstraintCount() const { return static_cast<int>(m_constraints.size()); }
    /// The row at a valid index; null otherwise.
    COptCaseInstance* GetCaseDefinition(int index) const;
    CObjFuncInstance* GetObjFunc(int index) const;
    CConstraintInstance* GetConstraint(int index) const;

    // ---- Case map ------------------------------------------------------------------------
    int GetCaseCount() const { return static_cast<int>(m_cases.size()); }
    /// The case at a valid index; null otherwise.
    COptCenterCase* GetCase(int index) const;
    /// The current case; null when the current index is outside the map.
    COptCenterCase* GetCurrentCase() const { return GetCase(m_nCurrentCase); }
    /// Appends a case to the map; returns it.
    COptCenterCase* AddCase(std::unique_ptr<COptCenterCase> item);
    /// Deletes every case; the map is then current with the definitions.
    void ClearCaseMap();
    /// Cases that are running (status started).
    int GetRunningCaseCount() const;
    /// A started case holds a remote run.
    bool IsRemoteCaseRunning() const;
    bool IsCaseMapCurrent() const { return m_bDefinitionsChanged == 0; }
    /// The first index from `start` on whose case waits or ended with a results file; -1.
    int NextRunnableCase(int start) const;

    /// Whether a part of the first case has both the object and the property.
    bool IsPropertyInMap(const CNodeObj* object, int property) const;
    bool IsObjFuncInMap(const CNodeObj* object, int function) const;
    bool IsConstraintInMap(const CNodeObj* object, int function) const;

    /// Gives every matching constraint part of every case the kind and limit and recomputes
    /// the cases' totals and penalties; the best case is found again.
    void UpdateConstraintInCases(const CNodeObj* object, int function, int kind, double limit);
    /// Gives every matching function part the sense and weight and recomputes the totals.
    void UpdateObjFuncInCases(const CNodeObj* object, int function, int sense, double weight);
    /// Objective, penalty and total of the case at a valid index with the penalty factor; a
    /// finished case without penalty that is not worse becomes the best case.
    void ComputeObjective(int index, double penaltyFactor, double& objective, double& penalty,
                          double& total);

    /// Deletes every row, case and record of a run and resets the best case; the definitions
    /// end changed.
    void ClearAll();

    // ---- Settings ------------------------------------------------------------------------
    bool GetShowDetails() const { return m_bShowDetails != 0; }
    void SetShowDetails(bool show) { m_bShowDetails = show ? 1 : 0; }
    bool AreDefinitionsChanged() const { return m_bDefinitionsChanged != 0; }
    void SetDefinitionsChanged(bool changed) { m_bDefinitionsChanged = changed ? 1 : 0; }
    int GetStudyType() const { return m_nStudyType; }
    void SetStudyType(int type) { m_nStudyType = type; }
    int GetCasesPerParameter() const { return m_nCasesPerParameter; }
    void SetCasesPerParameter(int count) { m_nCasesPerParameter = count; }
    bool GetFixCloselySpaced() const { return m_bFixCloselySpaced != 0; }
    void SetFixCloselySpaced(bool fix) { m_bFixCloselySpaced = fix ? 1 : 0; }
    double GetUnconvergedPrecision() const { return m_fUnconvergedPrecision; }
    void SetUnconvergedPrecision(double precision) { m_fUnconvergedPrecision = precision; }
    double GetOptimizationPrecision() const { return m_fOptimizationPrecision; }
    void SetOptimizationPrecision(double precision) { m_fOptimizationPrecision = precision; }
    int GetBestCase() const { return m_nBestCase; }
    double GetBestObjective() const { return m_fBestObjective; }
    double GetBestPenalty() const { return m_fBestPenalty; }
    void SetBest(int index, double objective, double penalty);
    int GetCurrentCaseIndex() const { return m_nCurrentCase; }
    void SetCurrentCaseIndex(int index) { m_nCurrentCase = index; }
    bool IsStopped() const { return m_bStopped != 0; }
    void SetStopped(bool stopped) { m_bStopped = stopped ? 1 : 0; }
    int GetMapCaseCount() const { return m_nMapCaseCount; }
    void SetMapCaseCount(int count) { m_nMapCaseCount = count; }
    bool GetUseServers() const { return m_bUseServers != 0; }
    void SetUseServers(bool use) { m_bUseServers = use ? 1 : 0; }
    const CString& GetRunFolder() const { return m_strRunFolder; }
    void SetRunFolder(const CString& folder) { m_strRunFolder = folder; }

    std::vector<SavedValue>& GetSavedValues() { return m_savedValues; }
    std::vector<TSavedGrid>& GetSavedGrids() { return m_savedGrids; }
    std::vector<ResultRecord>& GetResultRecords() { return m_results; }
    /// The running study's independent definitions (rows of the list above, not owned).
    std::vector<COptCaseInstance*>& GetIndependentDefinitions() { return m_independent; }

    CSorvikDoc* GetDocument() const { return m_pDocument; }
    void SetDocument(CSorvikDoc* document) { m_pDocument = document; }

    // ---- Model state around a case ---------------------------------------------------------
    /// Records, for every part of `item`, its object's current value of the property, and
    /// with a document the tolerances of every object grid of its model tree.
    void SaveModelState(const COptCenterCase& item);
    /// Puts the recorded values back (last first) and the tolerances into the grids that
    /// still have settings; then the document's preprocessed data is out of date and its
    /// listeners hear of a changed tree.
    void RestoreModelState();

    // ---- The open optimiser sheet ----------------------------------------------------------
    /// Not owned; null when no sheet is open.
    void SetDialog(IOptCenterDialog* dialog) { m_pDialog = dialog; }
    IOptCenterDialog* GetDialog() const { return m_pDialog; }
    /// Tells the open sheet (if any) that a case's row changed, or with `wholeTable` that
    /// the table must be drawn again.
    void NotifyDialog(int status, int caseIndex, bool wholeTable);

    // ---- Pattern search ------------------------------------------------------------------
    // The search thread and the main thread take turns: the thread writes a trial point and
    // raises the request; the main thread reads it, runs a case and answers, which raises
    // the done signal. Each study has its own signals, so studies never wake each other.

    /// Makes the evaluation buffer (n + 1 values, n the number of flags) and keeps the
    /// whole-value flag of each independent parameter.
    void PrepareSearch(const std::vector<int>& wholeFlags);
    int GetDimension() const { return m_nDimension; }
    const std::vector<int>& GetWholeFlags() const { return m_wholeFlags; }
    /// The trial point (n values) between a request and its answer; element 0 also takes the
    /// answer. Empty while no search is prepared.
    std::vector<double>& GetEvaluationBuffer() { return m_evaluation; }
    /// The settings of the running search; null when none.
    const PatternSearchSettings* GetSearchSettings() const { return m_pSearchSettings.get(); }

    /// 0 without independent definitions; otherwise starts the search (from the evaluation
    /// buffer's values with `fromBuffer`, else from the middle of each parameter's values).
    int StartSearchThread(bool fromBuffer);
    /// Frees the previous settings; with `start` fills new ones from the independent
    /// definitions' parameters and starts the thread. False when nothing was started.
    bool StartPatternSearch(bool start, bool fromBuffer);
    /// Starts the search thread with these settings (the study keeps them until the thread
    /// is joined); false when a search thread exists already or the settings do not fit the
    /// prepared dimension.
    bool LaunchPatternSearch(std::unique_ptr<PatternSearchSettings> settings);
    bool IsSearchThreadRunning() const { return m_searchThread.joinable(); }

    /// Main thread: waits for the thread's next request (a trial point, or its finishing)
    /// and clears it. False when `timeout` passed first.
    bool WaitForSearchRequest(std::chrono::milliseconds timeout);
    /// Main thread: as above without a time limit.
    void WaitForSearchRequest();
    /// Main thread: answers the request. A usable case gives its total; a case without a
    /// usable result is answered with the largest double and the case-valid flag clear.
    void AnswerSearchRequest(double total, bool valid);
    /// Set by the thread when it ends.
    bool IsSearchFinished() const;
    bool IsCaseValid() const;
    /// Ends the search thread cooperatively (cancel, done signal, join), then frees the
    /// settings and the evaluation buffer; both signals end clear and the search finished.
    void StopPatternSearch();

    /// Search thread: hands `point` to the main thread and waits for the answer. False when
    /// the study cancelled the search.
    bool RequestSearchEvaluation(const std::vector<double>& point, double& value, bool& valid);
    /// Search thread: marks the search finished and raises the request once more.
    void EndSearchThread();

private:
    void ResetBest();
    /// Removes the rows of one list whose object is the node; whether any went.
    template <class TRow>
    static bool RemoveRowsOf(std::vector<std::unique_ptr<TRow>>& rows, const CObject* node);

    int m_nCurrentCase = -1;
    int m_bStopped = 1;
    int m_nStudyType = kParametricStudy;
    int m_nBestCase = -1;
    double m_fBestObjective = std::numeric_limits<double>::max();
    double m_fBestPenalty = std::numeric_limits<double>::max();
    int m_nCasesPerParameter = 5;
    int m_nMapCaseCount = 0;
    int m_bFixCloselySpaced = 1;
    double m_fUnconvergedPrecision = 0.01;
    double m_fOptimizationPrecision = 0.01;
    std::vector<std::unique_ptr<COptCaseInstance>> m_definitions;
    std::vector<std::unique_ptr<CObjFuncInstance>> m_objFuncs;
    std::vector<std::unique_ptr<CConstraintInstance>> m_constraints;
    std::vector<std::unique_ptr<COptCenterCase>> m_cases;
    CString m_strRunFolder;
    int m_bDefinitionsChanged = 1;
    int m_bShowDetails = 1;

    // Run-time state of the case runs and the search; never stored.
    /// Not owned.
    CSorvikDoc* m_pDocument = nullptr;
    /// Not owned: the open optimiser sheet.
    IOptCenterDialog* m_pDialog = nullptr;
    std::vector<SavedValue> m_savedValues;
    std::vector<TSavedGrid> m_savedGrids;
    std::vector<ResultRecord> m_results;
    /// Shared with the search thread: n + 1 values.
    std::vector<double> m_evaluation;
    /// Whole-value flag of each independent definition of the running optimisation.
    std::vector<int> m_wholeFlags;
    int m_nDimension = 0;
    int m_bSearchFinished = 0;
    int m_bCaseValid = 0;
    int m_bSearchStarted = 0;
    double m_fPenaltyFactor = 1.0;
    double m_fRestartTolerance = 0.01;
    double m_fRestartDivisor = 4.0;
    double m_fLastPenalty = 0.0;
    // The run's rows; they point into the lists above and own nothing.
    std::vector<COptCaseInstance*> m_independent;
    std::vector<CObjFuncInstance*> m_runningObjFuncs;
    std::vector<CConstraintInstance*> m_runningConstraints;
    std::vector<COptCaseInstance*> m_functional;
    int m_bUseServers = 0;

    // The hand-over with the search thread. The mutex guards the flags below and the
    // evaluation buffer while the thread writes or reads it.
    std::unique_ptr<PatternSearchSettings> m_pSearchSettings;
    mutable std::mutex m_searchMutex;
    std::condition_variable m_searchSignal;
    bool m_bRequest = false;
    bool m_bDone = false;
    bool m_bCancelSearch = false;
    std::thread m_searchThread;
};
