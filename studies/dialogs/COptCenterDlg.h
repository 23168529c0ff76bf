// COptCenterDlg: the modeless, resizable sheet on which the user sets up and runs the
// document's optimiser study: Study Type, Parameterization, Objective Function, Constraints
// and Case Map. The pages work directly on the study; there is no apply step. While the
// sheet is open it is the study's dialog (it hears the cases' progress) and the application
// keeps it as its open optimiser sheet. It cannot be closed while a study runs, nor while the
// Study Type page holds a value out of range; a modeless sheet deletes itself once its window
// is gone.
#pragma once

#include "studies/COptCenter.h"

#include "ui/CDlgAnchorLayout.h"
#include "ui/CPropertySheetWithControls.h"

#include "platform/CString.h"
#include "foundation/ProfileHelpers.h"

#include "platform/window/WinTypes.h"

#include <functional>
#include <memory>
#include <vector>

class CCmdTarget;
class COptCenterMethodPage;
class COptCenterTaskPage;
class CPropertyPage;
class CSorvikDoc;

class COptCenterDlg : public CPropertySheetWithControls, public IOptCenterDialog
{
public:
    static constexpr UINT kCaptionId = 1136;
    static constexpr int IDC_HELP_BUTTON = 11079;
    static constexpr int IDC_CLOSE_BUTTON = 11005;
    /// "You should stop optimization processing first."
    static constexpr UINT kStopFirstId = 649;
    static constexpr UINT kCloseTextId = 1220;
    static constexpr UINT kUndefinedTextId = 1221;
    static constexpr const char* kProductName = "Sorvik";
    /// The pages, in order.
    enum : int
    {
        kStudyTypePage = 0,
        kParameterizationPage = 1,
        kObjectivePage = 2,
        kConstraintsPage = 3,
        kCaseMapPage = 4,
        kPageCount = 5,
    };

    /// Takes the document's study (made on first use) and becomes its dialog; starts on the
    /// page that was active when the last sheet of this program run closed.
    COptCenterDlg(CSorvikDoc& document, CWnd* parent);
    ~COptCenterDlg() override;
    COptCenterDlg(const COptCenterDlg&) = delete;
    COptCenterDlg& operator=(const COptCenterDlg&) = delete;

    /// Makes the sheet's window, modeless; the sheet then deletes itself when its window is
    /// destroyed. FALSE when the window could not be made (the caller still owns the object).
    BOOL Create(CWnd* parent);
    bool IsModelessSheet() const { return m_bModeless; }

    /// The page the last sheet closed on; 0 at the start of the program.
    static int GetLastPage();
    static void SetLastPage(int page);

    /// Called once, when the sheet lets the application forget it (its close proceeds).
    void SetReleaseHandler(std::function<void()> release) { m_release = std::move(release); }
    /// Where the sheet's placement is kept between openings (may be null): applied when the
    /// sheet opens when one was stored, written when it closes.
    void SetPlacementStore(WINDOWPLACEMENT* store) { m_pPlacement = store; }

    /// Where the application's commands on the sheet's pages go (Show Monitor, Yield,
    /// Servers); may be null.
    void SetCommandTarget(CCmdTarget* target) { m_pCommands = target; }
    CCmdTarget* GetCommandTarget() const { return m_pCommands; }

    /// The main frame's idle update: the sheet's own push buttons and check boxes and the
    /// Case Map page's follow the target's command handlers.
    void UpdateControls(CCmdTarget* target);

    /// A case's progress (from the study): the Case Map page is brought forward and told.
    void OnCaseChanged(int status, int caseIndex, bool wholeTable) override;

    CSorvikDoc& GetDocument() const { return m_document; }
    COptCenter& GetStudy() const { return *m_pStudy; }
    COptCenterMethodPage& GetMethodPage() const { return *m_pMethodPage; }
    COptCenterTaskPage& GetTaskPage() const { return *m_pTaskPage; }
    /// "(undefined)": a function value not computed yet.
    const CString& GetUndefinedText() const { return m_strUndefined; }
    /// Set while the sheet activates its page again after a size change.
    bool IsRelayout() const { return m_bRelayout; }
    /// The smallest size the sheet may be given (its size when it was made).
    CSize GetMinTrackSize() const { return m_minTrackSize; }

    /// The close box and the Close button: refused while a study runs (649) and while the
    /// Study Type page holds a value out of range; otherwise the sheet goes.
    void OnClose();

protected:
    BOOL OnInitDialog() override;
    /// Esc closes as the close box does.
    void OnCancel() override;
    void OnOK() override {}
    void PostNcDestroy() override;
    void OnCloseButton();
    void OnHelpButton();
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CSorvikDoc& m_document;
    COptCenter* m_pStudy;
    std::vector<std::unique_ptr<CPropertyPage>> m_pages;
    COptCenterMethodPage* m_pMethodPage = nullptr;
    COptCenterTaskPage* m_pTaskPage = nullptr;
    CString m_strClose;
    CString m_strUndefined;
    CDlgAnchorLayout m_layout;
    CSize m_minTrackSize{0, 0};
    bool m_bModeless = false;
    bool m_bRelayout = false;
    bool m_bReleased = false;
    std::function<void()> m_release;
    WINDOWPLACEMENT* m_pPlacement = nullptr;
    CCmdTarget* m_pCommands = nullptr;
};
