// CDlgPanelBase: the base of embedded panels, child dialogs placed inside a host dialog. A
// panel made for a themed look paints its background in the system window colour, so that it
// blends into the themed pages it sits on; otherwise it keeps the dialog colour. Controls that
// paint themselves on a panel (unit labels) ask it which of the two it shows.
#pragma once

#include "foundation/IPanelBackground.h"
#include "platform/window/CDialogEx.h"

class CDlgPanelBase : public CDialogEx, public IPanelBackground
{
    DECLARE_DYNAMIC(CDlgPanelBase)

public:
    /// `windowBackground`: whether the panel paints in the window colour. The toolkit here
    /// always draws with a visual theme, so that is the default; the classic look passes false.
    explicit CDlgPanelBase(bool windowBackground = true);
    ~CDlgPanelBase() override;

    /// Creates the panel as a child dialog of the host from the template whose id is the low
    /// 16 bits of `nIDTemplate`.
    [[nodiscard]] BOOL CreatePanel(UINT nIDTemplate, CWnd* pHost);

    bool HasWindowBackground() const override { return m_bWindowBackground; }

protected:
    /// Sets the window colour as background when the panel uses it. The fields are not loaded
    /// here: the host loads them in its own data exchange.
    BOOL OnInitDialog() override;

private:
    const bool m_bWindowBackground;
};
