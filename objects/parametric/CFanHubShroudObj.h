// CFanHubShroudObj: an axial fan in the model tree. Resizing in x and y moves and stretches
// its parts in place.
#pragma once

#include "objects/parametric/CFanKindObj.h"

class CFanHubShroudLayout;

class CFanHubShroudObj : public CFanKindObj
{
    DECLARE_SERIAL(CFanHubShroudObj)

public:
    static constexpr unsigned int kSchema = 0;
    static constexpr int kImageIndex = 43;
    static constexpr int kFailedImageIndex = 63;
    static constexpr int kKindNameId = 1457;

    /// A layout of its constructor values; node flag 0x20 cleared.
    CFanHubShroudObj();
    CFanHubShroudObj(const CFanHubShroudObj& other) = default;

    CNodeObj* Clone() const override;
    void Serialize(CArchive& ar) override;

    CFanHubShroudLayout* GetFanLayout() const;
    CProps_FAN* GetFanProps() const override;

    /// x and y: moves the far walls and the hub and stretches the fan and the walls across.
    void SetSize(const TPoint3D& size) override;
    int GetKindNameId() const override { return kKindNameId; }
    unsigned int GetCaptionId() const override { return kKindNameId; }
};
