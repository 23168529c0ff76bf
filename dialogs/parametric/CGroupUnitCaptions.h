// CGroupUnitCaptions: unit-aware captions of group boxes. A group box draws its own caption,
// so a unit label cannot paint the unit into it; the caption's "%s" is replaced by the
// selected unit's name instead, each time the units change.
#pragma once

#include "platform/CString.h"

#include <vector>

class CUnitsTable;
class CWnd;

class CGroupUnitCaptions
{
public:
    /// Whether the holder's control is a group box; if so its caption is kept as the format
    /// and shown with the unit from now on.
    bool Bind(CWnd& holder, int id, int quantity, const CUnitsTable* table);
    /// Every bound caption in the selected units.
    void Update() const;

private:
    struct TCaption
    {
        CWnd* holder;
        int id;
        int quantity;
        CString format;
    };
    std::vector<TCaption> m_captions;
    const CUnitsTable* m_pTable = nullptr;
};
