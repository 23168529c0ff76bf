// CWxDialogPeer: a dialog (or a child dialog's panel) on the wxWidgets back end: its title,
// closing by the window's close box or the Escape key, which the layer decides on, the keys
// its pre-translation filters see first, and its size following its collapsible controls.
#pragma once

#include "platform/wx/CWxPeer.h"

#include <wx/gdicmn.h>

class CWxDialogPeer : public CWxPeer
{
public:
    using CWxPeer::CWxPeer;

    CString GetText() const override;
    void SetText(const CString& text) override;

    /// The client size the template asks for: the dialog never fits itself smaller.
    void SetTemplateClientSize(const wxSize& size) { m_templateClientSize = size; }
    /// Lays the controls out again after a collapsible one was shown or hidden. A top-level
    /// dialog takes the size its controls need, at least the template's; one the user may
    /// resize only grows to it.
    void FitToLayout();
    /// A top-level dialog keeps at least this size (its layout may ask for more).
    void SetMinTrackSize(CSize size) override;

protected:
    void BindKindEvents() override;

private:
    /// The layer's window that a key in this dialog goes to: the focus window's, or the
    /// dialog's own when the focus is elsewhere.
    CWndPeer* KeyTarget() const;
    /// Whether the focus is one of the layer's one-line edits (or combo boxes); the toolkit's
    /// in-place editors of trees and grids are not.
    bool FocusIsOneLineEdit() const;
    /// Whether the layer's window with the focus asks for every key (WM_GETDLGCODE).
    bool FocusWantsAllKeys() const;
    /// Raises the window's least size to the tracking size and grows a smaller window to it.
    void ApplyMinTrackSize();

    wxSize m_templateClientSize{-1, -1};
};
