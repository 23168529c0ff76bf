// The optimiser's case runs: the run folder, the objective request and answer, Start, the
// next case, the start of a case (locally or over idle servers), the end of a case and the
// end of the study.
#include "studies/COptCenter.h"

#include "studies/CGridSettingsUpdater.h"
#include "studies/IStudyRunHost.h"
#include "studies/StudyTables.h"

#include "solver/run/CRunPreparation.h"

#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"
#include "document/DocumentParts.h"

#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/FileUtils.h"
#include "foundation/IUpdateListener.h"
#include "foundation/PathUtils.h"
#include "foundation/UpdateHints.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <system_error>

namespace
{
// Drives a study from its first case to its last. Start prepares the run folder and calls
// RunNextCase, which picks a waiting case or, in an optimisation, turns the point the search
// thread asks for into a new case. StartCase puts the case's values into the model and starts the
// solver; OnCaseFinished reads the answer, scores it, answers the search and calls RunNextCase
// again until nothing is left and Finish runs. The methods share m_nCurrentCase, and the model
// state saved before a case's values go in has to be restored on every way out.
constexpr const char* kRunFolderSuffix = "-Optimization";
/// The mark a run folder the study made carries: only such a folder is ever emptied.
constexpr const char* kRunFolderMark = ".study-run-folder";
constexpr const char* kCaseProjectExtension = ".hcc";
constexpr const char* kObjFuncFileName = "objfunc.dat";
constexpr unsigned int kNoFolderId = 2744;
constexpr const char* kNoFolder = "Cannot create optimization directory,\npossibly disk full";
constexpr unsigned int kCompletedId = 2745;
constexpr const char* kCompleted = "Optimization completed";
constexpr unsigned int kNoServersId = 1413;
constexpr const char* kNoServers = "Could not find available servers";
constexpr unsigned int kMonitorCaptionId = 384;
constexpr const char* kMonitorCaption = "Convergence Monitor";

struct TFileCloser
{
    // The unique_ptr calls this for a non-null file only, so a failed fopen needs no special care
    // and each early return closes the file.
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFile = std::unique_ptr<std::FILE, TFileCloser>;

/// Deletes a writable file of that name before it is written again; false when one stays.
bool ClearForWrite(const CString& path)
{
    if (!FileExists(path.GetString()))
        return true;
    if (!IsWritableFile(path.GetString()))
        return false;
    std::error_code error;
    // The error overload returns false instead of throwing when the file cannot be removed.
    return std::filesystem::remove(path.GetString(), error);
}

// The parameter is unsigned so that bytes above 0x7F pass: 0xE9 as a signed char would be -23,
// below 0x20, and would count as a control character.
bool IsInvalidFileNameChar(unsigned char c)
{
    return c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' ||
           c == '"' || c == '<' || c == '>' || c == '|';
}
} // namespace

// ---- The run folder -------------------------------------------------------------------------

void COptCenter::FixCloselySpacedGrids()
{
    auto* grids = dynamic_cast<IGridsPart*>(m_pDocument->GetGridsPart());
    IPreprocModelData* data = m_pDocument->GetPreprocModelData();
    const auto* errors = dynamic_cast<const IModelErrorsPart*>(m_pDocument->GetModelErrors());
    if (!grids || !data || !errors)
        return;
    // The case's grids as generated, checked without a word to the user.
    grids->UpdateGrids();
    // The check has to run on the freshly updated grids, since the close lines are read from the
    // error list just below.
    data->RunModelCheck();
    const std::vector<TCloseGridLines> close = errors->GetCloseGridLines();
    if (close.empty())
        return;
    (void)WidenCloseGridTolerances(m_savedGrids, close, m_pDocument->GetModelRoot(),
                                   data->GetModelScale());
    m_pDocument->NotifyUpdate(nullptr, kHintGridChanged | kHintTreeChanged, nullptr);
    grids->RebuildAll();
}

CString COptCenter::GetRunFolder()
{
    // A project without a path leaves the member empty, which PrepareRunFolder, SaveCaseProject
    // and MoveCaseResults take as "no folder".
    m_strRunFolder.Empty();
    const CString path = m_pDocument ? m_pDocument->GetPathName() : CString();
    if (path.IsEmpty())
        return m_strRunFolder;
    // Only the project file's own extension goes: a dot in a folder's name is part of it.
    const char* text = path.GetString();
    const char* extension = FindFileExtension(text);
    const char* name = FindFileName(text);
    // An extension found before the start of the file name is ignored: "/jobs/v1.2/fan" becomes
    // "/jobs/v1.2/fan-Optimization/".
    const int stem = static_cast<int>((extension > name ? extension : text + path.GetLength()) - text);
    m_strRunFolder = CString(text, stem) + kRunFolderSuffix + "/";
    return m_strRunFolder;
}

// Returns 1 when the folder can be used and 0 when not. An existing folder is accepted without its
// mark as long as it need not be emptied; a missing one that is not to be created also gives 1.
int COptCenter::PrepareRunFolder(bool create, bool empty)
{
    if (m_strRunFolder.IsEmpty())
        return 0;
    namespace fs = std::filesystem;
    const fs::path folder(m_strRunFolder.GetString());
    const fs::path mark = folder / kRunFolderMark;
    std::error_code error;
    if (fs::is_directory(folder, error))
    {
        if (!empty)
            return 1;
        // A folder of that name that the study did not make is somebody else's.
        if (!fs::exists(mark, error))
            return 0;
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error))
        {
            // The mark outlives the emptying, or the folder could not be emptied a second time.
            if (entry->path().filename() == kRunFolderMark)
                continue;
            fs::remove_all(entry->path(), error);
            if (error)
                return 0;
        }
        // The loop also ends when the directory itself cannot be read on, so the error decides
        // between done and broken off.
        return error ? 0 : 1;
    }
    if (!create)
        return 1;
    // Makes one level only; the parent is the project's own folder.
    if (!fs::create_directory(folder, error) || error)
        return 0;
    std::ofstream markFile(mark);
    return markFile ? 1 : 0;
}

// Every file of a case, its project, field and plot, takes its base name from here, and StartCase
// finds a restart field by the same route. A change to the rules would cut cases off from files
// already written.
CString COptCenter::MakeCaseFileName(const CString& name)
{
    std::string cleaned;
    for (const char c : name.str())
        cleaned += IsInvalidFileNameChar(static_cast<unsigned char>(c)) ? '_' : c;
    // Each pass shortens the text by one character, so the loop ends: "a...b" becomes "a_.b".
    for (std::size_t dots = cleaned.find(".."); dots != std::string::npos;
         dots = cleaned.find(".."))
        cleaned.replace(dots, 2, "_");
    // Blanks and a dot at the ends make names that some systems cannot hold.
    const std::size_t first = cleaned.find_first_not_of(" .");
    const std::size_t last = cleaned.find_last_not_of(" .");
    // A name made of blanks and dots alone ends up empty and is replaced by "Case"; " Fan 1. "
    // becomes "Fan 1".
    cleaned = first == std::string::npos ? std::string() : cleaned.substr(first, last - first + 1);
    return cleaned.empty() ? CString("Case") : CString(cleaned.c_str());
}

// Saves whatever the model holds at the moment under the case's name, so callers put the case's
// values in first and restore the model afterwards.
bool COptCenter::SaveCaseProject(const COptCenterCase& item)
{
    if (!m_pDocument || m_strRunFolder.IsEmpty())
        return false;
    const CString path = m_strRunFolder + MakeCaseFileName(item.name) + kCaseProjectExtension;
    if (!ClearForWrite(path))
        return false;
    // The case is a copy: the project stays what and where it was.
    const CString own = m_pDocument->GetPathName();
    const BOOL modified = m_pDocument->IsModified();
    const BOOL saved = m_pDocument->OnSaveDocument(path.GetString());
    // The user's unsaved changes are still unsaved in the project itself, whatever saving the copy
    // did to the flag.
    m_pDocument->SetModifiedFlag(modified);
    if (m_pDocument->GetPathName() != own)
        m_pDocument->SetPathName(own.GetString(), FALSE);
    return saved != FALSE;
}

// Gives the solver's output the case's name, so that the next run does not overwrite it. The moved
// ".fld" is what OnCaseFinished tests for and what StartCase offers as a restart; a failed move is
// not reported.
void COptCenter::MoveCaseResults(const COptCenterCase& item)
{
    const CSolverSettings* settings = m_pDocument ? m_pDocument->GetSolverSettings() : nullptr;
    if (!settings || m_strRunFolder.IsEmpty())
        return;
    const CString base = m_strRunFolder + MakeCaseFileName(item.name);
    CString field;
    settings->GetFieldFilePath(field);
    if (!field.IsEmpty() && FileExists(field.GetString()))
        (void)MoveFileReplacing(field.GetString(), (base + ".fld").GetString());
    if (settings->bSavePlot)
    {
        CString plot;
        settings->GetPlotFilePath(plot);
        if (!plot.IsEmpty() && FileExists(plot.GetString()))
            (void)MoveFileReplacing(plot.GetString(), (base + ".plt").GetString());
    }
}

// ---- The objective request and answer -------------------------------------------------------

CString COptCenter::GetObjectPath(const CNodeObj* object) const
{
    const CNodeObj* root = m_pDocument ? m_pDocument->GetModelRoot() : nullptr;
    return GetNodePath(object, root, true);
}

// Writes the number of wanted values, one line for each and then the case number. With two
// functions and one solver constraint the count is 3, functions first. ReadObjFuncFile relies on
// this order and count, so both methods must change together.
bool COptCenter::WriteObjFuncRequest(const CString& path)
{
    const COptCenterCase* item = GetCurrentCase();
    if (!item)
        return false;
    std::vector<const COptCenterConstraintPart*> solved;
    // Constraints the solver does not know are left out here; ReadObjFuncFile gets those from
    // their objects.
    for (const auto& part : item->constraints)
        if (IsSolverConstraintFunc(part->function))
            solved.push_back(part.get());
    const TFile file(std::fopen(path.GetString(), "w"));
    if (!file)
        return false;
    std::FILE* out = file.get();
    std::fprintf(out, "%5d                  %s\n",
                 static_cast<int>(item->functions.size() + solved.size()), "Number OF");
    for (const auto& part : item->functions)
        std::fprintf(out, "%d %s\n", part->function, GetObjectPath(part->object).GetString());
    for (const COptCenterConstraintPart* part : solved)
        std::fprintf(out, "%d %s\n", GetSolverFuncCode(part->function),
                     GetObjectPath(part->object).GetString());
    // The 0-based index goes out so that the answer can be matched to its case.
    std::fprintf(out, "%5d                  %s\n", m_nCurrentCase, "Number Case");
    return std::ferror(out) == 0;
}

// Fills the values of the case at `index` and returns 1, or returns 0 when the answer is missing,
// malformed or belongs to another case. Constraints computed by their own objects are set before
// the file is opened, so they change even when 0 comes back.
int COptCenter::ReadObjFuncFile(const CString& path, int index)
{
    COptCenterCase* item = GetCase(index);
    if (!item)
        return 0;
    std::vector<COptCenterConstraintPart*> solved;
    for (const auto& part : item->constraints)
    {
        if (IsSolverConstraintFunc(part->function))
        {
            solved.push_back(part.get());
            continue;
        }
        // The object computes it itself; one that cannot stays at its limit.
        double value = 0.0;
        part->value = part->object && part->object->GetConstraintValue(part->function, value)
                          ? value
                          : part->limit;
    }
    const TFile file(std::fopen(path.GetString(), "r"));
    if (!file)
        return 0;
    std::FILE* in = file.get();
    const int wanted = static_cast<int>(item->functions.size() + solved.size());
    int count = 0;
    // The count must match this case's functions plus solver constraints. The newline in the
    // format skips any white space, including the end of the line.
    if (std::fscanf(in, "%5d\n", &count) != 1 || count != wanted)
        return 0;
    std::vector<double> values;
    for (int i = 0; i < wanted; ++i)
    {
        int id = 0;
        // scanf's %E stores a float; a double here would be filled wrongly.
        float value = 0.0f;
        if (std::fscanf(in, "%5d", &id) != 1 || std::fscanf(in, "%E\n", &value) != 1)
            return 0;
        // Values are matched by position: the id is read to get past it and is not compared.
        values.push_back(static_cast<double>(value));
    }
    int caseNumber = 0;
    // An answer left behind by another case fails here, even if it has the right number of values.
    if (std::fscanf(in, "%5d\n", &caseNumber) != 1 || caseNumber != index)
        return 0;
    // Only a whole answer is taken.
    std::size_t k = 0;
    // Same order as the request: functions first, then the solver constraints.
    for (const auto& part : item->functions)
        part->value = values[k++];
    for (COptCenterConstraintPart* part : solved)
        part->value = values[k++];
    return 1;
}

// ---- Start and the next case ----------------------------------------------------------------

void COptCenter::Start()
{
    auto& host = TRegistry<IStudyRunHost>::Get();
    host.SetStudyRunning(true);
    m_bRunning = true;
    // RunNextCase counts up before it looks, so the first case tried is 0.
    m_nCurrentCase = -1;
    m_bStopped = 0;
    UpdateRunFolder();
    // An existing folder is kept with its contents, so the fields of earlier runs stay available
    // for restarts.
    if (!PrepareRunFolder(true, false))
    {
        (void)AfxMessageBox(LoadResStringOr(kNoFolderId, kNoFolder), MB_OK | MB_ICONINFORMATION);
        Finish();
        return;
    }
    m_independent.clear();
    m_functional.clear();
    m_runningObjFuncs.clear();
    m_runningConstraints.clear();
    // The list is refreshed before the first case asks for idle servers.
    if (m_bUseServers)
        host.RefreshSolverServers();
    if (!RunNextCase())
        Finish();
}

// Collects the rows that take part in an optimisation and returns false unless at least one
// independent parameter and one objective function remain. The lists hold plain pointers to rows
// owned by m_definitions, m_objFuncs and m_constraints, so they must be rebuilt when those rows
// change.
bool COptCenter::BuildRunLists()
{
    m_independent.clear();
    m_functional.clear();
    m_runningObjFuncs.clear();
    m_runningConstraints.clear();
    for (const auto& row : m_definitions)
    {
        const CCmdParameter* parameter = row->GetParameter();
        if (!parameter)
            continue;
        CString message;
        const bool valid = row->IsValid(message);
        if (parameter->GetDependencyKind() == CCmdParameter::kFunction)
        {
            if (valid)
                m_functional.push_back(row.get());
        }
        else if (parameter->GetDependencyKind() == CCmdParameter::kIndependent && valid &&
                 parameter->GetValueCount() > 0)
            m_independent.push_back(row.get());
    }
    // Runs after the loop because a dependent row may come before its master. A row is dropped as
    // soon as one of its masters is not among the independent rows.
    std::erase_if(m_functional,
                  [this](const COptCaseInstance* row)
                  {
                      const CCmdParameter& parameter = *row->GetParameter();
                      for (int m = 0; m < parameter.GetMasterCount(); ++m)
                          if (!IsParameterInDefinitions(m_independent, parameter.GetMaster(m)))
                              return true;
                      return false;
                  });
    for (const auto& row : m_objFuncs)
    {
        CString message;
        if (row->IsValid(message))
            m_runningObjFuncs.push_back(row.get());
    }
    for (const auto& row : m_constraints)
    {
        CString message;
        if (row->IsValid(message))
            m_runningConstraints.push_back(row.get());
    }
    return !m_independent.empty() && !m_runningObjFuncs.empty();
}

// Returns 1 when a case was started or its end was already dealt with, and 0 when the study has
// nothing more to run, which callers answer with Finish. Outside an optimisation it walks through
// the runnable cases; in one it first runs the map cases and then serves the search thread one
// point at a time.
int COptCenter::RunNextCase()
{
    const int h = ++m_nCurrentCase;
    if (m_nStudyType != kOptimizationStudy)
    {
        if (h == 0)
            ResetBest();
        while (m_nCurrentCase < GetCaseCount())
        {
            const int next = NextRunnableCase(m_nCurrentCase);
            if (next < 0)
                return 0;
            // StartCase may move m_nCurrentCase on to the last case of a server batch; the loop
            // continues from there.
            m_nCurrentCase = next;
            if (StartCase(true))
                return 1;
            ++m_nCurrentCase;
        }
        return 0;
    }

    if (h == 0)
    {
        // Cases present now form the map; whatever is appended later belongs to the search.
        // OnCaseFinished tells them apart by comparing the index with this count.
        m_nMapCaseCount = GetCaseCount();
        // An earlier search has to be over before its shared buffer is cleared.
        StopPatternSearch();
        m_evaluation.clear();
        m_wholeFlags.clear();
        if (!BuildRunLists())
            return 0;
        std::vector<int> whole;
        for (const COptCaseInstance* row : m_independent)
            whole.push_back(IsParamTypeWhole(row->GetProperty()));
        PrepareSearch(whole);
        // Each restart divides the penalty factor by this: 1, then 0.25, then 0.0625.
        m_fRestartDivisor = 4.0;
        m_fRestartTolerance = m_fOptimizationPrecision;
        m_fPenaltyFactor = 1.0;
        m_fLastPenalty = 0.0;
        m_results.clear();
        m_bSearchStarted = 0;
    }
    const int n = m_nDimension;
    const int mapCount = m_nMapCaseCount;
    if (mapCount > 0)
    {
        NotifyDialog(0, -1, true);
        if (h < mapCount)
        {
            const int next = NextRunnableCase(h);
            if (next >= 0 && next < mapCount)
            {
                // The result of the start is dropped on purpose. When a start fails, StartCase
                // reports it to OnCaseFinished, which has already gone on to the next case or
                // finished; returning 0 here would finish the study twice.
                m_nCurrentCase = next;
                (void)StartCase(false);
                return 1;
            }
        }
        // The map is done: the search begins from its best case.
        if (h <= mapCount && !m_bSearchStarted)
        {
            int best = -1;
            double bestTotal = std::numeric_limits<double>::max();
            if (m_nBestCase >= 0)
                for (int i = 0; i < GetCaseCount(); ++i)
                {
                    const COptCenterCase& item = *m_cases[static_cast<std::size_t>(i)];
                    // The strict comparison leaves out cases without a score, since their
                    // objective equals the starting value of bestTotal.
                    if (item.inMap && item.objective < bestTotal)
                    {
                        best = i;
                        bestTotal = item.objective;
                    }
                }
            if (best >= 0)
            {
                const COptCenterCase& item = *m_cases[static_cast<std::size_t>(best)];
                // The first n parts serve as the search's coordinates, so a case must list its
                // independent properties first.
                for (int i = 0; i < n && i < static_cast<int>(item.parts.size()); ++i)
                    m_evaluation[static_cast<std::size_t>(i)] =
                        item.parts[static_cast<std::size_t>(i)]->value;
            }
            // The flag tells the search whether m_evaluation already holds a starting point.
            if (!StartSearchThread(best >= 0))
                return 0;
            // Without this mark a second thread could start. If the first search case, index
            // mapCount, turns out to be a duplicate, it is removed and the same index comes round
            // again.
            m_bSearchStarted = 1;
        }
    }
    else if (h == 0)
    {
        ResetBest();
        ClearCaseMap();
        NotifyDialog(0, -1, true);
        if (!StartSearchThread(false))
            return 0;
        m_bSearchStarted = 1;
    }

    // Afterwards either the search has ended or m_evaluation holds the point it wants scored.
    WaitForSearchRequest();
    if (IsSearchFinished())
    {
        // The study ends once the last penalty is within the tolerance. With a tolerance of 0.01,
        // a penalty of 0.003 ends it, while 0.2 leads to another search with a quarter of the
        // penalty factor.
        if (m_fRestartTolerance >= m_fLastPenalty)
        {
            NotifyDialog(0, -1, true);
            return 0;
        }
        // The new search starts from the lowest total among the cases that broke no constraint;
        // without such a case the study ends.
        const ResultRecord* best = nullptr;
        for (const ResultRecord& record : m_results)
            if (record.penaltyFree && record.total < std::numeric_limits<double>::max() &&
                (!best || record.total < best->total))
                best = &record;
        const COptCenterCase* item = best ? GetCase(best->caseIndex) : nullptr;
        if (!item)
            return 0;
        // The thread has ended: join it before its buffer is reused.
        StopPatternSearch();
        m_evaluation.assign(static_cast<std::size_t>(n) + 1, 0.0);
        for (int i = 0; i < n && i < static_cast<int>(item->parts.size()); ++i)
            m_evaluation[static_cast<std::size_t>(i)] = item->parts[static_cast<std::size_t>(i)]->value;
        // `best` points into this list and must not be used from here on; `item` belongs to
        // m_cases and stays valid.
        m_results.clear();
        // Has to change before the thread starts, so that the new search's cases are all scored
        // with the same factor.
        m_fPenaltyFactor /= m_fRestartDivisor;
        if (!StartSearchThread(true))
            return 0;
        WaitForSearchRequest();
    }

    std::vector<double> point;
    {
        // The search thread shares m_evaluation, so the point is copied under the lock and the
        // rest works on the copy.
        const std::lock_guard lock(m_searchMutex);
        point.assign(m_evaluation.begin(), m_evaluation.begin() + std::min<std::ptrdiff_t>(n, static_cast<std::ptrdiff_t>(m_evaluation.size())));
    }
    auto item = std::make_unique<COptCenterCase>();
    item->status = COptCenterCase::kWaiting;
    // Keeps the case out of the choice of the best map case.
    item->inMap = 0;
    item->objective = std::numeric_limits<double>::max();
    item->penalty = 0.0;
    if (!CompleteSearchCase(*item, point))
        return 0;
    AddCase(std::move(item));
    // The name depends on the index after the append: the fifth case has index 4 and becomes
    // "Case-5".
    m_nCurrentCase = GetCaseCount() - 1;
    m_cases.back()->SetDefaultName(m_nCurrentCase);
    NotifyDialog(0, -1, true);
    // Search cases run one at a time and not on servers, because the search needs each score
    // before it asks for the next point.
    return StartCase(false) ? 1 : 0;
}

// ---- The start of a case --------------------------------------------------------------------

int COptCenter::StartCase(bool allowServers)
{
    // Starts the current case, or with servers as many runnable cases as there are servers.
    // Returns 1 when the last of them started or its end was passed to OnCaseFinished, and 0 when
    // the caller should look for another case.
    auto& host = TRegistry<IStudyRunHost>::Get();
    std::vector<int> batch;
    std::vector<TStudyServer> servers;
    const bool onServers = allowServers && m_bUseServers;
    if (onServers)
    {
        // The scan starts at the current case itself and takes in every later runnable one.
        for (int i = NextRunnableCase(m_nCurrentCase); i >= 0; i = NextRunnableCase(i + 1))
            batch.push_back(i);
        const int found =
            batch.empty() ? 0 : host.AssignIdleServers(static_cast<int>(batch.size()), servers);
        if (found <= 0 || servers.empty())
        {
            (void)AfxMessageBox(LoadResStringOr(kNoServersId, kNoServers), MB_OK | MB_ICONINFORMATION);
            return 0;
        }
        // With five runnable cases and three servers, three start now; the others wait until
        // OnCaseFinished asks for the next case.
        batch.resize(std::min(batch.size(), servers.size()));
    }
    else
        batch.push_back(m_nCurrentCase);

    // While this is set, a duplicate handled by OnCaseFinished returns here instead of starting
    // the next case from inside this loop.
    m_bInBatch = onServers;
    const bool optimisation = m_nStudyType == kOptimizationStudy;
    for (std::size_t k = 0; k < batch.size(); ++k)
    {
        const bool last = k + 1 == batch.size();
        m_nCurrentCase = batch[k];
        COptCenterCase* item = GetCurrentCase();
        if (!item)
            continue;
        // Slot 0 stands for a run on this machine; later code tests it to tell local cases from
        // remote ones.
        item->runSlot = onServers ? servers[k].slot : 0;
        item->runLocation = onServers ? servers[k].name : CString();

        // Must come before ApplyCaseValues, which changes the model; each branch below leads to a
        // restore, at once or when the case ends.
        SaveModelState(*m_cases.front());
        if (!ApplyCaseValues(*item, nullptr))
        {
            if (onServers)
                host.ReleaseServer(item->runSlot);
            item->runSlot = 0;
            RestoreModelState();
            // Set before OnCaseFinished is called, which keeps this status for a failed case that
            // has no field file.
            item->status = COptCenterCase::kNotRunnable;
            NotifyDialog(item->status, m_nCurrentCase, false);
            // The search thread may be waiting for this case's score, so a failure in an
            // optimisation must also go through OnCaseFinished. Other studies simply move on.
            if (optimisation)
            {
                m_bInBatch = false;
                OnCaseFinished(0, 0, 0, 1, -1);
                if (last)
                    return 1;
            }
            continue;
        }

        // Looked up only after the values were applied. A twin's results are copied instead of
        // running the solver again.
        if (const int twin = FindDuplicate(m_nCurrentCase); twin != -1)
        {
            if (onServers)
                host.ReleaseServer(item->runSlot);
            item->runSlot = 0;
            if (m_pDocument)
            {
                // The model is not restored here: OnCaseFinished first saves the case's project
                // with these values and then restores it.
                m_pDocument->RebuildPreprocData();
                m_pDocument->NotifyUpdate(nullptr, kHintTreeChanged, nullptr);
            }
            OnCaseFinished(1, 1, twin, 0, -1);
            if (last)
            {
                m_bInBatch = false;
                return 1;
            }
            continue;
        }

        if (m_pDocument)
        {
            m_pDocument->RebuildPreprocData();
            m_pDocument->NotifyUpdate(nullptr, kHintTreeChanged, nullptr);
            if (m_bFixCloselySpaced)
                FixCloselySpacedGrids();
        }
        host.SetStudyCaseName(item->name);
        int started = 0;
        const CSolverSettings* settings = m_pDocument ? m_pDocument->GetSolverSettings() : nullptr;
        const bool steady = settings && !settings->IsTransient();
        if (m_pDocument && (item->status == COptCenterCase::kWaiting ||
                            item->status == COptCenterCase::kResultsOnly))
        {
            CString restart;
            // A waiting case starts from the field of the case before it, so "Case-4" looks for
            // "Case-3.fld"; a case with results but no values starts from its own field.
            if (item->status == COptCenterCase::kWaiting && m_nCurrentCase > 0)
            {
                const COptCenterCase& previous = *m_cases[static_cast<std::size_t>(m_nCurrentCase - 1)];
                restart = m_strRunFolder + MakeCaseFileName(previous.name) + ".fld";
            }
            else if (item->status == COptCenterCase::kResultsOnly)
                restart = m_strRunFolder + MakeCaseFileName(item->name) + ".fld";
            // A transient run starts afresh, and so does a steady one whose restart file is not
            // there.
            const bool useRestart = steady && !restart.IsEmpty() && IsWritableFile(restart.GetString());
            started = useRestart ? CRunPreparation::RunSolver(*m_pDocument, 1, restart.GetString())
                                 : CRunPreparation::RunSolver(*m_pDocument, 0, nullptr);
        }
        if (started)
        {
            // A local case keeps its values in the model from here until OnCaseFinished restores
            // it.
            item->status = COptCenterCase::kStarted;
            NotifyDialog(item->status, m_nCurrentCase, false);
            if (!onServers)
                host.SetMonitorCaption(LoadResStringOr(kMonitorCaptionId, kMonitorCaption) + " - " +
                                       item->name);
            // A case on a server has its input on its way: the model goes back at once.
            if (onServers)
                RestoreModelState();
            if (last)
            {
                m_bInBatch = false;
                return 1;
            }
            continue;
        }
        // The start failed, so the server is handed back for other cases.
        if (item->runSlot != 0)
        {
            host.ReleaseServer(item->runSlot);
            item->runSlot = 0;
            item->runLocation = "Servers busy";
        }
        (void)SaveCaseProject(*item);
        // The project has just been saved; restoring earlier would have stored the wrong values
        // under the case's name.
        RestoreModelState();
        item->status = COptCenterCase::kFailed;
        NotifyDialog(item->status, m_nCurrentCase, false);
        if (optimisation)
        {
            m_bInBatch = false;
            OnCaseFinished(0, 0, 0, 1, -1);
            if (last)
                return 1;
        }
    }
    // Reached when the last case did not start outside an optimisation; RunNextCase then tries the
    // next one.
    m_bInBatch = false;
    return 0;
}

// ---- The end of a case ----------------------------------------------------------------------

void COptCenter::OnCaseFinished(int endedNormally, int fromDuplicate, int duplicateIndex,
                                int failed, int index)
{
    // Takes in the end of a case, whether run, copied from a twin or failed, and keeps the study
    // going. An index of -1 means the current case; runs on servers can end in another order and
    // need their own index.
    auto& host = TRegistry<IStudyRunHost>::Get();
    const int e = index == -1 ? m_nCurrentCase : index;
    COptCenterCase* item = GetCase(e);
    if (!item)
        return;
    const bool optimisation = m_nStudyType == kOptimizationStudy;
    const bool mapCase = e < m_nMapCaseCount;
    bool valid = failed == 0;
    // Remembered before the slot is cleared, because saving the project below depends on where the
    // case ran.
    const bool remote = item->runSlot != 0;
    item->runSlot = 0;

    if (fromDuplicate)
    {
        const COptCenterCase* twin = GetCase(duplicateIndex);
        (void)SaveCaseProject(*item);
        RestoreModelState();
        if (twin)
        {
            item->status = twin->status;
            item->objective = twin->objective;
            item->penalty = twin->penalty;
            // Both sizes are checked, so a twin with fewer parts leaves the remaining values as
            // they are.
            for (std::size_t k = 0; k < item->functions.size() && k < twin->functions.size(); ++k)
                item->functions[k]->value = twin->functions[k]->value;
            for (std::size_t k = 0; k < item->constraints.size() && k < twin->constraints.size();
                 ++k)
                item->constraints[k]->value = twin->constraints[k]->value;
        }
        // A twin without results gives none either.
        valid = twin && twin->status == COptCenterCase::kFinished &&
                twin->objective < std::numeric_limits<double>::max();
        if (optimisation)
        {
            m_fLastPenalty = item->penalty;
            AppendResultRecord({e, valid && item->penalty == 0.0 ? 1 : 0, item->objective});
            // The search waits for an answer to its point, even when the case was not run.
            if (!mapCase)
                AnswerSearchRequest(item->objective, valid);
        }
        if (!mapCase)
        {
            // A repeated search case is dropped, whereas a map case keeps its place. `item` is no
            // longer valid after this, which is why the record and the answer come first.
            m_cases.erase(m_cases.begin() + e);
            if (e == m_nMapCaseCount)
                m_bSearchStarted = 1;
            // The next case takes the freed index: when case 7 is removed the count goes back to
            // 6, and RunNextCase raises it to 7 again.
            if (index == -1)
                --m_nCurrentCase;
        }
        // A case of a batch that is still being started goes on in that batch.
        if (m_bInBatch)
            return;
    }
    else
    {
        bool read = false;
        const CString answer = host.GetRunFolder() + kObjFuncFileName;
        const CSolverSettings* settings = m_pDocument ? m_pDocument->GetSolverSettings() : nullptr;
        if (endedNormally)
            read = ReadObjFuncFile(answer, e) != 0;
        else if (!failed)
        {
            // A run that stopped before converging still counts if its residual is below the
            // larger of the two limits: with 0.001 and 0.01, a residual of 0.005 is accepted.
            const double precision =
                std::max(settings ? settings->fStopPrecision : 0.0, m_fUnconvergedPrecision);
            if (host.GetLastMaxResidual() < precision)
                read = ReadObjFuncFile(answer, e) != 0;
            else
                valid = false;
        }
        // A run whose answer is missing or does not match has no values to score.
        if (!read)
            valid = false;
        // StartCase and OnCaseStartFailed restore the model before they report a failure, so
        // nothing is saved or restored for a failed case.
        if (!failed)
        {
            // A case that ran on a server left the model before it ended: its project is
            // saved with its own values, not those of the case the model holds now.
            if (remote)
            {
                SaveModelState(*item);
                (void)ApplyCaseValues(*item, nullptr);
            }
            (void)SaveCaseProject(*item);
            RestoreModelState();
            MoveCaseResults(*item);
        }
        // Tested after MoveCaseResults, so a field just moved under the case's name counts.
        const CString field = m_strRunFolder + MakeCaseFileName(item->name) + ".fld";
        // The order matters: values read win over a field file, and a field without values gives
        // kResultsOnly, which lets StartCase restart the case from that field.
        item->status = read                                   ? COptCenterCase::kFinished
                       : IsWritableFile(field.GetString()) ? COptCenterCase::kResultsOnly
                       : failed && item->status == COptCenterCase::kNotRunnable
                           ? COptCenterCase::kNotRunnable
                           : COptCenterCase::kFailed;
        double objective = 0.0;
        double penalty = 0.0;
        double total = 0.0;
        ComputeObjective(e, m_fPenaltyFactor, objective, penalty, total);
        // RunNextCase compares this with its tolerance when the search ends.
        m_fLastPenalty = penalty;
        if (valid)
        {
            item->objective = total;
            item->penalty = penalty;
        }
        else
        {
            // The largest double keeps a case without valid values from being chosen as the best.
            item->objective = std::numeric_limits<double>::max();
            item->penalty = 0.0;
            total = std::numeric_limits<double>::max();
        }
        AppendResultRecord({e, valid && penalty == 0.0 ? 1 : 0, total});
        // Map cases were not asked for by the search thread, so it gets no answer for them.
        if (optimisation && !mapCase)
            AnswerSearchRequest(total, valid);
        NotifyDialog(item->status, e, (e % 2) != 0);
    }

    if (m_bStopped)
    {
        // With servers, the study ends with the last case still running, not with the first one to
        // report after the stop.
        if (!m_bUseServers || GetRunningCaseCount() == 0)
            Finish();
        return;
    }
    if (m_bUseServers && GetRunningCaseCount() > 0)
    {
        // True when no case is left to hand out. In an optimisation the search must also wait
        // here, because its starting point is the best of all map cases and some are still
        // running.
        const bool dispatched =
            optimisation ? (m_nCurrentCase == m_nMapCaseCount - 1 && !m_bSearchStarted)
                         : m_nCurrentCase == GetCaseCount() - 1;
        if (dispatched)
            return;
    }
    if (!RunNextCase())
    {
        // Cases still on their servers end the study when they end.
        if (m_bUseServers && GetRunningCaseCount() > 0)
            return;
        Finish();
    }
}

// For a case already marked as started whose run then did not begin. Any other status is left
// alone, so a late or repeated report changes nothing.
void COptCenter::OnCaseStartFailed(int index)
{
    COptCenterCase* item = GetCase(index);
    if (!item || item->status != COptCenterCase::kStarted)
        return;
    // The model went back when the case's files were written: its own values are put in
    // again for its project.
    item->runSlot = 0;
    item->runLocation = "Servers busy";
    // The state is saved again because the model may meanwhile hold another case's values, which
    // have to come back after the project is written.
    SaveModelState(*item);
    (void)ApplyCaseValues(*item, nullptr);
    (void)SaveCaseProject(*item);
    RestoreModelState();
    item->status = COptCenterCase::kFailed;
    NotifyDialog(item->status, index, false);
    // The index is passed on because m_nCurrentCase may already stand at a later case of the
    // batch.
    OnCaseFinished(0, 0, 0, 1, index);
}

void COptCenter::Finish()
{
    // All state is reset before the modal message at the end, so whatever runs while it is open
    // finds the study already over.
    TRegistry<IStudyRunHost>::Get().SetStudyRunning(false);
    m_bRunning = false;
    if (IsSearchThreadRunning())
        StopPatternSearch();
    m_nCurrentCase = -1;
    m_bStopped = 1;
    NotifyDialog(0, -1, false);
    NotifyDialog(0, -1, true);
    m_results.clear();
    (void)AfxMessageBox(LoadResStringOr(kCompletedId, kCompleted), MB_OK | MB_ICONINFORMATION);
}

void COptCenter::Stop()
{
    // Set before the solver is asked to stop, so that the end of the run leads OnCaseFinished to
    // Finish and not to another case. Nothing is finished here.
    m_bStopped = 1;
    (void)TRegistry<IStudyRunHost>::Get().RequestSolverStop();
}
