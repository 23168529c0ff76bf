// CSSRestartPage: the "Restart File" page of the solver settings sheet: whether the solver
// writes field (restart) files, their name, how often and how many are kept, each either typed
// or following the mode (every 100 iterations and 1 file steady, every 10 steps and 3 files
// transient).
#pragma once

#include "dialogs/editing/CSSPageBase.h"

#include "platform/CString.h"

class CSSRestartPage : public CSSPageBase
{
    DECLARE_DYNAMIC(CSSRestartPage)

public:
    CSSRestartPage(CSolverSettings* settings, CSorvikDoc* document);

    BOOL StoreSettings() override;
    /// The Steady/Transient page changed the mode: the automatic values follow.
    void SetTransient(bool transient);
    void UpdateAutoValues();

    void OnBrowse();
    void OnSaveRestart();
    void OnAutoFrequency();
    void OnAutoKeep();

    int m_bSaveRestart = 0;
    CString m_strFieldFile;
    int m_nFrequency = 0;
    int m_bAutoFrequency = 0;
    int m_nFilesToKeep = 0;
    int m_bAutoKeep = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()

private:
    bool m_bTransient;
};
