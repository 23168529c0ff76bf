// The parametric study's rows, case map, history and stored form.
#include "studies/CParametrizationCenter.h"

#include "studies/COptCenter.h"
#include "studies/StudyArchive.h"
#include "studies/StudyTables.h"

#include "reports/HtmlPageHead.h"

#include "solver/run/CBatchList.h"

#include "document/CSorvikDoc.h"

#include "model/ActiveDocument.h"
#include "model/IModelDocument.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeObj.h"

#include "foundation/ArchiveValues.h"
#include "foundation/CUnitsTable.h"
#include "foundation/FileUtils.h"
#include "foundation/PathUtils.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"
#include "platform/TextEscape.h"
#include "foundation/UpdateHints.h"

#include "platform/CArchive.h"
#include "platform/CFileReplacement.h"
#include "platform/CLocaleScope.h"
#include "platform/Cp1252.h"
#include "platform/CStringTable.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

IMPLEMENT_SERIAL(CParametrizationCenter, CObject, 0)

namespace
{
constexpr const char* kProjectExtension = ".hcc";
constexpr unsigned int kUntitledId = 357;
constexpr const char* kUntitled = "Untitled";
/// What the model is told after a case was put back: tree, geometry and appearance changed.
constexpr std::uint64_t kCaseRestoredHints =
    kHintTreeChanged | kHintGeometryChanged | kHintAppearance;

// Returns a copy, so callers may keep or move the list without touching the row. A row with no
// parameter and a row with no values both come back as an empty list.
std::vector<double> ValuesOf(const COptCaseInstance& row)
{
    const CCmdParameter* parameter = row.GetParameter();
    return parameter ? parameter->values : std::vector<double>();
}

/// The file's name without folder and extension.
CString FileTitleOf(const CString& path)
{
    const char* name = FindFileName(path.GetString());
    const char* extension = FindFileExtension(name);
    // The title's length is the distance between the two pointers, so both must point into the
    // same text, which they do because the extension is searched for inside `name`.
    return CString(std::string(name, static_cast<std::size_t>(extension - name)).c_str());
}

/// The part of `path` up to and including its last separator; empty without one.
CString FolderOf(const CString& path)
{
    const std::string& text = path.str();
    // Either separator counts. The trailing one is kept, so a file name can be appended directly:
    // "a/b/run.sbf" gives "a/b/".
    const std::size_t last = text.find_last_of("/\\");
    return last == std::string::npos ? CString() : CString(text.substr(0, last + 1).c_str());
}

/// The selected unit's name of a quantity; empty when none.
CString UnitNameOf(const CUnitsTable* units, int quantity)
{
    const TQuantityDef* definition = units ? units->GetQuantity(quantity) : nullptr;
    const TUnitDef* unit = definition ? definition->GetSelectedUnit() : nullptr;
    return unit ? unit->GetName() : CString();
}
} // namespace

// The cast gives null when the active document is of another kind. WriteBatchFile and the name
// getters test for that before they use the pointer.
CParametrizationCenter::CParametrizationCenter()
    : m_pDocument(dynamic_cast<CSorvikDoc*>(GetActiveSorvikDoc()))
{
}

CParametrizationCenter::~CParametrizationCenter()
{
    RemoveAllCases();
    RemoveAllRows();
    ClearHistory();
}

// ---- Rows -----------------------------------------------------------------------------------

std::unique_ptr<COptCaseInstance> CParametrizationCenter::CopyRow(const COptCaseInstance& row)
{
    auto copy = std::make_unique<COptCaseInstance>();
    copy->SetObject(row.GetObject());
    copy->SetProperty(row.GetProperty());
    // The copy gets a parameter object of its own, so later edits to a live row cannot change a
    // history snapshot, nor the other way round. A source row without a parameter yields one with
    // an empty value list.
    auto* parameter = new CCmdParameter;
    parameter->values = ValuesOf(row);
    copy->SetParameter(parameter);
    return copy;
}

// An index of -1 appends a blank row and ignores the template. Otherwise values and property are
// taken from the template, but not its object, which the caller has to set. With three rows, index
// 1 inserts before the second row, 7 appends and -5 goes to the front. The returned pointer
// remains owned by m_rows, and the case map is not rebuilt here.
COptCaseInstance* CParametrizationCenter::InsertRow(int index, const COptCaseInstance* templateRow)
{
    auto row = std::make_unique<COptCaseInstance>();
    auto* parameter = new CCmdParameter;
    row->SetParameter(parameter);
    if (index != -1 && templateRow)
    {
        parameter->values = ValuesOf(*templateRow);
        row->SetProperty(templateRow->GetProperty());
    }
    // Taken before the move, after which `row` no longer holds the pointer.
    COptCaseInstance* const made = row.get();
    if (index == -1 || index >= GetRowCount())
        m_rows.push_back(std::move(row));
    else
        m_rows.insert(m_rows.begin() + std::max(index, 0), std::move(row));
    return made;
}

// Destroys the row, so pointers got from GetRow or InsertRow for it become invalid. The case map
// keeps its state until BuildCases runs again.
bool CParametrizationCenter::RemoveRow(int index)
{
    if (index < 0 || index >= GetRowCount())
        return false;
    m_rows.erase(m_rows.begin() + index);
    return true;
}

void CParametrizationCenter::RemoveAllRows()
{
    m_rows.clear();
}

COptCaseInstance* CParametrizationCenter::GetRow(int index) const
{
    if (index < 0 || index >= GetRowCount())
        return nullptr;
    return m_rows[static_cast<std::size_t>(index)].get();
}

// ---- Cases ----------------------------------------------------------------------------------

void CParametrizationCenter::RemoveAllCases()
{
    m_cases.clear();
}

COptCenterCase* CParametrizationCenter::GetCase(int index) const
{
    if (index < 0 || index >= GetCaseCount())
        return nullptr;
    return m_cases[static_cast<std::size_t>(index)].get();
}

// Builds one case for each combination of the rows' values, then drops repeats and names what is
// left. Rows holding {1, 2} and {10, 20, 30} give six cases in the order (1,10), (1,20), (1,30),
// (2,10), (2,20), (2,30). The old map goes first, so without usable rows the result is an empty
// map.
void CParametrizationCenter::BuildCases(const CString& projectName)
{
    RemoveAllCases();
    std::vector<const COptCaseInstance*> rows;
    std::vector<std::vector<double>> values;
    for (const auto& row : m_rows)
    {
        std::vector<double> rowValues = ValuesOf(*row);
        // A row without values would make the product zero and wipe out the combinations of the
        // other rows, so it takes no part.
        if (rowValues.empty())
            continue;
        rows.push_back(row.get());
        values.push_back(std::move(rowValues));
    }
    if (rows.empty())
        return;
    std::size_t total = 1;
    for (const auto& rowValues : values)
        total *= rowValues.size();

    // One position per row, pointing into that row's values. Together they work like the digits of
    // a counter whose digits may have different bases.
    std::vector<std::size_t> at(rows.size(), 0);
    for (std::size_t c = 0; c < total; ++c)
    {
        auto item = std::make_unique<COptCenterCase>();
        for (std::size_t r = 0; r < rows.size(); ++r)
        {
            auto part = std::make_unique<COptCenterCasePart>();
            // The object is copied as a plain pointer and may be null. Such a case still enters
            // the map, but WriteCaseProject will not write it.
            part->object = rows[r]->GetObject();
            part->property = rows[r]->GetProperty();
            part->value = values[r][at[r]];
            item->parts.push_back(std::move(part));
        }
        m_cases.push_back(std::move(item));
        // The last row varies fastest.
        for (std::size_t r = rows.size(); r-- > 0;)
        {
            // Advancing stops at the first row that has not run out. After (1,30) the second row's
            // position reaches 3, returns to 0, and the carry moves the first row to its second
            // value, giving (2,10).
            if (++at[r] < values[r].size())
                break;
            at[r] = 0;
        }
    }

    // Objects are compared by address and values exactly, so two values that differ only in the
    // last bit make different cases.
    const auto sameParts = [](const COptCenterCase& a, const COptCenterCase& b)
    {
        return a.parts.size() == b.parts.size() &&
               std::equal(a.parts.begin(), a.parts.end(), b.parts.begin(),
                          [](const auto& x, const auto& y) {
                              return x->object == y->object && x->property == y->property &&
                                     x->value == y->value;
                          });
    };
    // Repeats arise when a row lists a value twice: {5, 5, 7} leaves 5 and 7. The earliest copy
    // stays and the order is kept, since only cases behind position i are removed.
    for (std::size_t i = 0; i < m_cases.size(); ++i)
    {
        const COptCenterCase& first = *m_cases[i];
        m_cases.erase(std::remove_if(m_cases.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                     m_cases.end(),
                                     [&](const auto& later) { return sameParts(first, *later); }),
                      m_cases.end());
    }
    // Naming comes after the removal of repeats so that the numbers have no gaps. Project "Frame"
    // gives "Frame-1.hcc", "Frame-2.hcc" and so on.
    for (std::size_t i = 0; i < m_cases.size(); ++i)
    {
        CString name;
        name.Format("%s-%d%s", projectName.GetString(), static_cast<int>(i + 1), kProjectExtension);
        m_cases[i]->name = name;
    }
}

int CParametrizationCenter::CountCasesToWrite() const
{
    return static_cast<int>(std::count_if(m_cases.begin(), m_cases.end(),
                                          [](const auto& item)
                                          { return item->status == COptCenterCase::kWaiting; }));
}

// ---- Files ----------------------------------------------------------------------------------

CString CParametrizationCenter::GetProjectFileTitle() const
{
    if (!m_pDocument || m_pDocument->IsUntitled())
        return CString();
    return FileTitleOf(m_pDocument->GetPathName());
}

CString CParametrizationCenter::GetProjectName() const
{
    // An untitled document has no file title, so its own title is used here. The resource text
    // below is reached only when there is no document at all.
    if (m_pDocument && m_pDocument->IsUntitled())
        return m_pDocument->GetTitle();
    const CString title = GetProjectFileTitle();
    return title.IsEmpty() && !m_pDocument ? LoadResStringOr(kUntitledId, kUntitled) : title;
}

CString CParametrizationCenter::GetBatchFileName() const
{
    return GetProjectFileTitle() + "-batch.sbf";
}

CString CParametrizationCenter::GetMapFilePath(const CString& folder) const
{
    // `folder` must be empty or end with a separator, because none is added here.
    return folder + GetProjectFileTitle() + "-map.htm";
}

// Puts the case's values into the live model, writes the project under the case's name and then
// puts the model back. Returns the written path, or an empty string when a value was refused or
// the write failed. m_pDocument must not be null; WriteBatchFile checks it beforehand.
CString CParametrizationCenter::WriteCaseProject(const COptCenterCase& item, const CString& folder)
{
    // Both saves must come before the first SetParamValue, or the restore would bring back the
    // case's values instead of the user's.
    SaveCaseValues(item, m_savedValues);
    SaveGridTolerances(m_pDocument->GetModelRoot(), m_savedGrids);
    // Stops at the first part that has no object or refuses its value. Earlier parts are changed
    // by then, which is why the restore below runs whether or not this succeeded.
    const bool applied = std::all_of(
        item.parts.begin(), item.parts.end(),
        [](const auto& part)
        { return part->object && part->object->SetParamValue(part->property, part->value); });
    CString path;
    if (applied)
    {
        // The preprocessing data has to be rebuilt from the changed model before writing, and once
        // more after the restore.
        m_pDocument->RebuildPreprocData();
        (void)m_pDocument->GetPreprocModelData();
        path = folder + COptCenter::MakeCaseFileName(item.name);
        std::error_code error;
        // With the error code overload a missing or locked file does not throw. The outcome is
        // ignored, as WriteToFile decides success.
        std::filesystem::remove(path.str(), error);
        // A copy of the project: it keeps its own path, title and modified flag.
        if (!m_pDocument->WriteToFile(path.GetString()))
            path.Empty();
    }
    RestoreCaseModel(m_savedValues, m_savedGrids);
    m_savedValues.clear();
    m_savedGrids.clear();
    m_pDocument->RebuildPreprocData();
    // This notice can lead to OnUpdate, which may clear the map and destroy `item`. Nothing after
    // it may use `item`; the path is a separate string.
    m_pDocument->NotifyUpdate(this, kCaseRestoredHints, nullptr);
    return path;
}

// Returns how many case projects were written. `batchStored` becomes true only if the batch list
// and the map page were both stored as well, so a positive count can come with false.
int CParametrizationCenter::WriteBatchFile(const CString& batchPath, bool* batchStored)
{
    if (batchStored)
        *batchStored = false;
    if (!m_pDocument || CountCasesToWrite() == 0)
        return 0;
    const CString folder = FolderOf(batchPath);
    CBatchList list;
    int written = 0;
    // The restore notice may drop rows and with them the case map: walk by index and stop
    // when the map is gone.
    for (int i = 0; i < GetCaseCount(); ++i)
    {
        COptCenterCase& item = *m_cases[static_cast<std::size_t>(i)];
        if (item.status != COptCenterCase::kWaiting)
            continue;
        const CString path = WriteCaseProject(item, folder);
        // Only the address of `item` is used here, because the case itself may be gone. The bounds
        // test must come first, since the map may have become shorter.
        if (i >= GetCaseCount() || m_cases[static_cast<std::size_t>(i)].get() != &item)
            break;
        if (path.IsEmpty())
        {
            // One failed case does not end the run; the remaining ones are still tried.
            item.status = 0;
            continue;
        }
        list.InsertItem(list.GetCount(), new BatchItem(path));
        ++written;
    }
    // If no project was written, neither the list nor the page is produced. The page comes last
    // because it selects cases by the status the loop left behind.
    if (written > 0 && list.Store(batchPath))
    {
        const bool mapped = WriteMapHtml(GetMapFilePath(folder));
        if (batchStored)
            *batchStored = mapped;
    }
    return written;
}

// Writes a table with one line per waiting case and one column per part. Returns false if the file
// could not be opened, written or committed.
bool CParametrizationCenter::WriteMapHtml(const CString& path) const
{
    // The `%g` below takes its decimal mark from the current locale, so this scope must stay open
    // while the values are formatted.
    CLocaleScope cLocale;
    const CUnitsTable* units = m_pDocument ? &m_pDocument->GetUnitsTable() : nullptr;
    const char* const title = "List of Files";
    std::string page = "<html>\n<head>\n<title>";
    page += title;
    page += "</title>\n";
    // The head has to end inside an open h1 element, because the title and the closing tag are
    // added right after it.
    page += MakeHtmlPageHead();
    page += title;
    page += "</h1>\n<table class=\"pcb\" bgcolor=\"#000000\" border=\"0\" cellspacing=\"1\" "
            "cellpadding=\"4\">\n";

    page += "<tr bgcolor=\"#EEEEDD\" align=center>";
    page += "<td width=\"200\">File Name</td>";
    // The first case sets the columns, whatever its status. An empty map gives a page with just
    // the file name heading.
    const COptCenterCase* first = m_cases.empty() ? nullptr : m_cases.front().get();
    const std::size_t columns = first ? first->parts.size() : 0;
    for (std::size_t c = 0; c < columns; ++c)
    {
        const COptCenterCasePart& part = *first->parts[c];
        const int quantity = GetParamTypeQuantity(part.property);
        // Reads as object, line break, property and unit in brackets. With no unit name the text
        // ends in "()", and those are the two characters cut off below when the quantity is -1.
        CString heading = EscapeHtml(part.object ? part.object->GetName().GetString() : "") +
                          "<br>" + EscapeHtml(GetParamTypeName(part.property).GetString()) + "(" +
                          EscapeHtml(UnitNameOf(units, quantity).GetString()) + ")";
        // A property without a unit kind has no unit to name.
        if (quantity == -1)
            heading = heading.Left(heading.GetLength() - 2);
        page += "<td width=\"120\">";
        page += heading.str();
        page += "</td>";
    }
    page += "</tr>\n";

    for (const auto& item : m_cases)
    {
        if (item->status != COptCenterCase::kWaiting)
            continue;
        page += "<tr bgcolor=\"#FFFFFF\"><td>";
        page += EscapeHtml(item->name.GetString()).str();
        page += "</td>";
        // Bounded by the case's own parts too, as a map read from an archive may hold cases of
        // unequal length.
        for (std::size_t c = 0; c < columns && c < item->parts.size(); ++c)
        {
            const COptCenterCasePart& part = *item->parts[c];
            const int quantity = GetParamTypeQuantity(part.property);
            // Stored values are converted to the units named in the heading. Without a document
            // they are shown as stored.
            const double shown = units ? units->ToDisplay(quantity, part.value, false) : part.value;
            char value[64];
            // Six significant digits are shown, so 1234567 appears as 1.23457e+06. The page is for
            // reading, not for getting exact values back.
            std::snprintf(value, sizeof value, "%g", shown);
            page += "<td align=center> <span class=\"value\">";
            page += value;
            page += "</span></td>";
        }
        page += "</tr>\n";
    }
    page += "</table>\n</body>\n</html>\n";

    // The page declares iso-8859-1: names go out in that code page.
    CFileReplacement file(path.str());
    // Commit is reached only after the whole page was written.
    return file.IsOpen() && file.Write(Cp1252FromUtf8(page)) && file.Commit();
}

// ---- History --------------------------------------------------------------------------------

void CParametrizationCenter::PushHistory()
{
    // A new state after an undo discards the states that could have been redone. With five
    // snapshots and position 2, entries 3 and 4 go and the new one becomes entry 3.
    if (m_nHistoryPos + 1 < static_cast<int>(m_history.size()))
        m_history.erase(m_history.begin() + (m_nHistoryPos + 1), m_history.end());
    // When the history is full the oldest entry is dropped and the position stays, since the
    // others move down by one. Either way the position ends on the snapshot pushed below.
    if (static_cast<int>(m_history.size()) >= kMaxHistory)
        m_history.erase(m_history.begin());
    else
        ++m_nHistoryPos;
    Snapshot snapshot;
    for (const auto& row : m_rows)
        snapshot.rows.push_back(CopyRow(*row));
    snapshot.columnWidths = m_columnWidths;
    m_history.push_back(std::move(snapshot));
}

// Copies the rows again instead of moving them, so the snapshot can be restored repeatedly. The
// current rows are destroyed, which invalidates pointers from GetRow. The case map is not changed.
void CParametrizationCenter::RestoreSnapshot(const Snapshot& snapshot)
{
    m_columnWidths.clear();
    m_rows.clear();
    for (const auto& row : snapshot.rows)
        m_rows.push_back(CopyRow(*row));
    m_columnWidths = snapshot.columnWidths;
}

bool CParametrizationCenter::Undo()
{
    if (!CanUndo())
        return false;
    // The entry at the current position is the present state, so the step back comes before the
    // restore. This means PushHistory has to be called after a change, not before it: from
    // position 2, Undo restores entry 1 and Redo entry 2.
    --m_nHistoryPos;
    RestoreSnapshot(m_history[static_cast<std::size_t>(m_nHistoryPos)]);
    return true;
}

bool CParametrizationCenter::Redo()
{
    if (!CanRedo())
        return false;
    ++m_nHistoryPos;
    RestoreSnapshot(m_history[static_cast<std::size_t>(m_nHistoryPos)]);
    return true;
}

void CParametrizationCenter::ClearHistory()
{
    m_history.clear();
    // With -1 the next PushHistory lands on entry 0.
    m_nHistoryPos = -1;
}

// ---- Model changes --------------------------------------------------------------------------

void CParametrizationCenter::OnUpdate(const void* /*sender*/, std::uint64_t hints, CObject* object)
{
    // This block must run before the appearance check. When both hints arrive together, the
    // deleted node's rows are then gone before IsParamSupported is called on their objects.
    if ((hints & kHintNodeDeleted) && object)
    {
        // Compared by address only: the node may be half destroyed already.
        const auto isNode = [object](const CNodeObj* held)
        { return held && static_cast<const CObject*>(held) == object; };
        const auto before = m_rows.size();
        m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(),
                                    [&](const auto& row) { return isNode(row->GetObject()); }),
                     m_rows.end());
        // Every case has the same parts, but a damaged or older map may not: look at all.
        const bool inCases = std::any_of(
            m_cases.begin(), m_cases.end(),
            [&](const auto& item)
            {
                return std::any_of(item->parts.begin(), item->parts.end(),
                                   [&](const auto& part) { return isNode(part->object); });
            });
        // The whole map is dropped, not just single cases, because it describes combinations of
        // rows that no longer exist and may point to the deleted node.
        if (m_rows.size() != before || inCases)
            RemoveAllCases();
    }
    // The model changed: rows may name properties their objects no longer have.
    if (hints & kHintAppearance)
    {
        const auto before = m_rows.size();
        m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(),
                                    [](const auto& row)
                                    {
                                        // Rows with no object chosen yet are kept, as there is
                                        // nothing to check their property against.
                                        const CNodeObj* node = row->GetObject();
                                        return node && !node->IsParamSupported(row->GetProperty());
                                    }),
                     m_rows.end());
        if (m_rows.size() != before)
            RemoveAllCases();
    }
}

// ---- Stored form ----------------------------------------------------------------------------

void CParametrizationCenter::Serialize(CArchive& ar)
{
    using namespace study_archive;
    if (ar.IsStoring())
    {
        // Rows, cases, width count and widths are written in this order, and the reading branch
        // must match it. The history is not stored.
        WriteList(ar, m_rows);
        WriteList(ar, m_cases);
        ar << static_cast<std::int32_t>(m_columnWidths.size());
        for (const int width : m_columnWidths)
            ar << static_cast<std::int32_t>(width);
        return;
    }
    // Everything held is cleared before reading, including the undo history and saved model
    // values, so nothing from the former study mixes with the stored one.
    RemoveAllCases();
    RemoveAllRows();
    ClearHistory();
    m_savedValues.clear();
    m_savedGrids.clear();
    m_columnWidths.clear();
    // A study read with its project belongs to that project, whichever document is active.
    if (auto* document = dynamic_cast<CSorvikDoc*>(ar.m_pDocument))
        m_pDocument = document;
    ReadList(ar, m_rows);
    ReadList(ar, m_cases);
    const std::int32_t count = ReadStoredCount(ar, sizeof(std::int32_t));
    m_columnWidths.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
    {
        // Read through a 32-bit variable because that is the size written, whatever the size of
        // int.
        std::int32_t width = 0;
        ar >> width;
        m_columnWidths.push_back(width);
    }
}
