// IObjectInfoPagePeer: the window side of the object information page: an HTML view that shows
// the page's text and reports clicks on its links, and the pop-up menu of a quantity's units.
// The wxWidgets back end implements it with an HTML window; tests record what it is given.
#pragma once

#include "platform/CString.h"

#include <vector>

class IObjectInfoPagePeer
{
public:
    /// Replaces the shown text (an HTML page) and repaints.
    virtual void SetPageText(const CString& html) = 0;
    /// Offers `names` at the pointer, `checked` marked; the chosen index, or -1 when the user
    /// chose nothing.
    virtual int TrackUnitMenu(const std::vector<CString>& names, int checked) = 0;

protected:
    IObjectInfoPagePeer() = default;
    IObjectInfoPagePeer(const IObjectInfoPagePeer&) = default;
    IObjectInfoPagePeer& operator=(const IObjectInfoPagePeer&) = default;
    ~IObjectInfoPagePeer() = default;
};

/// What the objects-manager tree has chosen when there is no current object: a settings row,
/// a grid row or a mate. `key` tells rows apart between refreshes.
struct TObjectInfoRow
{
    enum EKind
    {
        kGlobalSettings = 0,
        kSolverSettings = 1,
        kGridSettings = 2,
        kMate = 3,
        kOther = 4,
    };
    const void* key = nullptr;
    int kind = kOther;
    /// The section of a settings or grid row; -1 for the group row (all sections).
    int section = -1;
    /// A mate row's node path.
    CString path;
};

/// The tree of the objects manager, as the page asks it for its current row.
class IObjectInfoRowSource
{
public:
    /// False when no row is chosen.
    virtual bool GetCurrentInfoRow(TObjectInfoRow& row) const = 0;

protected:
    IObjectInfoRowSource() = default;
    IObjectInfoRowSource(const IObjectInfoRowSource&) = default;
    IObjectInfoRowSource& operator=(const IObjectInfoRowSource&) = default;
    ~IObjectInfoRowSource() = default;
};
