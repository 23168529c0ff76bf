// CIconedStatusLineWnd: the line under a study page's grid that tells what is wrong with the
// current row: an icon from a strip of six at the left and the text beside it, on the menu
// colour. A text shows the warning icon with it; no text clears both.
#pragma once

#include "platform/CString.h"
#include "platform/paint/CBitmap.h"
#include "platform/window/CWnd.h"

class CDC;

class CIconedStatusLineWnd : public CWnd
{
public:
    /// The strip of six 16 x 16 icons.
    static constexpr UINT kIconBitmap = 316;
    static constexpr int kIconSize = 16;
    static constexpr int kIconCount = 6;
    /// The icon a text is shown with.
    static constexpr int kWarningIcon = 3;
    /// The text starts this far from the left edge.
    static constexpr int kTextLeft = 21;

    /// Loads the icon strip (white shown as the menu colour); false when it is missing.
    bool LoadIcons();
    /// A text shows icon 3 with it; an empty text clears the text and the icon.
    void SetText(const CString& text);
    const CString& GetText() const { return m_strText; }
    /// -1 when no icon is drawn.
    int GetIcon() const { return m_nIcon; }

    /// Paints the line into a client rectangle: the menu colour, the icon at the top-left
    /// corner and the text, centred vertically, after the icon's place.
    void Paint(CDC& dc, const CRect& client) const;

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CBitmap m_icons;
    bool m_bIcons = false;
    CString m_strText;
    int m_nIcon = -1;
};
