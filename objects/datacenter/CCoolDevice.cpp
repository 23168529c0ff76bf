// The cooling device object: its placement rule and the library row setter.
#include "objects/datacenter/CCoolDevice.h"

#include "model/IReportWriter.h"
#include "model/ReportRows.h"

#include "objects/datacenter/CCoolDeviceLayout.h"

// Ties a cooling device in the tree to its CCoolDeviceLayout, whose model number decides the
// family and so where the device may stand. Methods look the layout up by a cast and cope with a
// null one. Drawing and shell geometry are implemented apart from this code.
IMPLEMENT_SERIAL(CCoolDevice, CCoolMdl, VERSIONABLE_SCHEMA | 0)

CCoolDevice::CCoolDevice() : CCoolMdl(new CCoolDeviceLayout)
{
}

CNodeObj* CCoolDevice::Clone() const
{
    return new CCoolDevice(*this);
}

void CCoolDevice::Serialize(CArchive& ar)
{
    CCoolMdl::Serialize(ar);
}

CCoolDeviceLayout* CCoolDevice::GetDeviceLayout() const
{
    return dynamic_cast<CCoolDeviceLayout*>(GetLayout());
}

int CCoolDevice::GetPlacementMode() const
{
    const CCoolDeviceLayout* layout = GetDeviceLayout();
    // Without a layout the family is unknown, so no placement rule applies.
    if (!layout)
        return PLACE_ANYWHERE;
    return layout->GetFamily() == CCoolDeviceLayout::FAMILY_BOX ? PLACE_ON_FLOOR
                                                                : PLACE_BELOW_CEILING;
}

void CCoolDevice::SetFromLibraryRow(const CString& name, int model)
{
    CCoolDeviceLayout* layout = GetDeviceLayout();
    // Checked before the name is set, so a device without a layout stays wholly unchanged.
    if (!layout)
        return;
    SetName(name);
    layout->Model = model;
}

void CCoolDevice::WriteReport(IReportWriter* writer, IModelDocument* /*document*/)
{
    using namespace ReportRow;
    const CCoolDeviceLayout* layout = GetDeviceLayout();
    if (!writer || !layout)
        return;
    writer->BeginSection(kProperties);
    Enum(*writer, kState, layout->TurnedOff ? 1 : 0);
    if (!layout->TurnedOff)
    {
        Real(*writer, kFlowRate, layout->FlowRate);
        WriteSupplyRows(*writer, *layout);
    }
    writer->EndSection();
}
