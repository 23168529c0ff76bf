// CParametrizationCenter: a project's parametric study: rows that each vary one property of a
// model object over a list of values, the case map of every combination of the values, the
// widths of the editing grid's columns, and the undo history of the rows while the editor is
// open. The document owns it and stores it in the project.
#pragma once

#include "studies/COptCaseInstance.h"
#include "studies/COptCenterCase.h"

#include "foundation/IUpdateListener.h"

#include "platform/CObject.h"
#include "platform/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CArchive;
class CNodeObj;

class CParametrizationCenter : public CObject, public IUpdateListener
{
    DECLARE_SERIAL(CParametrizationCenter)

public:
    /// Snapshots the history keeps at most.
    static constexpr int kMaxHistory = 10;

    CParametrizationCenter();
    ~CParametrizationCenter() override;
    CParametrizationCenter(const CParametrizationCenter&) = delete;
    CParametrizationCenter& operator=(const CParametrizationCenter&) = delete;

    /// Rows, cases and the column widths, each list after an int32 count.
    void Serialize(CArchive& ar) override;
    /// A node being deleted (bit 35) or a changed model (bit 12) drops the rows that no longer
    /// fit and then the case map.
    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override;

    // ---- Rows ----------------------------------------------------------------------------
    /// Makes a row with a private parameter. -1 appends an empty row; otherwise the row copies
    /// the template's values and property (not its object) and goes to the index (a negative
    /// index counts as 0, one at or past the end appends).
    COptCaseInstance* InsertRow(int index, const COptCaseInstance* templateRow);
    /// Deletes the row at a valid index; false otherwise.
    bool RemoveRow(int index);
    void RemoveAllRows();
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    /// The row at a valid index; null otherwise.
    COptCaseInstance* GetRow(int index) const;

    // ---- Cases ---------------------------------------------------------------------------
    void RemoveAllCases();
    int GetCaseCount() const { return static_cast<int>(m_cases.size()); }
    COptCenterCase* GetCase(int index) const;
    /// One case per combination of the values of the rows that have values, the last row
    /// varying fastest; repeated combinations are dropped and the cases are named after the
    /// project with their 1-based position and the project extension.
    void BuildCases(const CString& projectName);
    /// Cases that are to be written (status 1).
    int CountCasesToWrite() const;

    std::vector<int>& GetColumnWidths() { return m_columnWidths; }
    const std::vector<int>& GetColumnWidths() const { return m_columnWidths; }

    // ---- History -------------------------------------------------------------------------
    /// Records the rows and column widths as the newest snapshot, dropping any after the
    /// current one and the oldest beyond ten.
    void PushHistory();
    bool Undo();
    bool Redo();
    bool CanUndo() const { return !m_history.empty() && m_nHistoryPos > 0; }
    bool CanRedo() const
    {
        return m_nHistoryPos != -1 && m_nHistoryPos + 1 < static_cast<int>(m_history.size());
    }
    void ClearHistory();
    int GetHistoryCount() const { return static_cast<int>(m_history.size()); }
    int GetHistoryPosition() const { return m_nHistoryPos; }

private:
    struct Snapshot
    {
        std::vector<std::unique_ptr<COptCaseInstance>> rows;
        std::vector<int> columnWidths;
    };
    struct SavedValue
    {
        CNodeObj* object = nullptr;
        int property = -1;
        double value = 0.0;
    };

    /// A row with its own new parameter holding a copy of the row's values.
    static std::unique_ptr<COptCaseInstance> CopyRow(const COptCaseInstance& row);
    void RestoreSnapshot(const Snapshot& snapshot);

    std::vector<int> m_columnWidths;
    std::vector<std::unique_ptr<COptCaseInstance>> m_rows;
    std::vector<std::unique_ptr<COptCenterCase>> m_cases;
    /// Model values taken before a case was applied; never stored.
    std::vector<SavedValue> m_savedValues;
    std::vector<Snapshot> m_history;
    int m_nHistoryPos = -1;
};
