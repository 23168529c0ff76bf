// CToolBar_Tools: the tools toolbar's buttons and texts.
#include "viewer/mainframe/CToolBar_Tools.h"

namespace
{

// Lists the tools toolbar's text buttons and pads the texts for display: "Units" gets three blanks
// on either side, and a window text "Tools" becomes " Tools:". The separator row has a null text,
// so test its command for 0 before formatting.
constexpr TTextButton kTextButtons[] = {
    {33067, "Probe"},   {33168, "Section"},   {33190, "Visualization"},
    {33144, "Options"}, {33064, "Palette"},   {0, nullptr},
    {33170, "Measure"}, {33179, "Transient"}, {kUnitsCommand, "Units"},
};

} // namespace

std::span<const TTextButton> CToolBar_Tools::GetButtons()
{
    return kTextButtons;
}

CString CToolBar_Tools::FormatButtonText(const char* text)
{
    return CString("   ") + text + "   ";
}

CString CToolBar_Tools::FormatLabel(const CString& windowText)
{
    return CString(" ") + windowText + ":";
}
