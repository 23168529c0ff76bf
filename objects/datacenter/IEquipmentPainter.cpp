// The headless default of the equipment's 2-D painting.
#include "objects/datacenter/IEquipmentPainter.h"

namespace
{
class CNoEquipmentPainter : public IEquipmentPainter
{
public:
    void Paint2D(const CCoolMdl&, CDrawContext2D&, const T2DViewPlacement&) override {}
};
} // namespace

template <> IEquipmentPainter& TRegistry<IEquipmentPainter>::Headless()
{
    static CNoEquipmentPainter none;
    return none;
}
