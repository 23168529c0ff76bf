// The parametric study's rows, case map, history and stored form.
#include "studies/CParametrizationCenter.h"

#include "studies/StudyArchive.h"

#include "model/IModelDocument.h"
#include "model/tree/CNodeObj.h"

#include "foundation/ArchiveValues.h"

#include "platform/CArchive.h"

#include <algorithm>

IMPLEMENT_SERIAL(CParametrizationCenter, CObject, 0)

namespace
{
constexpr const char* kProjectExtension = ".hcc";

std::vector<double> ValuesOf(const COptCaseInstance& row)
{
    const CCmdParameter* parameter = row.GetParameter();
    return parameter ? parameter->values : std::vector<double>();
}
} // namespace

CParametrizationCenter::CParametrizationCenter() = default;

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
    auto* parameter = new CCmdParameter;
    parameter->values = ValuesOf(row);
    copy->SetParameter(parameter);
    return copy;
}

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
    COptCaseInstance* const made = row.get();
    if (index == -1 || index >= GetRowCount())
        m_rows.push_back(std::move(row));
    else
        m_rows.insert(m_rows.begin() + std::max(index, 0), std::move(row));
    return made;
}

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

void CParametrizationCenter::BuildCases(const CString& projectName)
{
    RemoveAllCases();
    std::vector<const COptCaseInstance*> rows;
    std::vector<std::vector<double>> values;
    for (const auto& row : m_rows)
    {
        std::vector<double> rowValues = ValuesOf(*row);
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

    std::vector<std::size_t> at(rows.size(), 0);
    for (std::size_t c = 0; c < total; ++c)
    {
        auto item = std::make_unique<COptCenterCase>();
        for (std::size_t r = 0; r < rows.size(); ++r)
        {
            auto part = std::make_unique<COptCenterCasePart>();
            part->object = rows[r]->GetObject();
            part->property = rows[r]->GetProperty();
            part->value = values[r][at[r]];
            item->parts.push_back(std::move(part));
        }
        m_cases.push_back(std::move(item));
        // The last row varies fastest.
        for (std::size_t r = rows.size(); r-- > 0;)
        {
            if (++at[r] < values[r].size())
                break;
            at[r] = 0;
        }
    }

    const auto sameParts = [](const COptCenterCase& a, const COptCenterCase& b)
    {
        return a.parts.size() == b.parts.size() &&
               std::equal(a.parts.begin(), a.parts.end(), b.parts.begin(),
                          [](const auto& x, const auto& y)
                          {
                              return x->object == y->object && x->property == y->property &&
                                     x->value == y->value;
                          });
    };
    for (std::size_t i = 0; i < m_cases.size(); ++i)
    {
        const COptCenterCase& first = *m_cases[i];
        m_cases.erase(std::remove_if(m_cases.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                     m_cases.end(),
                                     [&](const auto& later) { return sameParts(first, *later); }),
                      m_cases.end());
    }
    for (std::size_t i = 0; i < m_cases.size(); ++i)
    {
        CString name;
        name.Format("%s-%d%s", projectName.GetString(), static_cast<int>(i + 1), kProjectExtension);
        m_cases[i]->name = name;
    }
}

int CParametrizationCenter::CountCasesToWrite() const
{
    return static_cast<int>(std::count_if(m_cases.begin(), m_cases.end(), [](const auto& item)
                                          { return item->status == COptCenterCase::kWaiting; }));
}

// ---- History --------------------------------------------------------------------------------

void CParametrizationCenter::PushHistory()
{
    if (m_nHistoryPos + 1 < static_cast<int>(m_history.size()))
        m_history.erase(m_history.begin() + (m_nHistoryPos + 1), m_history.end());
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
    m_nHistoryPos = -1;
}

// ---- Model changes --------------------------------------------------------------------------

void CParametrizationCenter::OnUpdate(const void* /*sender*/, std::uint64_t hints,
                                      CObject* object)
{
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
        const bool inCases =
            std::any_of(m_cases.begin(), m_cases.end(),
                        [&](const auto& item)
                        {
                            return std::any_of(item->parts.begin(), item->parts.end(),
                                               [&](const auto& part)
                                               { return isNode(part->object); });
                        });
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
        WriteList(ar, m_rows);
        WriteList(ar, m_cases);
        ar << static_cast<std::int32_t>(m_columnWidths.size());
        for (const int width : m_columnWidths)
            ar << static_cast<std::int32_t>(width);
        return;
    }
    RemoveAllCases();
    RemoveAllRows();
    ClearHistory();
    m_savedValues.clear();
    m_columnWidths.clear();
    ReadList(ar, m_rows);
    ReadList(ar, m_cases);
    const std::int32_t count = ReadStoredCount(ar, sizeof(std::int32_t));
    m_columnWidths.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
    {
        std::int32_t width = 0;
        ar >> width;
        m_columnWidths.push_back(width);
    }
}
