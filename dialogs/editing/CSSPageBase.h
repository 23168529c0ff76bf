// CSSPageBase: what the pages of the solver settings sheet share: the settings and the
// document they edit, and OK as one step that either saves every field of the page into the
// settings or, when a field fails its exchange, writes nothing and keeps the sheet open.
#pragma once

#include "platform/window/CPropertyPage.h"

class CSolverSettings;
class CSorvikDoc;

class CSSPageBase : public CPropertyPage
{
    DECLARE_DYNAMIC(CSSPageBase)

public:
    CSSPageBase(UINT nIDTemplate, CSolverSettings* settings, CSorvikDoc* document);

    CSolverSettings* GetSettings() const { return m_pSettings; }
    CSorvikDoc* GetDocument() const { return m_pDocument; }

    /// Saves the fields and writes them into the settings; FALSE (nothing written) when a
    /// field failed.
    virtual BOOL StoreSettings() = 0;

protected:
    BOOL OnApply() override;
    void OnOK() override;

    CSolverSettings* m_pSettings;
    CSorvikDoc* m_pDocument;
};

/// Ctrl+Shift+H: a key-down of H (either case) while Shift and Ctrl are held.
bool IsSolverExpertKey(const MSG* pMsg);
