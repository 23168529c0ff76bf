// COptionsPageBase: what every page of the "Options" dialog shares: it is a child dialog of
// the Options dialog made from the viewer's own template, it loads and stores its controls by
// its data exchange, tells the dialog of each change the user makes, and has the window
// colour as its background.
#pragma once

#include "viewer/dialogs/IOptionsDlgPage.h"

#include "platform/window/CDialogEx.h"

#include <cstdint>

class COptionsDlg;
class CPlot3DDoc;
namespace quenvale
{
class CAppProfile;
}

class COptionsPageBase : public CDialogEx, public IOptionsDlgPage
{
public:
    /// `resource`: the template's file among the viewer's resources.
    COptionsPageBase(UINT templateId, const char* resource);

    /// Makes the page as a child window of `parent` (the dialog `owner` when null).
    BOOL CreatePage(COptionsDlg& owner, CWnd* parent = nullptr);
    /// The page whose change this one reports (itself by default): a sub-page reports its
    /// parent page's.
    void SetReportedPage(IOptionsDlgPage* page) { m_reported = page; }

    // IOptionsDlgPage
    void Load() override;
    void Store() override;

protected:
    /// A slider's move has ended (the track bar's end-of-track code of WM_HSCROLL).
    static constexpr UINT kEndTrack = 8;

    BOOL OnInitDialog() override;
    /// Gives the slider its range, a thumb 0.6 of its height and ticks at tenths.
    void SetUpSlider(int id, int low, int high);
    const CDialogTemplate* GetDialogTemplate() override;
    /// The user changed a control: the dialog hears of it.
    void ReportChange();
    /// Sends `hint` to the views of the current document.
    void NotifyViews(std::uint32_t hint) const;
    quenvale::CAppProfile& Profile() const;
    COptionsDlg* Owner() const { return m_owner; }

private:
    const char* m_resource;
    COptionsDlg* m_owner = nullptr;
    IOptionsDlgPage* m_reported = nullptr;
};
