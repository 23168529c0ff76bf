// CParametrizationCenter: a project's parametric study: rows that each vary one property of a
// model object over a list of values, the case map of every combination of the values, the
// widths of the editing grid's columns, and the undo history of the rows while the editor is
// open. The document owns it and stores it in the project. For the cases that are switched on
// it writes one project per case, the batch queue file that runs them and the page that lists
// them with their values.
#pragma once

#include "studies/COptCaseInstance.h"
#include "studies/COptCenterCase.h"
#include "studies/CGridSettingsUpdater.h"

#include "foundation/IUpdateListener.h"

#include "platform/CObject.h"
#include "platform/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CArchive;
class CNodeObj;
class CSorvikDoc;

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

    // ---- Files ---------------------------------------------------------------------------
    /// The project the study belongs to: the active one when made, the one it is read with.
    CSorvikDoc* GetDocument() const { return m_pDocument; }
    void SetDocument(CSorvikDoc* document) { m_pDocument = document; }
    /// The project's name for its case names: the file's name without folder and extension,
    /// or the new project's title while it has never been saved.
    CString GetProjectName() const;
    /// The batch queue file offered when saving: the project file's name without folder and
    /// extension (empty for a project never saved) and "-batch.sbf".
    CString GetBatchFileName() const;
    /// `folder` (ending with its separator), the project file's name without extension and
    /// "-map.htm".
    CString GetMapFilePath(const CString& folder) const;
    /// Writes, into the folder of `batchPath`, one project per case that is switched on, with
    /// the case's values applied and the model restored after each; a case whose values the
    /// model refuses is switched off and not written. When any was written, the batch queue
    /// file that runs them goes to `batchPath` and the list of the written cases beside it.
    /// The number of case projects written; `batchStored`, when given, tells whether the
    /// batch queue file and the list were written (false also when no case was).
    int WriteBatchFile(const CString& batchPath, bool* batchStored = nullptr);
    /// The page listing the cases that are switched on with their values in display units.
    /// False when it could not be written; an older page then stays as it was.
    bool WriteMapHtml(const CString& path) const;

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

    /// A row with its own new parameter holding a copy of the row's values.
    static std::unique_ptr<COptCaseInstance> CopyRow(const COptCaseInstance& row);
    void RestoreSnapshot(const Snapshot& snapshot);

    /// The project file's name without folder and extension; empty while never saved.
    CString GetProjectFileTitle() const;
    /// Applies a case, writes its project into `folder` and restores the model; the path
    /// written, or empty when the model refused a value or the file could not be written.
    CString WriteCaseProject(const COptCenterCase& item, const CString& folder);

    CSorvikDoc* m_pDocument = nullptr;
    std::vector<int> m_columnWidths;
    std::vector<std::unique_ptr<COptCaseInstance>> m_rows;
    std::vector<std::unique_ptr<COptCenterCase>> m_cases;
    /// Model values taken before a case was applied; never stored.
    std::vector<TSavedParamValue> m_savedValues;
    /// Object-grid tolerances taken before a case was applied; never stored.
    std::vector<TSavedGrid> m_savedGrids;
    std::vector<Snapshot> m_history;
    int m_nHistoryPos = -1;
};
