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
class CCmdParameter;
class CNodeObj;
class CSorvikDoc;
struct TCaseNode;

/// The log of a case-map build (the Case Map page's details box): the build empties it, then
/// appends its lines, each ended by "\r\n".
class IOptSetupLog
{
public:
    virtual void Clear() = 0;
    /// Appends at the end and shows the end.
    virtual void AppendText(const CString& text) = 0;

protected:
    IOptSetupLog() = default;
    IOptSetupLog(const IOptSetupLog&) = default;
    IOptSetupLog& operator=(const IOptSetupLog&) = default;
    ~IOptSetupLog() = default;
};

/// A log kept as text, for a build without a page.
class COptSetupTextLog final : public IOptSetupLog
{
public:
    void Clear() override { text.Empty(); }
    void AppendText(const CString& line) override { text += line; }
    CString text;
};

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
    using SavedValue = TSavedParamValue;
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
    bool RemoveObjFunc(int index);
    bool RemoveConstraint(int index);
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
    /// The run folder as last computed (empty for a project never saved).
    const CString& GetStoredRunFolder() const { return m_strRunFolder; }

    // ---- Case-map build ------------------------------------------------------------------
    /// Build Map: checks the rows (every refusal logged), expands the user parameters into
    /// cases or, in an optimisation, tests the bounds and asks for space-filling points, and
    /// fills the case map. A project never saved has no run folder: the build asks for the
    /// save first and does nothing more.
    void Setup(IOptSetupLog& log);
    /// The index of an earlier case whose part values equal case `index`'s within a relative
    /// 1e-5 (and which, like it, has no constraint parts); -1 when none.
    int FindDuplicate(int index) const;
    /// Adds below `parent` the values of definition `depth` of `list` and, below each, those of
    /// the later definitions; the last level's nodes go to `leaves`. With `boundsOnly` an
    /// independent parameter gives only its values equal to its smallest or largest.
    void EnumerateCases(TCaseNode& parent, const std::vector<COptCaseInstance*>& list, int depth,
                        std::vector<TCaseNode*>& leaves, IOptSetupLog& log, bool boundsOnly);
    /// Appends `text` and "\r\n" to the log.
    static void AppendLog(const CString& text, IOptSetupLog& log);
    /// 1 when some definition of the list uses the parameter.
    static int IsParameterInDefinitions(const std::vector<COptCaseInstance*>& list,
                                        const CCmdParameter* parameter);
    /// The limit of cases a parametric build makes without asking.
    static constexpr int kCaseCountAsked = 100;

    // ---- Case runs -----------------------------------------------------------------------
    /// Start: runs the runnable cases of the map, then (optimisation) the pattern search.
    void Start();
    /// 1 when a case was started (or its failure passed on); 0 when nothing is left to run.
    int RunNextCase();
    /// Starts the current case, or with `allowServers` and the use-servers flag the current
    /// and later runnable cases over the idle servers; 1 when something went on.
    int StartCase(bool allowServers);
    /// The end of a case's run (`index` -1: the current case): results read, files moved into
    /// the run folder, the case scored; then the next case, or the end of the study.
    void OnCaseFinished(int endedNormally, int fromDuplicate, int duplicateIndex, int failed,
                        int index);
    /// A case handed to a server whose files did not go up or whose solver did not start
    /// there: it fails as a case refused at its start (its project saved with its own values),
    /// then the study goes on as after any failed case.
    void OnCaseStartFailed(int index);
    /// Ends the study.
    void Finish();
    /// The Build Map button while a study runs: the study ends when the running cases end.
    void Stop();
    /// Whether Start has run and Finish has not.
    bool IsStudyRunning() const { return m_bRunning; }
    /// The run folder: beside the project file, its name less its extension followed by
    /// "-Optimization/"; empty for a project never saved. Stored in the study.
    CString GetRunFolder();
    void UpdateRunFolder() { (void)GetRunFolder(); }
    /// With `create` makes a missing folder (marked as the study's own); with `empty` deletes
    /// what a folder the study made holds. 1 on success; 0 without a run folder, when it
    /// cannot be made or emptied, and for a folder the study did not make.
    int PrepareRunFolder(bool create, bool empty);
    /// The file name of a case's files: its name cleaned of separators, "..", and characters
    /// that no file name may hold; "Case" for a name left empty.
    static CString MakeCaseFileName(const CString& name);
    /// Writes the objective request of the current case; false when it cannot be written.
    bool WriteObjFuncRequest(const CString& path);
    /// Reads the solver's answer for case `index`: 1 when its count and case number match
    /// and every value was read (the values are then stored in the case); else 0.
    int ReadObjFuncFile(const CString& path, int index);
    void AppendResultRecord(const ResultRecord& record) { m_results.push_back(record); }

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
    /// Before a case runs: generates the grids, checks the model silently and widens the
    /// approximation tolerance of the object grids whose zones have closely spaced lines,
    /// then rebuilds the grids and elements. Nothing without grids or a model check.
    void FixCloselySpacedGrids();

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
    /// Sets every part's value on its object; false at the first refusal. With `text`, each
    /// part adds "object:type-value;".
    static bool ApplyCaseValues(const COptCenterCase& item, CString* text);
    /// The parts of an optimisation's new case from the independent values (n of them):
    /// the functional parts, the function and constraint parts. False when a formula fails.
    bool CompleteSearchCase(COptCenterCase& item, const std::vector<double>& independent);
    /// Saves the model as the project run folder + the case's file name + extension, keeping
    /// the document's own path and modified flag; false when it was not written.
    bool SaveCaseProject(const COptCenterCase& item);
    /// Moves the run's field and plot files to the run folder under the case's file name.
    void MoveCaseResults(const COptCenterCase& item);
    /// The part path the solver is asked about for an object.
    CString GetObjectPath(const CNodeObj* object) const;
    /// Fills the running lists of an optimisation; false when it cannot run.
    bool BuildRunLists();
    void SetupParametric(IOptSetupLog& log);
    void SetupOptimization(IOptSetupLog& log);
    /// Tells the user the build cannot go on: the text logged and the box shown.
    void SetupFailed(const CString& text, IOptSetupLog& log);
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
    bool m_bRunning = false;
    /// Set while StartCase hands a batch of cases to servers.
    bool m_bInBatch = false;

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
