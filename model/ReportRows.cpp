// ReportRows: one report row of each value kind, and the document switches rows depend on.
#include "model/ReportRows.h"

#include "model/IGlobalSettings.h"
#include "model/IModelDocument.h"
#include "model/IPhysicsSwitches.h"
#include "model/IReportWriter.h"
#include "model/props/CModelProps.h"
#include "model/tree/CGroupObj.h"

#include "foundation/CTransform.h"
#include "foundation/TPoint3D.h"

namespace ReportRow
{
// Writes report rows through an IReportWriter and gathers the document switches that decide which
// rows appear. Each single-value function first opens the property with its id and then writes one
// value, an order the others rely on. RadiationBlock builds its rows from these functions, while
// PropsRows works out a placement and leaves the rows to the property set.
TSwitches SwitchesOf(const IModelDocument* document)
{
    TSwitches switches;
    if (!document)
        return switches;
    switches.transient = document->IsTransient();
    // The switches live with the document's global settings, beside what model code reads.
    if (const auto* settings = dynamic_cast<const IPhysicsSwitches*>(document->GetGlobalSettings()))
    {
        // Null settings, or settings without this interface, fail the cast and leave these four
        // off, while the transient flag read above stays.
        switches.heatTransfer = settings->IsHeatTransferEnabled();
        switches.radiation = settings->IsRadiationEnabled();
        switches.advancedRadiation = settings->GetRadiationModel() == 1;
        switches.solar = settings->IsSolarEnabled();
    }
    return switches;
}

void Real(IReportWriter& writer, int id, double value)
{
    writer.BeginProperty(id);
    writer.WriteDouble(value);
}

void Int(IReportWriter& writer, int id, int value)
{
    writer.BeginProperty(id);
    writer.WriteInt(value);
}

void Bool(IReportWriter& writer, int id, bool value)
{
    writer.BeginProperty(id);
    writer.WriteBool(value);
}

void Enum(IReportWriter& writer, int id, int value)
{
    writer.BeginProperty(id);
    writer.WriteEnum(value, nullptr);
}

void Text(IReportWriter& writer, int id, const CString& text)
{
    writer.BeginProperty(id);
    writer.WriteString(text.GetString());
}

void Vector(IReportWriter& writer, int id, const TPoint3D& value)
{
    writer.BeginProperty(id);
    writer.WriteVector(value.x, value.y, value.z, true);
}

void RadiationBlock(IReportWriter& writer, const TSwitches& switches, bool emissivityEnabled,
                    double emissivity, double absorptivity, bool advancedSwitch)
{
    if (switches.radiation)
    {
        // With radiation, the advanced model and the sun on but emissivity not enabled, the rows
        // are 118 and 344.
        if (switches.advancedRadiation && advancedSwitch)
        {
            Bool(writer, kEnableEmissivity, emissivityEnabled);
            if (emissivityEnabled)
                Real(writer, kEmissivity, emissivity);
        }
        else
            Real(writer, kEmissivity, emissivity);
    }
    if (switches.solar)
        Real(writer, kAbsorptivity, absorptivity);
}

void PropsRows(IReportWriter& writer, CModelProps* props, const CNodeObj* owner,
               IModelDocument* document)
{
    if (!props)
        return;
    CTransform placement;
    // The walk stops before the node without a parent, so the root's own transform is left out.
    // For owner B under A under the root, the rounds compute SetProduct(B, default) and then
    // SetProduct(A, that result). A null owner leaves the default placement.
    for (const CNodeObj* node = owner; node && node->GetParent(); node = node->GetParent())
    {
        CTransform outer;
        outer.SetProduct(node->GetTransform(), placement);
        placement = outer;
    }
    props->WriteReport(writer, &placement, nullptr, document);
}
} // namespace ReportRow
