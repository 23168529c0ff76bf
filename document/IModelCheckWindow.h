// IModelCheckWindow: the modeless Model Check window as the document reaches it: opened when a
// run stops on conflicts or the user asks to see the warnings, refreshed after an automatic
// check, and turned to one of its pages. The application registers its own; headless there is
// no window to open.
#pragma once

#include "platform/TRegistry.h"

class CSorvikDoc;
class CString;

class IModelCheckWindow
{
public:
    /// Opens the document's Model Check window, or brings it forward when it is open.
    virtual void Open(CSorvikDoc& document) = 0;
    /// Refreshes the lists of the document's window when it is open.
    virtual void Refresh(CSorvikDoc& document) = 0;
    /// Shows one of the open window's category pages (0 to 6: Component Conflicts,
    /// Properties Conflicts, Closely Spaced, Mates, Fan Velocity, Thermal Conductivity,
    /// Miscellaneous); the Mates page searches for `text`. Nothing when no window is open.
    virtual void ShowCategoryPage(CSorvikDoc& document, int position, const CString& text) = 0;

protected:
    IModelCheckWindow() = default;
    IModelCheckWindow(const IModelCheckWindow&) = default;
    IModelCheckWindow& operator=(const IModelCheckWindow&) = default;
    ~IModelCheckWindow() = default;
};

/// Headless: nothing opens and nothing is refreshed.
template <> IModelCheckWindow& TRegistry<IModelCheckWindow>::Headless();
