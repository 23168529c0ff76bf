// CColorDialog over the back end's colour chooser.
#include "platform/window/CColorDialog.h"

#include "platform/IUiService.h"
#include "platform/window/CWnd.h"
#include "platform/window/IWindowHost.h"

#include <algorithm>

// Runs the colour chooser by copying m_cc into a request, letting the window host edit it, and
// copying the results back. The constructor points the custom colours at one static array, so
// edits made in one chooser appear in the next. The chosen colour reaches m_cc only when the host
// reports a choice.
CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd)
    : m_pParentWnd(pParentWnd)
{
    m_cc.rgbResult = clrInit & 0x00FFFFFF;
    m_cc.Flags = dwFlags | CC_RGBINIT;
    m_cc.lpCustColors = GetSavedCustomColors();
}

COLORREF* CColorDialog::GetSavedCustomColors()
{
    static COLORREF colors[16] = {
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    };
    return colors;
}

int CColorDialog::DoModal()
{
    CColorDialogRequest request;
    // Masked again because SetCurrentColor stores its value unmasked; 0xFF123456 goes out as
    // 0x00123456.
    request.color = m_cc.rgbResult & 0x00FFFFFF;
    // A caller's own array must hold sixteen entries, since both copies run over all of them.
    if (m_cc.lpCustColors)
        std::copy(m_cc.lpCustColors, m_cc.lpCustColors + 16, request.customColors);
    request.fullOpen = (m_cc.Flags & CC_FULLOPEN) != 0;
    request.owner = m_pParentWnd ? m_pParentWnd->GetPeer() : nullptr;
    const bool chosen = TRegistry<IWindowHost>::Get().RunColorDialog(request);
    if (m_cc.lpCustColors)
    {
        for (int i = 0; i < 16; ++i)
            m_cc.lpCustColors[i] = request.customColors[i] & 0x00FFFFFF;
    }
    // On cancel rgbResult keeps the colour it had before the call.
    if (!chosen)
        return IDCANCEL;
    m_cc.rgbResult = request.color & 0x00FFFFFF;
    return IDOK;
}
