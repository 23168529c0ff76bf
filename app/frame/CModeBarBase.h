// CModeBarBase: the common base of the mode bars the parameters bar hosts and of the package
// mode bar's size pages: modeless child dialogs that listen to the document's update hints
// and show every length in the user's unit. Enter applies the fields (ApplyData), Escape gives
// the focus back to the main window, and commands the bar does not handle itself go on to the
// document's routing (so the Properties, Painting and grid command buttons reach it).
#pragma once

#include "ui/CUtilDlgBase.h"

#include "foundation/IUpdateListener.h"
#include "foundation/dialogs/IUnitLabelListener.h"

#include <cstdint>
#include <initializer_list>

class CSorvikDoc;
class IFrameApp;

class CModeBarBase : public CUtilDlgBase, public IUpdateListener, public IUnitLabelListener
{
    DECLARE_DYNAMIC(CModeBarBase)

public:
    /// The quantities of the units table the bars show.
    static constexpr int kLengthQuantity = 9;
    static constexpr int kAngleQuantity = 1;
    /// The hit-test answer of the bars' background.
    static constexpr LRESULT kHitTransparent = -1;

    CModeBarBase(UINT nIDTemplate, IFrameApp& app);
    ~CModeBarBase() override;

    /// Creates the bar's window on its template as a child of `parent`.
    [[nodiscard]] BOOL CreateBar(CWnd* parent);

    /// The dialog's own routing first, then the document's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    /// Acts on the exchanged fields (Enter, Apply).
    virtual void ApplyData() = 0;
    /// Shows the selected units in the bar's unit labels.
    virtual void UpdateUnitLabels() = 0;

    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override;
    void OnUnitsChanging() override {}
    /// The application hears of the change: hint 2 to everyone, the units table saved.
    void OnUnitsChanged() override;

    CSorvikDoc* GetDocument() const { return m_pDoc; }
    IFrameApp& GetApp() const { return m_app; }

protected:
    /// Exchanges the fields; when that succeeds, ApplyData.
    void OnOK() override;
    /// The focus goes back to the main window; the bar stays.
    void OnCancel() override;

    /// Mouse actions on the bar's own background fall through to the pane ("transparent").
    LRESULT OnNcHitTest(CPoint point);

    DECLARE_MESSAGE_MAP()

    /// The document becomes the application's current one.
    void TakeActiveDocument();
    /// Each listed control enabled or not; missing ones are skipped.
    void EnableItems(std::initializer_list<int> ids, BOOL enable);
    void ShowItems(std::initializer_list<int> ids, BOOL show);
    void EnableItem(int id, BOOL enable) { EnableItems({id}, enable); }

    IFrameApp& m_app;
    CSorvikDoc* m_pDoc = nullptr;
};
