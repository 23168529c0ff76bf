// CUtilDlgBase: the plain base of the program's dialogs. It knows the application's units
// table, which derived dialogs hand to the unit-aware field exchange, and lets extra command
// targets (an editor embedded in the dialog) see commands, control notifications and
// update-command-UI requests before the dialog's own message map does.
#pragma once

#include "platform/window/CDialogEx.h"

#include <cstdint>
#include <memory>

class CUnitsTable;

class CUtilDlgBase : public CDialogEx
{
    DECLARE_DYNAMIC(CUtilDlgBase)

public:
    /// Takes the application's units table (see IDialogServices).
    explicit CUtilDlgBase(UINT nIDTemplate = 0, CWnd* pParentWnd = nullptr);
    ~CUtilDlgBase() override;

    /// Adds a target (not owned; it must outlive the dialog or stay registered only while it
    /// lives) after those added before; FALSE when it is registered already.
    [[nodiscard]] BOOL AddCmdTarget(CCmdTarget* pTarget);
    std::int32_t GetCmdTargetCount() const { return m_nTargets; }
    std::int32_t GetCmdTargetCapacity() const { return m_nTargetCapacity; }

    /// The extra targets in the order they were added, the first that handles ending the
    /// routing; then the dialog's own routing.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CUnitsTable* GetUnitsTable() const { return m_pUnitsTable; }

protected:
    CUnitsTable* m_pUnitsTable = nullptr;

private:
    /// The extra targets, not owned: items, count and capacity.
    std::unique_ptr<CCmdTarget*[]> m_pTargets;
    std::int32_t m_nTargets = 0;
    std::int32_t m_nTargetCapacity = 0;
};
