// The viewer main frame's command table.
#include "viewer/mainframe/MainFrameCommands.h"

namespace
{

// For commands without a check mark: the second value, the check, stays off.
TCommandState Enabled(bool enabled)
{
    return {enabled, false};
}

// A bar's command stays enabled while the bar is hidden, since the same command has to bring it
// back; only the check mark follows the bar.
TCommandState Shown(bool shown)
{
    return {true, shown};
}

// Each row pairs a command's id and menu path, null where it has none, with a function that works
// out its state from the TMainFrameState it is given. The functions capture nothing, so the table
// can be constant and the same state gives the same answer. Two ids may share a state: 33167 and
// 33168 both follow the section bar and so agree.
constexpr TMainFrameCommand kCommands[] = {
    {33189, "&View/&Tools Bar", [](const TMainFrameState& s) { return Shown(s.toolsBarShown); }},
    {33080, "&View/V&ariables Bar",
     [](const TMainFrameState& s) { return Shown(s.variablesBarShown); }},
    {33058, "&Sections/Create Information &Area\tI",
     [](const TMainFrameState& s) { return Shown(s.infoBarShown); }},
    {33168, "&Tools/Section Bar\tC",
     [](const TMainFrameState& s) { return Shown(s.sectionBarShown); }},
    {33167, nullptr, [](const TMainFrameState& s) { return Shown(s.sectionBarShown); }},
    {33170, "&Tools/&Measure\tM",
     [](const TMainFrameState& s) {
         // Without the dialog the command is disabled and unchecked, whatever measureShown says.
         return TCommandState{s.measureExists, s.measureExists && s.measureShown};
     }},
    {33067, "&Tools/Pro&be Bar\tP",
     [](const TMainFrameState& s) { return Shown(s.probeBarShown); }},
    {33190, "&Tools/&Visualization Bar\tV",
     [](const TMainFrameState& s) { return Shown(s.visualBarShown); }},
    // A steady result has no time steps to show, whatever the bar's window does.
    {33179, "&Tools/&Transient Bar\tT",
     [](const TMainFrameState& s)
     {
         // One time step disables the command and clears its check even while the bar is shown;
         // two steps are enough to enable it.
         const bool transient = s.timeSteps >= 2;
         return TCommandState{transient, transient && s.transientBarShown};
     }},
    // Its toolbar button stays pressed while the dialog runs.
    {33079, "&Tools/&Units\tU",
     [](const TMainFrameState& s) { return TCommandState{true, s.unitsSetupRunning}; }},
    {33048, "3D Window/Viewing &Options...",
     [](const TMainFrameState& s) { return Enabled(s.sceneViewExists); }},
    {33072, "2D Window/Viewing &Options...",
     [](const TMainFrameState& s) { return Enabled(s.sectionViewExists); }},
    {33074, nullptr, [](const TMainFrameState& s) { return Enabled(s.sceneViewExists); }},
    {33076, nullptr, [](const TMainFrameState& s) { return Enabled(s.sceneViewExists); }},
    {33199, "Vis&ualization/&Animation Options...",
     [](const TMainFrameState& s) { return Enabled(s.sceneViewExists); }},
    {33095, nullptr, [](const TMainFrameState&) { return Enabled(true); }},
    {33096, "&Window/&Minimize All",
     [](const TMainFrameState& s) { return Enabled(s.frameNotMinimized); }},
    {33097, "&Window/&Restore All",
     [](const TMainFrameState& s) { return Enabled(s.frameMinimized); }},
    {33211, "&Window/Re&set All", [](const TMainFrameState&) { return Enabled(true); }},
};

} // namespace

// The span looks into the static table, so it stays valid for the whole run and keeps the table's
// order.
std::span<const TMainFrameCommand> GetMainFrameCommands()
{
    return kCommands;
}

// Searches from the top, so the first row with the id would win. The result points into the static
// table and is not the caller's to free; an id that is not listed gives null, which callers must
// check for.
const TMainFrameCommand* FindMainFrameCommand(UINT id)
{
    for (const TMainFrameCommand& command : kCommands)
        if (command.id == id)
            return &command;
    return nullptr;
}
