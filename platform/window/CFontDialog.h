// CFontDialog: the font chooser over a logical font: it opens on the font it is given and,
// on OK, holds the chosen one (height in pixels, weight, slant, underline, strike-out, face).
#pragma once

#include "platform/paint/CFont.h"
#include "platform/window/WinTypes.h"

class CWnd;

class CFontDialog
{
public:
    explicit CFontDialog(const LOGFONT* initial = nullptr, CWnd* parent = nullptr);
    virtual ~CFontDialog() = default;

    /// IDOK with the chosen font, or IDCANCEL (the font stays as given).
    virtual int DoModal();
    /// The chosen font; fields the chooser does not set keep their values from the start.
    void GetCurrentFont(LOGFONT* font) const;

private:
    LOGFONT m_font;
    CWnd* m_pParentWnd;
};
