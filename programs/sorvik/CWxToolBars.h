// CWxToolBars: the main frame's toolbars on wxAuiToolBar. Each toolbar row the frame made is
// filled with the visible buttons of its CToolBarBase (laid out again whenever they change),
// every button under the command's id in the frame, so clicks and update requests take the
// command route; drop-down buttons open their pop-up and hand the choice to CToolBars; the
// painting combo box draws the recently used paintings. The images are the SVG resources,
// loaded in one place.
#pragma once

#include "platform/window/WinTypes.h"

#include <wx/bmpbndl.h>

#include <memory>
#include <vector>

class CAppObj;
class CToolBars;
class CWxMainFrame;
class wxAuiToolBar;

/// The toolbar image of a command from its SVG resource, at 16 x 16; an empty bundle when
/// the command has none.
wxBitmapBundle LoadToolBarImage(UINT command);

class CWxToolBars
{
public:
    CWxToolBars(CWxMainFrame& frame, CAppObj& app, CToolBars& toolBars);
    ~CWxToolBars();
    CWxToolBars(const CWxToolBars&) = delete;
    CWxToolBars& operator=(const CWxToolBars&) = delete;

    /// The toolkit's toolbar of a control id; null for none.
    wxAuiToolBar* GetBar(UINT controlId) const;

    /// Marks the toolkit's update pass over the commands' states: a toolbar walks its buttons
    /// then, so a change of its buttons asked for meanwhile is made after the pass.
    class CUpdatePass
    {
    public:
        CUpdatePass();
        ~CUpdatePass();
        CUpdatePass(const CUpdatePass&) = delete;
        CUpdatePass& operator=(const CUpdatePass&) = delete;
    };

private:
    class CBarPeer;
    CWxMainFrame& m_frame;
    CToolBars& m_toolBars;
    std::vector<std::unique_ptr<CBarPeer>> m_bars;
};
