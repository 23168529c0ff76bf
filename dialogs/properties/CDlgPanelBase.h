// CDlgPanelBase: the base of embedded panels, child dialogs placed inside a host dialog. The
// host loads and saves a panel's fields in its own data exchange (DDX_Panel), and the panel's
// unit labels report unit changes to the host's listener, so the host saves and reloads every
// field around the change. A panel made for a themed look paints its background in the system
// window colour, so that it blends into the themed pages it sits on; otherwise it keeps the
// dialog colour. Controls that paint themselves on a panel (unit labels) ask it which of the
// two it shows.
#pragma once

#include "ui/CUtilDlgBase.h"

#include "foundation/IPanelBackground.h"
#include "foundation/dialogs/IUnitLabelListener.h"

class CDlgPanelBase : public CUtilDlgBase, public IPanelBackground, public IUnitLabelListener
{
    DECLARE_DYNAMIC(CDlgPanelBase)

public:
    /// `windowBackground`: whether the panel paints in the window colour. The toolkit here
    /// always draws with a visual theme, so that is the default; the classic look passes false.
    explicit CDlgPanelBase(bool windowBackground = true);
    ~CDlgPanelBase() override;

    /// Creates the panel as a child dialog of the host from the template whose id is the low
    /// 16 bits of `nIDTemplate`, after taking the host's unit listener.
    [[nodiscard]] BOOL CreatePanel(UINT nIDTemplate, CWnd* pHost);
    /// As CreatePanel, then puts the panel where the host's placeholder control is (the
    /// layout places the panel in the placeholder's stead). FALSE when the panel could not be
    /// made or the host has no such control; the panel then stays where its template put it.
    /// `nFlags` is accepted for the callers' sake: the layout decides the panel's place.
    [[nodiscard]] BOOL CreateOverControl(UINT nIDTemplate, int nPlaceholderID, CWnd* pHost,
                                         UINT nFlags = 0);

    bool HasWindowBackground() const override { return m_bWindowBackground; }

    /// The listener the panel's unit labels report to: the host property dialog, or the one
    /// its host panel reports to; null for another host.
    IUnitLabelListener* GetHostListener() const { return m_pHostListener; }

    /// Checks the saved fields together; FALSE keeps the host open (the panel has told why).
    virtual BOOL ValidateData() { return TRUE; }
    /// Shows the selected units in the panel's unit labels.
    virtual void UpdateUnitLabels() {}

    /// Saves the fields when the panel is shown; a hidden panel is left alone.
    void OnUnitsChanging() override;
    /// The application hears of the change; a shown panel refreshes its labels and fields.
    void OnUnitsChanged() override;

    /// Runs the panel's own exchange with `pDX` (see DDX_Panel).
    void ExchangePanelData(CDataExchange* pDX) { DoDataExchange(pDX); }

protected:
    /// Sets the window colour as background when the panel uses it. The fields are not loaded
    /// here: the host loads them in its own data exchange.
    BOOL OnInitDialog() override;

private:
    void SetHostListener(CWnd* pHost);

    const bool m_bWindowBackground;
    IUnitLabelListener* m_pHostListener = nullptr;
};

/// Exchanges the panel's fields in the host's direction. A field of the panel that fails
/// fails the host's whole exchange, with the panel's control focused.
void DDX_Panel(CDataExchange* pDX, CDlgPanelBase& panel);
