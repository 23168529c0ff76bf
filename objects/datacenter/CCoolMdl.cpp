// The equipment base: size rules from the layout and the parametric object's stored form.
#include "objects/datacenter/CCoolMdl.h"

#include "model/IReportWriter.h"
#include "model/ReportRows.h"

#include "objects/datacenter/CCoolMdlLayout.h"
#include "objects/datacenter/IDataCenterDialogs.h"

#include "model/tree/NodeFlags.h"

#include "platform/CArchive.h"

// Gives data-centre equipment its size, dialogs and supply report on top of a layout that holds
// the actual values. Size changes are written to the layout first and the object is then
// regenerated from it. The layout is fetched through a checked cast, so an object with another
// kind of layout reports a zero size, counts as invalid and ignores resizing. Dialogs come from a
// registered service, which keeps this class free of any dialog code.
IMPLEMENT_SERIAL(CCoolMdl, CParametricObj, VERSIONABLE_SCHEMA | 0)

CCoolMdl::CCoolMdl() : CCoolMdl(new CCoolMdlLayout)
{
}

CCoolMdl::CCoolMdl(CCoolMdlLayout* layout) : CParametricObj(layout)
{
    // The second argument is the set of flags to clear; with the size lock gone, IsResizable
    // answers true.
    ModifyFlags(0, NODE_SIZE_LOCKED);
}

CCoolMdl::CCoolMdl(const CCoolMdl& other) : CParametricObj(other)
{
    // The other constructors build nothing, but a copy has its own cloned layout and regenerates
    // its parts from it.
    Regenerate();
}

CNodeObj* CCoolMdl::Clone() const
{
    return new CCoolMdl(*this);
}

void CCoolMdl::Serialize(CArchive& ar)
{
    SerializeParametricPart(ar, 0, 0);
}

CCoolMdlLayout* CCoolMdl::GetCoolLayout() const
{
    return dynamic_cast<CCoolMdlLayout*>(GetLayout());
}

bool CCoolMdl::IsSizeValid(const TPoint3D& /*size*/) const
{
    const CCoolMdlLayout* layout = GetCoolLayout();
    return layout && layout->FitsWidth() && layout->FitsHeight() && layout->FitsDepth();
}

void CCoolMdl::SetSize(const TPoint3D& size)
{
    CCoolMdlLayout* layout = GetCoolLayout();
    if (!layout)
        return;
    double x = 0.0, y = 0.0, z = 0.0;
    // Each axis is decided separately, and a value that is too small is dropped rather than raised
    // to the minimum. With a minimum width of 0.6 and a current width of 0.8, asking for 0.5
    // leaves 0.8. When no minimum is available no axis changes, yet the object still regenerates.
    if (layout->GetMinSize(x, y, z))
    {
        if (size.x >= x)
            layout->Width = size.x;
        if (size.y >= y)
            layout->Height = size.y;
        if (size.z >= z)
            layout->Depth = size.z;
    }
    Regenerate();
}

TPoint3D CCoolMdl::GetSize() const
{
    const CCoolMdlLayout* layout = GetCoolLayout();
    if (!layout)
        return {};
    return {layout->Width, layout->Height, layout->Depth};
}

int CCoolMdl::EditProperties(IModelDocument* document, CWnd* parent)
{
    // Goes through the virtual method, so a kind that overrides the modal dialog is also served
    // here.
    return EditPropertiesModal(document, parent, false) ? 1 : 0;
}

bool CCoolMdl::EditPropertiesModal(IModelDocument* document, CWnd* parent, bool libraryView)
{
    return TRegistry<IDataCenterDialogs>::Get().RunDialog(*this, document, parent, libraryView);
}

CDialog* CCoolMdl::CreatePropertiesDialog(IModelDocument* document, CWnd* parent)
{
    return TRegistry<IDataCenterDialogs>::Get().CreateDialog(*this, document, parent);
}

void CCoolMdl::WriteReport(IReportWriter* /*writer*/, IModelDocument* /*document*/)
{
}

void CCoolMdl::WriteSupplyRows(IReportWriter& writer, const CCoolMdlLayout& layout)
{
    using namespace ReportRow;
    Enum(writer, kCoolingModel, layout.ConstantSupply ? 0 : 1);
    // A constant supply ends the report here, without thermostat rows.
    if (layout.ConstantSupply)
    {
        Real(writer, kSupplyTemperature, layout.ConstantSupplyTemp);
        return;
    }
    if (layout.UseOperatingPoint)
    {
        Real(writer, kReturnTemperature, layout.ReturnTemp);
        Real(writer, kSupplyTemperature, layout.SupplyTemp);
        Real(writer, kSupplyRise, layout.SupplyRisePer5K);
    }
    else
    {
        // Both points use the same two row kinds, so only the order, heat and then its return
        // temperature, shows which values belong together.
        Real(writer, kSensibleHeat, layout.SensibleHeat1);
        Real(writer, kReturnTemperature, layout.ReturnTemp1);
        Real(writer, kSensibleHeat, layout.SensibleHeat2);
        Real(writer, kReturnTemperature, layout.ReturnTemp2);
    }
    Bool(writer, kThermostaticControl, layout.ThermostaticControl);
    if (layout.ThermostaticControl)
        Real(writer, kThermostatTemperature, layout.ThermostatTemp);
}
