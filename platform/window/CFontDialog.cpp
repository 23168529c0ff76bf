// CFontDialog: the font chooser of the window host.
#include "platform/window/CFontDialog.h"

#include "platform/IUiService.h"
#include "platform/window/CWnd.h"
#include "platform/window/IWindowHost.h"

// Keeps its own copy of a font, offers it to the window host's chooser and replaces it only on OK.
CFontDialog::CFontDialog(const LOGFONT* initial, CWnd* parent) : m_pParentWnd(parent)
{
    if (initial)
        m_font = *initial;
}

int CFontDialog::DoModal()
{
    CFontDialogRequest request;
    request.font = m_font;
    request.owner = m_pParentWnd ? m_pParentWnd->GetPeer() : nullptr;
    if (!TRegistry<IWindowHost>::Get().RunFontDialog(request))
        return IDCANCEL;
    m_font = request.font;
    // The face name is a fixed array; ending it here stops later string reads from running past
    // it.
    m_font.lfFaceName[LF_FACESIZE - 1] = '\0';
    return IDOK;
}

void CFontDialog::GetCurrentFont(LOGFONT* font) const
{
    if (font)
        *font = m_font;
}
