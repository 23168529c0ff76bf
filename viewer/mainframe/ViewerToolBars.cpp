// The viewer main frame's toolbar tables.
#include "viewer/mainframe/ViewerToolBars.h"

#include <iterator>

namespace
{

// Holds the toolbar tables as constants and hands them out as spans, so callers get views of
// static data and own nothing. A command of 0 is a separator, and order in a table is order on the
// bar.
constexpr UINT kStandard[] = {
    57601, 33018, 33119, 33062, 33015, 33194, 0,     33061, 33068, 33082, 0,
    33056, 33151, 57643, 57644, 0,     33127, 33128, 33129, 33130, 33131, 33008,
    0,     33198, 33187, 0,     33035, 33167, 33041, 33040, 33039, 0,     33193,
    33196, 33197, 33042, 0,     33098, 0,     33170, 57670,
};
// Stops the build when an entry is added or lost without this count being changed too.
static_assert(std::size(kStandard) == 41);

constexpr struct
{
    UINT command;
    const char* popup;
} kDropDowns[] = {{57601, "Open"}, {33015, "Save Image"}, {33198, "Vizualization"}};

constexpr TTextButton kTools[] = {
    {33067, "Probe"},   {33168, "Section"},   {33190, "Visualization"},
    {33144, "Options"}, {33064, "Palette"},   {0, nullptr},
    {33170, "Measure"}, {33179, "Transient"}, {33079, "Units"},
};

} // namespace

std::span<const UINT> GetStandardToolBarButtons()
{
    return kStandard;
}

const char* GetStandardDropDownPopup(UINT command)
{
    // Commands outside the three rows fall through to null, separators included.
    for (const auto& dropDown : kDropDowns)
        if (dropDown.command == command)
            return dropDown.popup;
    return nullptr;
}

std::span<const TTextButton> GetToolsToolBarButtons()
{
    return kTools;
}

CString FormatToolButtonText(const char* text)
{
    return CString("   ") + text + "   ";
}
