// CPreferencesDlg: the modal "Options" sheet over the user's settings (the profile): program
// behaviour, colours, confirmations, snapping and the defaults of new documents, plus the
// current document's snap steps and radius. Each page copies its values when it opens and
// writes them on OK; Reset writes every default at once. CPrefUtilPage is the pages' base.
#pragma once

#include "platform/window/CPropertyPage.h"
#include "ui/CPropertySheetWithControls.h"

#include <memory>
#include <vector>

class CAppProfile;
class CSorvikDoc;

/// A page of the Options sheet: it copies its stored values with LoadFromProfile.
class CPrefUtilPage : public CPropertyPage
{
    DECLARE_DYNAMIC(CPrefUtilPage)

public:
    CPrefUtilPage(UINT nIDTemplate, CAppProfile* profile, CSorvikDoc* document);
    /// The stored values into the page's fields.
    virtual void LoadFromProfile() {}

protected:
    CAppProfile* m_pProfile;
    /// May be null.
    CSorvikDoc* m_pDocument;
};

class CPreferencesDlg : public CPropertySheetWithControls
{
    DECLARE_DYNAMIC(CPreferencesDlg)

public:
    CPreferencesDlg(CAppProfile* profile, CSorvikDoc* document, CWnd* parent);
    ~CPreferencesDlg() override;

    /// The page the last sheet of this program run closed on; new sheets start there.
    static int GetLastPage();
    static void SetLastPage(int page);

    CPrefUtilPage& GetPage(int index) const { return *m_pages[static_cast<std::size_t>(index)]; }

protected:
    void OnDestroy();
    /// Every shown page stores its fields, then every value goes back to its default, in the
    /// profile and in the document's project settings, and the pages show them.
    void OnReset();

    DECLARE_MESSAGE_MAP()

private:
    CAppProfile* m_pProfile;
    CSorvikDoc* m_pDocument;
    std::vector<std::unique_ptr<CPrefUtilPage>> m_pages;
};

/// Runs the sheet over the application's profile; how it ended.
int RunPreferencesDialog(CSorvikDoc* document, CWnd* parent);
