// CCrossflowFanObj: a crossflow fan in the model tree. Resizing moves and stretches its named
// parts in place.
#pragma once

#include "objects/parametric/CFanKindObj.h"

class CCrossflowFanLayout;

class CCrossflowFanObj : public CFanKindObj
{
    DECLARE_SERIAL(CCrossflowFanObj)

public:
    static constexpr unsigned int kSchema = 0;
    static constexpr int kImageIndex = 44;
    static constexpr int kFailedImageIndex = 64;
    static constexpr int kKindNameId = 1460;

    /// A layout of its constructor values; node flag 0x20 cleared.
    CCrossflowFanObj();
    CCrossflowFanObj(const CCrossflowFanObj& other) = default;

    CNodeObj* Clone() const override;
    void Serialize(CArchive& ar) override;

    CCrossflowFanLayout* GetCrossflowLayout() const;
    CProps_FAN* GetFanProps() const override;

    /// Per axis whose size reaches the minimum: the far panels move, the panels across grow,
    /// and an inlet whose neighbouring panel is missing takes the growth.
    void SetSize(const TPoint3D& size) override;
    int GetKindNameId() const override { return kKindNameId; }
    unsigned int GetCaptionId() const override { return kKindNameId; }
};
