// CToolBar_Tools: the main frame's "Tools" toolbar: a label with the bar's name, then text
// buttons without pictures that toggle the bars and the measure dialog, open the options and
// the palette and run the units set-up. Its Units button stays pressed while that runs.
#pragma once

#include "platform/CString.h"
#include "platform/window/WinTypes.h"
#include "viewer/commands/ViewerCommandIds.h"

#include <span>

/// A button of the tools toolbar after its label slot.
struct TTextButton
{
    /// 0 for a separator.
    UINT command;
    const char* text;
};

class CToolBar_Tools
{
public:
    /// The window text's string.
    static constexpr unsigned int kTextId = 460;

    /// The nine buttons after the label slot.
    static std::span<const TTextButton> GetButtons();
    /// A button's text as the toolbar shows it: three blanks on either side.
    static CString FormatButtonText(const char* text);
    /// The label's text for the bar's window text: a blank, the text and a colon.
    static CString FormatLabel(const CString& windowText);

    /// The Units button's pressed state, while the units set-up runs.
    bool IsUnitsPressed() const { return m_bUnitsPressed; }
    void SetUnitsPressed(bool pressed) { m_bUnitsPressed = pressed; }

private:
    bool m_bUnitsPressed = false;
};
