// CTippedStatic: a status line of the batch queue dialog. A text wider than the line is
// shortened with "..." (at its end, or in its middle after a kept head), and the full text
// shows in a tip while the mouse rests on the shortened line.
#pragma once

#include "foundation/dialogs/CMonitorProbeTip.h"

#include "platform/window/CStatic.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

/// The byte offsets at which the characters of a UTF-8 text start, and its length at the end:
/// shortened texts are cut between characters.
std::vector<std::size_t> TextCharacterStarts(const std::string& text);

/// The width in pixels of a text as a window shows it.
using TTextWidth = std::function<int(const CString&)>;

/// The text shortened to `width` as a status line shows it. Mode 0 puts "..." at the end,
/// mode 1 between the first `headLength` characters and as many last characters as fit.
/// `shortened` tells whether anything was left out.
CString ShortenStatusText(const CString& text, int headLength, int mode, int width,
                          const TTextWidth& measure, bool& shortened);

class CTippedStatic : public CStatic
{
public:
    /// Mode 0 shortens at the end, mode 1 in the middle.
    explicit CTippedStatic(int mode) : m_nMode(mode) {}

    /// Makes the tip window, owned by the line; the line must exist.
    BOOL CreateTip() { return m_tip.CreateTip(this); }
    /// Shows the text, shortened to the line's width; the tip is reset and hidden.
    void SetText(const CString& text, int headLength);

    const CString& GetFullText() const { return m_strFullText; }
    const CString& GetShownText() const { return m_strShownText; }
    bool IsShortened() const { return m_bShortened; }
    CMonitorProbeTip& GetTip() { return m_tip; }

protected:
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

private:
    CString m_strFullText;
    CString m_strShownText;
    bool m_bShortened = false;
    bool m_bTipShown = false;
    CMonitorProbeTip m_tip;
    int m_nMode;
};
