// The optimiser study's data: row editing, the case map's questions and edits, the objective
// of a case, the reaction to deleted nodes and the stored form (schemas 0 to 6).
#include "studies/COptCenter.h"

#include "studies/StudyArchive.h"

#include "document/CSorvikDoc.h"

#include "grid/lines/CGridGenSettings.h"

#include "model/ActiveDocument.h"
#include "model/IModelDocument.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/ArchiveSchema.h"
#include "foundation/ArchiveValues.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <type_traits>

// Keeps an optimiser study's rows, its cases and their scores, passes trial points between the
// search thread and the main thread, and stores the study. Row edits mark the definitions changed,
// while clearing the case map marks them unchanged, so the order of those steps matters. Scoring a
// case adds its signed functions and constraint penalties and may make it the best case. A search
// needs PrepareSearch before it starts; the thread then posts a point and waits while the main
// thread answers. One mutex guards the flags both sides use, and stopping joins the thread before
// its settings are freed.
IMPLEMENT_SERIAL(COptCenter, CObject, VERSIONABLE_SCHEMA | COptCenter::kSchema)

namespace
{
/// Makes the row and puts it where the insert operations say: -1 appends; a negative
/// position counts as 0; a position at or past the end appends.
template <class TRow>
TRow* InsertRow(std::vector<std::unique_ptr<TRow>>& rows, int position, std::unique_ptr<TRow> row)
{
    // Taken before the move, which leaves `row` null. With three rows, position 1 puts the new row
    // before the old second one, -4 puts it first and 3 appends it.
    TRow* const made = row.get();
    const auto size = static_cast<int>(rows.size());
    if (position == -1 || position >= size)
        rows.push_back(std::move(row));
    else
        rows.insert(rows.begin() + std::max(position, 0), std::move(row));
    return made;
}

template <class T> T* ItemAt(const std::vector<std::unique_ptr<T>>& items, int index)
{
    // The negative test comes before the cast, because -1 as an unsigned size would become a huge
    // index.
    if (index < 0 || index >= static_cast<int>(items.size()))
        return nullptr;
    return items[static_cast<std::size_t>(index)].get();
}

/// Compared by address only: the node may be half destroyed already.
bool IsNode(const CNodeObj* held, const CObject* node)
{
    return held && static_cast<const CObject*>(held) == node;
}
} // namespace

// The cast gives null when no document is active or the active one is of another kind; the methods
// here that use the document test for that.
COptCenter::COptCenter() : m_pDocument(dynamic_cast<CSorvikDoc*>(GetActiveSorvikDoc())) {}

COptCenter::~COptCenter()
{
    // Also joins the search thread: destroying a std::thread that is still joinable ends the
    // program.
    ClearAll();
}

// ---- Rows -----------------------------------------------------------------------------------

COptCaseInstance* COptCenter::InsertCaseDefinition(int position, const COptCaseInstance* templateRow)
{
    auto row = std::make_unique<COptCaseInstance>();
    // The object is not copied from the template, so IsValid refuses the new row until one is
    // chosen.
    if (position != -1 && templateRow)
    {
        row->SetParameter(templateRow->GetParameter());
        row->SetProperty(templateRow->GetProperty());
    }
    m_bDefinitionsChanged = 1;
    return InsertRow(m_definitions, position, std::move(row));
}

CObjFuncInstance* COptCenter::InsertObjFunc(int position, const CObjFuncInstance* templateRow)
{
    auto row = std::make_unique<CObjFuncInstance>();
    // Sense and weight are not taken from the template; the new row keeps 0 (minimise) and 1.0.
    if (position != -1 && templateRow)
        row->function = templateRow->function;
    m_bDefinitionsChanged = 1;
    return InsertRow(m_objFuncs, position, std::move(row));
}

CConstraintInstance* COptCenter::InsertConstraint(int position,
                                                  const CConstraintInstance* templateRow)
{
    auto row = std::make_unique<CConstraintInstance>();
    if (position != -1 && templateRow)
        row->function = templateRow->function;
    m_bDefinitionsChanged = 1;
    return InsertRow(m_constraints, position, std::move(row));
}

bool COptCenter::RemoveCaseDefinition(int index)
{
    if (index < 0 || index >= GetCaseDefinitionCount())
        return false;
    // Erasing destroys the row, so a pointer to it from GetCaseDefinition must not be used
    // afterwards.
    m_definitions.erase(m_definitions.begin() + index);
    m_bDefinitionsChanged = 1;
    return true;
}

bool COptCenter::RemoveObjFunc(int index)
{
    if (index < 0 || index >= GetObjFuncCount())
        return false;
    m_objFuncs.erase(m_objFuncs.begin() + index);
    m_bDefinitionsChanged = 1;
    return true;
}

bool COptCenter::RemoveConstraint(int index)
{
    if (index < 0 || index >= GetConstraintCount())
        return false;
    m_constraints.erase(m_constraints.begin() + index);
    m_bDefinitionsChanged = 1;
    return true;
}

void COptCenter::ClearCaseDefinitions()
{
    m_definitions.clear();
    m_bDefinitionsChanged = 1;
}

void COptCenter::ClearObjFuncs()
{
    m_objFuncs.clear();
    m_bDefinitionsChanged = 1;
}

void COptCenter::ClearConstraints()
{
    m_constraints.clear();
    m_bDefinitionsChanged = 1;
}

COptCaseInstance* COptCenter::GetCaseDefinition(int index) const
{
    return ItemAt(m_definitions, index);
}

CObjFuncInstance* COptCenter::GetObjFunc(int index) const
{
    return ItemAt(m_objFuncs, index);
}

CConstraintInstance* COptCenter::GetConstraint(int index) const
{
    return ItemAt(m_constraints, index);
}

// ---- Case map -------------------------------------------------------------------------------

COptCenterCase* COptCenter::GetCase(int index) const
{
    return ItemAt(m_cases, index);
}

COptCenterCase* COptCenter::AddCase(std::unique_ptr<COptCenterCase> item)
{
    m_cases.push_back(std::move(item));
    return m_cases.back().get();
}

void COptCenter::ClearCaseMap()
{
    m_cases.clear();
    // Callers that need another state must set the flag after this call, as ClearAll and OnUpdate
    // do.
    m_bDefinitionsChanged = 0;
}

int COptCenter::GetRunningCaseCount() const
{
    return static_cast<int>(std::count_if(m_cases.begin(), m_cases.end(), [](const auto& item)
                                          { return item->status == COptCenterCase::kStarted; }));
}

bool COptCenter::IsRemoteCaseRunning() const
{
    // A slot number alone is not enough: a case that is no longer started is ignored even if its
    // runSlot is still set.
    return std::any_of(m_cases.begin(), m_cases.end(), [](const auto& item)
                       { return item->status == COptCenterCase::kStarted && item->runSlot != 0; });
}

int COptCenter::NextRunnableCase(int start) const
{
    for (int i = std::max(start, 0); i < GetCaseCount(); ++i)
    {
        const int status = m_cases[static_cast<std::size_t>(i)]->status;
        if (status == COptCenterCase::kWaiting || status == COptCenterCase::kResultsOnly)
            return i;
    }
    return -1;
}

bool COptCenter::IsPropertyInMap(const CNodeObj* object, int property) const
{
    if (m_cases.empty())
        return false;
    // Only the first case is searched, so the answer holds for the whole map only as far as its
    // cases share the same object and property pairs.
    const auto& parts = m_cases.front()->parts;
    return std::any_of(parts.begin(), parts.end(), [&](const auto& part)
                       { return part->object == object && part->property == property; });
}

bool COptCenter::IsObjFuncInMap(const CNodeObj* object, int function) const
{
    if (m_cases.empty())
        return false;
    const auto& parts = m_cases.front()->functions;
    return std::any_of(parts.begin(), parts.end(), [&](const auto& part)
                       { return part->object == object && part->function == function; });
}

bool COptCenter::IsConstraintInMap(const CNodeObj* object, int function) const
{
    if (m_cases.empty())
        return false;
    const auto& parts = m_cases.front()->constraints;
    return std::any_of(parts.begin(), parts.end(), [&](const auto& part)
                       { return part->object == object && part->function == function; });
}

void COptCenter::UpdateConstraintInCases(const CNodeObj* object, int function, int kind,
                                         double limit)
{
    // ComputeObjective replaces the best case only by one that is not worse. Without this reset,
    // an old best that breaks the new limit would stay.
    ResetBest();
    for (int i = 0; i < GetCaseCount(); ++i)
    {
        COptCenterCase& item = *m_cases[static_cast<std::size_t>(i)];
        for (const auto& part : item.constraints)
        {
            if (part->object == object && part->function == function)
            {
                part->kind = kind;
                part->limit = limit;
            }
        }
        double objective = 0.0;
        double penalty = 0.0;
        double total = 0.0;
        ComputeObjective(i, 1.0, objective, penalty, total);
        // The case's objective field takes the total, penalty included, not the bare objective.
        item.objective = total;
        item.penalty = penalty;
    }
}

void COptCenter::UpdateObjFuncInCases(const CNodeObj* object, int function, int sense,
                                      double weight)
{
    ResetBest();
    for (int i = 0; i < GetCaseCount(); ++i)
    {
        COptCenterCase& item = *m_cases[static_cast<std::size_t>(i)];
        for (const auto& part : item.functions)
        {
            if (part->object == object && part->function == function)
            {
                part->sense = sense;
                part->weight = weight;
            }
        }
        double objective = 0.0;
        double penalty = 0.0;
        double total = 0.0;
        ComputeObjective(i, 1.0, objective, penalty, total);
        item.objective = total;
    }
}

void COptCenter::ComputeObjective(int index, double penaltyFactor, double& objective,
                                  double& penalty, double& total)
{
    objective = 0.0;
    penalty = 0.0;
    total = 0.0;
    const COptCenterCase* item = GetCase(index);
    if (!item)
        return;
    for (const auto& part : item->functions)
    {
        // Every objective becomes a minimisation: a maximised value of 5 counts as -5. A sense
        // other than 0 or 1 adds nothing.
        const double signedValue = part->sense == 0   ? part->value
                                   : part->sense == 1 ? -part->value
                                                      : 0.0;
        // A divisor of 0 means no scaling and avoids a division by zero. With sense 0, value 4,
        // weight 2 and divisor 0, the part adds 4 * 2 / 1 = 8.
        const double divisor = part->divisor == 0.0 ? 1.0 : part->divisor;
        objective += signedValue * part->weight / divisor;
    }
    for (const auto& part : item->constraints)
    {
        // Kind 0 is an upper limit, kind 2 a lower limit, and kind 1 a target where a deviation to
        // either side costs. A value exactly on the limit adds nothing for any of the three.
        const bool counts = part->kind == 1 || (part->kind == 0 && part->value > part->limit) ||
                            (part->kind == 2 && part->value < part->limit);
        if (counts)
        {
            // The penalty grows with the square of the miss: kind 0 with limit 10, value 12 and
            // factor 1 adds 0.5 * 1 * 2 * 2 = 2. With an objective of 8 the total is then 10.
            const double excess = part->value - part->limit;
            penalty += 0.5 * penaltyFactor * excess * excess;
        }
    }
    total = objective + penalty;
    // A later equal case wins.
    if (item->status == COptCenterCase::kFinished && penalty == 0.0 &&
        m_fBestObjective >= objective && m_fBestPenalty >= 0.0)
        SetBest(index, objective, penalty);
}

void COptCenter::SetBest(int index, double objective, double penalty)
{
    m_nBestCase = index;
    m_fBestObjective = objective;
    m_fBestPenalty = penalty;
}

void COptCenter::ResetBest()
{
    // With the largest double as the bar, the first finished, penalty-free case with a finite
    // objective becomes the best.
    SetBest(-1, std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

void COptCenter::ClearAll()
{
    // The thread may still be reading the settings and writing the buffer.
    StopPatternSearch();
    m_definitions.clear();
    m_objFuncs.clear();
    m_constraints.clear();
    ClearCaseMap();
    m_savedValues.clear();
    m_savedGrids.clear();
    // The run's lists hold bare pointers to the rows destroyed above, so they are emptied too and
    // nothing can follow them.
    m_independent.clear();
    m_runningObjFuncs.clear();
    m_runningConstraints.clear();
    m_functional.clear();
    m_results.clear();
    ResetBest();
    // An empty buffer also blocks a new search: LaunchPatternSearch wants n + 1 values, which
    // PrepareSearch supplies.
    m_evaluation.clear();
    m_wholeFlags.clear();
    // Must stay after ClearCaseMap, which sets the flag to 0.
    m_bDefinitionsChanged = 1;
}

// ---- Deleted nodes --------------------------------------------------------------------------

template <class TRow>
bool COptCenter::RemoveRowsOf(std::vector<std::unique_ptr<TRow>>& rows, const CObject* node)
{
    bool removed = false;
    // Goes from the last row to the first, so an erase shifts only rows already visited. The index
    // is tested before it is decremented, so three rows give 2, 1, 0 and an empty list gives no
    // pass.
    for (std::size_t i = rows.size(); i-- > 0;)
    {
        const TRow& row = *rows[i];
        CNodeObj* object = nullptr;
        if constexpr (std::is_same_v<TRow, COptCaseInstance>)
            object = row.GetObject();
        else
            object = row.object;
        if (IsNode(object, node))
        {
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        }
    }
    return removed;
}

void COptCenter::OnUpdate(const void* /*sender*/, std::uint64_t hints, CObject* object)
{
    if (!(hints & kHintNodeDeleted) || !object)
        return;
    // Remembered because ClearCaseMap below sets the flag to 0; a deleted node leaves it as it
    // was.
    const int changed = m_bDefinitionsChanged;
    bool removed = RemoveRowsOf(m_definitions, object);
    // The call stands left of the || so that it runs even when an earlier list lost a row; the
    // other way round, short-circuiting would leave rows naming the deleted node.
    removed = RemoveRowsOf(m_objFuncs, object) || removed;
    removed = RemoveRowsOf(m_constraints, object) || removed;
    // A map made before its rows were edited may still name the node: its cases would point
    // at nothing, and the next save would write a freed node.
    const auto usesNode = [object](const auto& item)
    {
        // Generic because the three part lists hold different types, which share only the `object`
        // member used here.
        const auto has = [object](const auto& parts)
        {
            return std::any_of(parts.begin(), parts.end(),
                               [object](const auto& part) { return IsNode(part->object, object); });
        };
        return has(item->parts) || has(item->functions) || has(item->constraints);
    };
    if (removed || std::any_of(m_cases.begin(), m_cases.end(), usesNode))
        ClearCaseMap();
    m_bDefinitionsChanged = changed;
    // A restore must not write into the node once it is gone.
    std::erase_if(m_savedValues, [object](const SavedValue& saved)
                  { return IsNode(saved.object, object); });
    std::erase_if(m_savedGrids, [object](const TSavedGrid& saved)
                  { return static_cast<const CObject*>(saved.group) == object; });
}

// ---- Model state around a case --------------------------------------------------------------

void COptCenter::SaveModelState(const COptCenterCase& item)
{
    SaveCaseValues(item, m_savedValues);
    // Without a document there is no model tree to walk for grids, but the property values are
    // already recorded.
    if (!m_pDocument)
        return;
    SaveGridTolerances(m_pDocument->GetModelRoot(), m_savedGrids);
}

void COptCenter::RestoreModelState()
{
    // Values and tolerances go back before the document is told, so listeners see the restored
    // model. The call takes both lists as const, so the records themselves stay in place.
    RestoreCaseModel(m_savedValues, m_savedGrids);
    if (!m_pDocument)
        return;
    m_pDocument->RebuildPreprocData();
    m_pDocument->NotifyUpdate(this, kHintTreeChanged, nullptr);
}

void COptCenter::NotifyDialog(int status, int caseIndex, bool wholeTable)
{
    if (m_pDialog)
        m_pDialog->OnCaseChanged(status, caseIndex, wholeTable);
}

// ---- Pattern search -------------------------------------------------------------------------

void COptCenter::PrepareSearch(const std::vector<int>& wholeFlags)
{
    // A running thread may still use the buffer, so it is joined before the buffer is replaced.
    StopPatternSearch();
    m_nDimension = static_cast<int>(wholeFlags.size());
    m_wholeFlags = wholeFlags;
    // Two parameters give three zeros: two coordinates and one spare element.
    m_evaluation.assign(wholeFlags.size() + 1, 0.0);
}

int COptCenter::StartSearchThread(bool fromBuffer)
{
    if (m_independent.empty())
        return 0;
    return StartPatternSearch(true, fromBuffer) ? 1 : 0;
}

bool COptCenter::StartPatternSearch(bool start, bool fromBuffer)
{
    // If a thread is joined here, the evaluation buffer is cleared as well and the size test below
    // refuses the start. PrepareSearch therefore has to come before every new search, and a start
    // point for `fromBuffer` is written after it.
    StopPatternSearch();
    if (!start)
        return false;
    const int n = static_cast<int>(m_independent.size());
    if (n == 0 || n != m_nDimension || m_evaluation.size() < static_cast<std::size_t>(n) + 1)
        return false;
    std::vector<double> startPoint;
    std::vector<double> bounds;
    for (int i = 0; i < n; ++i)
    {
        // A parameter without values keeps the search's initial bounds.
        double low = std::numeric_limits<double>::max();
        double high = std::numeric_limits<double>::min();
        if (const CCmdParameter* parameter =
                m_independent[static_cast<std::size_t>(i)]->GetParameter())
        {
            (void)parameter->GetMinValue(low);
            (void)parameter->GetMaxValue(high);
        }
        // Without the buffer, a parameter whose values run from 2 to 6 starts at (2 + 6) / 2 = 4.
        startPoint.push_back(fromBuffer ? m_evaluation[static_cast<std::size_t>(i)]
                                        : (low + high) / 2.0);
        // Bounds lie in pairs: parameter i has its low at 2i and its high at 2i + 1.
        bounds.push_back(low);
        bounds.push_back(high);
    }
    auto settings = MakePatternSearchSettings(startPoint, bounds, m_fOptimizationPrecision);
    return LaunchPatternSearch(std::move(settings));
}

bool COptCenter::LaunchPatternSearch(std::unique_ptr<PatternSearchSettings> settings)
{
    // Assigning to a std::thread that is still joinable would end the program, so even a search
    // that has finished must first be joined by StopPatternSearch.
    if (m_searchThread.joinable() || !settings)
        return false;
    const auto n = static_cast<std::size_t>(settings->parameterCount);
    // For three parameters the buffer must hold 4 values, the start point 3, the bounds 6 and the
    // initial steps 3. A refusal leaves the search state untouched and frees the settings passed
    // in.
    if (settings->parameterCount <= 0 || settings->parameterCount != m_nDimension ||
        m_evaluation.size() != n + 1 || settings->startPoint.size() != n ||
        settings->bounds.size() != 2 * n || settings->initialSteps.size() != n)
        return false;
    m_pSearchSettings = std::move(settings);
    {
        // The flags are reset before the thread exists; done later, this could wipe out its first
        // request and leave both sides waiting.
        const std::lock_guard lock(m_searchMutex);
        m_bRequest = false;
        m_bDone = false;
        m_bCancelSearch = false;
        m_bSearchFinished = 0;
        m_bCaseValid = 0;
    }
    m_searchThread = std::thread(PatternSearchThread, this);
    return true;
}

bool COptCenter::WaitForSearchRequest(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_searchMutex);
    // The predicate covers a request raised before the wait began and wake-ups without cause. Both
    // directions share one signal, so each side must test its own flag.
    if (!m_searchSignal.wait_for(lock, timeout, [this] { return m_bRequest; }))
        return false;
    // Taking the request clears it, so one trial point is not served twice.
    m_bRequest = false;
    return true;
}

void COptCenter::WaitForSearchRequest()
{
    std::unique_lock lock(m_searchMutex);
    m_searchSignal.wait(lock, [this] { return m_bRequest; });
    m_bRequest = false;
}

void COptCenter::AnswerSearchRequest(double total, bool valid)
{
    {
        const std::lock_guard lock(m_searchMutex);
        // With an empty buffer no value can be left, but the done flag is still raised below so
        // that the thread does not wait for ever.
        if (!m_evaluation.empty())
            m_evaluation[0] = valid ? total : std::numeric_limits<double>::max();
        m_bCaseValid = valid ? 1 : 0;
        m_bDone = true;
    }
    // Notified after the lock is released, so the woken thread need not wait for the mutex again.
    m_searchSignal.notify_all();
}

bool COptCenter::IsSearchFinished() const
{
    const std::lock_guard lock(m_searchMutex);
    return m_bSearchFinished != 0;
}

bool COptCenter::IsCaseValid() const
{
    const std::lock_guard lock(m_searchMutex);
    return m_bCaseValid != 0;
}

void COptCenter::StopPatternSearch()
{
    // Also true for a thread that has ended by itself but was not yet joined.
    if (m_searchThread.joinable())
    {
        {
            const std::lock_guard lock(m_searchMutex);
            // Cancel and done are set together: done wakes a thread waiting for its answer, and
            // cancel then makes RequestSearchEvaluation return false.
            m_bCancelSearch = true;
            m_bDone = true;
        }
        m_searchSignal.notify_all();
        // Joined without holding the mutex, which the thread needs to get out of its wait and
        // finish. For the same reason the search thread itself must never call this.
        m_searchThread.join();
        m_evaluation.clear();
        const std::lock_guard lock(m_searchMutex);
        // The ending thread may have raised a request through EndSearchThread; left set, it would
        // pass for one from the next search.
        m_bRequest = false;
        m_bDone = false;
        m_bCancelSearch = false;
        m_bSearchFinished = 1;
    }
    m_pSearchSettings.reset();
}

bool COptCenter::RequestSearchEvaluation(const std::vector<double>& point, double& value,
                                         bool& valid)
{
    {
        const std::lock_guard lock(m_searchMutex);
        if (m_bCancelSearch)
            return false;
        // A point of n values fills the first n of the n + 1 elements; the smaller size limits the
        // copy if the two do not match.
        std::copy_n(point.begin(), std::min(point.size(), m_evaluation.size()),
                    m_evaluation.begin());
        m_bRequest = true;
    }
    m_searchSignal.notify_all();
    std::unique_lock lock(m_searchMutex);
    // The answer may arrive between the notification and this lock; the done flag keeps it, so it
    // is not missed.
    m_searchSignal.wait(lock, [this] { return m_bDone; });
    // Cleared so that the next request waits for its own answer instead of returning with this
    // one.
    m_bDone = false;
    if (m_bCancelSearch)
        return false;
    value = m_evaluation.empty() ? std::numeric_limits<double>::max() : m_evaluation[0];
    valid = m_bCaseValid != 0;
    return true;
}

void COptCenter::EndSearchThread()
{
    {
        const std::lock_guard lock(m_searchMutex);
        m_bSearchFinished = 1;
        // Wakes a main thread waiting without a time limit. After each request it must therefore
        // ask IsSearchFinished before taking the buffer as a new trial point.
        m_bRequest = true;
    }
    m_searchSignal.notify_all();
}

// ---- Stored form ----------------------------------------------------------------------------

void COptCenter::Serialize(CArchive& ar)
{
    using namespace study_archive;
    if (ar.IsStoring())
    {
        // The reading branch takes the fields in exactly this order, so a change to one must be
        // matched in the other.
        WriteList(ar, m_definitions);
        WriteList(ar, m_objFuncs);
        ar << static_cast<std::int32_t>(m_bDefinitionsChanged)
           << static_cast<std::int32_t>(m_bShowDetails);
        WriteList(ar, m_cases);
        WriteList(ar, m_constraints);
        ar << static_cast<std::int32_t>(m_nBestCase) << m_fBestObjective << m_fBestPenalty
           << static_cast<std::int32_t>(m_nStudyType);
        ar << static_cast<std::int32_t>(m_bFixCloselySpaced) << m_fUnconvergedPrecision;
        ar << static_cast<std::int32_t>(m_nCasesPerParameter) << m_fOptimizationPrecision;
        return;
    }

    const unsigned int schema = CheckArchiveSchema(ar, kSchema);
    // Drops the old contents and stops a running search before anything is read. It also resets
    // the best case, which schemas 0 and 1 do not store.
    ClearAll();
    // A study read with its project belongs to that project, whichever document is active.
    if (auto* document = dynamic_cast<CSorvikDoc*>(ar.m_pDocument))
        m_pDocument = document;
    // ClearAll leaves these settings alone, so without the defaults a study of an older schema
    // would keep the values this object had before.
    m_nStudyType = kParametricStudy;
    m_bFixCloselySpaced = 1;
    m_fUnconvergedPrecision = 0.01;
    m_nCasesPerParameter = 5;
    m_fOptimizationPrecision = 0.01;

    ReadList(ar, m_definitions);
    ReadList(ar, m_objFuncs);
    // Replaces the 1 left by ClearAll, so a case map that was current when stored is current
    // again.
    m_bDefinitionsChanged = ReadValue<std::int32_t>(ar);
    m_bShowDetails = ReadValue<std::int32_t>(ar);
    if (schema >= 1)
        ReadList(ar, m_cases);
    if (schema >= 2)
    {
        ReadList(ar, m_constraints);
        m_nBestCase = ReadValue<std::int32_t>(ar);
        ar >> m_fBestObjective >> m_fBestPenalty;
        m_nStudyType = ReadValue<std::int32_t>(ar);
    }
    if (schema >= 3)
    {
        m_bFixCloselySpaced = ReadValue<std::int32_t>(ar);
        ar >> m_fUnconvergedPrecision;
    }
    if (schema >= 4)
    {
        // Schemas 4 and 5 stored a value here that nothing reads any more.
        if (schema <= 5)
            ReadValue<std::int32_t>(ar);
        // Schema 4 gives the dropped value and this count, and the precision stays 0.01; schema 5
        // gives the dropped value, count and precision; schema 6 gives count and precision only.
        m_nCasesPerParameter = ReadValue<std::int32_t>(ar);
    }
    if (schema >= 5)
        ar >> m_fOptimizationPrecision;
}
