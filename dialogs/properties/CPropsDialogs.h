// CPropsDialogs: the property dialogs that the model's property sets open for their
// components, found by the set's kind code in a table of dialog factories. A kind with no row
// answers as the headless default does: no dialog, nothing changed. The application registers
// one at start-up; tests may make one over a table of their own.
#pragma once

#include "model/IPropsDialogs.h"

#include <span>

class CPropDlgBase;

class CPropsDialogs : public IPropsDialogs
{
public:
    /// Makes the dialog of one kind (not yet created as a window) on the set, the component
    /// (or null), the document and the parent. With `distributePower` the dialog shows its
    /// power panel, whose check box state goes in and comes back through the int.
    using TMakeDialog = CPropDlgBase* (*)(CModelProps& props, CCompObj* component,
                                          IModelDocument* document, CWnd* parent,
                                          int* distributePower);
    struct TKindDialog
    {
        int kind;
        TMakeDialog make;
    };

    /// The program's table of kind dialogs.
    static std::span<const TKindDialog> GetProgramTable();

    /// Over the program's table.
    CPropsDialogs();
    /// Over another table (not copied; it must outlive this object).
    explicit CPropsDialogs(std::span<const TKindDialog> table);

    bool RunPropsDialog(CModelProps& props, CCompObj* component, IModelDocument* document,
                        CWnd* parent, int* distributePower) override;
    CWnd* CreatePropsDialog(CModelProps& props, CCompObj* component, IModelDocument* document,
                            CWnd* parent) override;

    /// The factory of a kind, or null.
    TMakeDialog Find(int kind) const;

private:
    std::span<const TKindDialog> m_table;
};
