// CContainerObj: the plain root container of the components tree and of an objects library's
// content. It is a group that cannot be moved, renamed, deleted, copied or selected, and
// offers no parameters.
#pragma once

#include "model/tree/CGroupObj.h"

class CContainerObj : public CGroupObj
{
    DECLARE_SERIAL(CContainerObj)

public:
    /// A group whose flags are exactly the container's protections (not collapsed).
    CContainerObj();
    CContainerObj(const CContainerObj& other) = default;

    CNodeObj* Clone() const override;
    CContainerObj* AsContainerObj() override { return this; }
    const CContainerObj* AsContainerObj() const override { return this; }

    bool IsSelectable() const override;
    int GetImageIndex() const override;
    int GetKindNameId() const override;

    // IParamProperty: nothing is offered.
    bool IsParamSupported(int type) const override;
    bool GetParamValue(int type, double& value) const override;
    bool SetParamValue(int type, double value) override;

    /// Schema 1: the group part under its class tag; schema 0 without the tag.
    void Serialize(CArchive& ar) override;
};

/// The container's flags at creation: size and position locked, no delete, rename,
/// disassembly, dragging or copying, drops go inside.
inline constexpr std::uint32_t kContainerFlags = 0x37E0;
