// CWxStackSizer: one layout slot shared by windows that lie over each other.
#pragma once

#include <wx/sizer.h>

/// Each child gets the whole slot (or its own height, centred, when it does not stretch), and
/// the slot is as large as the largest child, shown or not, so that switching between them
/// moves nothing.
class CWxStackSizer : public wxSizer
{
public:
    wxSize CalcMin() override;
    void RepositionChildren(const wxSize& minSize) override;
};
