// CProps_MPO: the monitor probe's archive form, copies, equality and the choice of its curve
// among the curves the other probes of the model use.
#include "model/props/CProps_MPO.h"

#include "model/IModelDocument.h"
#include "model/IPropsDialogs.h"
#include "model/IReportWriter.h"
#include "model/ReportRows.h"
#include "model/props/PropsArchiveFields.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeTree.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

// Keeps the settings of a monitor probe, which are a curve colour, a curve style and a bit mask of
// variables, and picks a curve that the model's other probes leave free. A new probe gets plain
// defaults from SetDefaults. ApplyDocumentSettings then walks the node tree with a collector that
// ticks off the table rows in use, and it overwrites the colour and style, so it has to run after
// SetDefaults. Archive, copies and comparison handle the same three values and leave the probe
// index out.
IMPLEMENT_SERIAL(CProps_MPO, CModelProps, VERSIONABLE_SCHEMA | CProps_MPO::kSchema)

namespace
{
constexpr int kSolid = 0;
constexpr int kDotted = 2;
} // namespace

// Two runs of the same seven colours, solid first and then dotted, so the eighth probe repeats the
// first colour as a dotted line. Colours are 0x00BBGGRR, which makes 0xFF0000 blue. Probes store
// colour and style, not the row, so reordering the rows changes only what later probes receive.
const std::array<CProps_MPO::TCurve, 14> CProps_MPO::kCurves = {{
    {kSolid, 0xFF0000},
    {kSolid, 0x00FF00},
    {kSolid, 0xFFFF00},
    {kSolid, 0x0000FF},
    {kSolid, 0xFF00FF},
    {kSolid, 0x00FFFF},
    {kSolid, 0xFFFFFF},
    {kDotted, 0xFF0000},
    {kDotted, 0x00FF00},
    {kDotted, 0xFFFF00},
    {kDotted, 0x0000FF},
    {kDotted, 0xFF00FF},
    {kDotted, 0x00FFFF},
    {kDotted, 0xFFFFFF},
}};

namespace
{
/// Marks the curves that the monitor probes of a model use.
class CCurveCollector : public INodeProcessor
{
public:
    int Process(const NodeTraversal& record) override
    {
        const CCompObj* component = record.node->AsCompObj();
        const CModelProps* props = component ? component->GetProps() : nullptr;
        if (props && props->GetTypeCode() == PROPS_MPO)
        {
            // The type code test above is what permits the static_cast, so no other class may
            // return PROPS_MPO.
            const auto& probe = static_cast<const CProps_MPO&>(*props);
            // A row counts as used only when both colour and style match. A probe whose curve is
            // not in the table, such as the default colour 0, marks nothing.
            for (std::size_t row = 0; row < CProps_MPO::kCurves.size(); ++row)
                if (CProps_MPO::kCurves[row].color == probe.GetCurveColor() &&
                    CProps_MPO::kCurves[row].style == probe.GetCurveStyle())
                    m_used[row] = true;
        }
        return 1;
    }

    /// The first curve no probe uses; -1 when all are used.
    int FirstFreeRow() const
    {
        // With rows 0, 1 and 3 marked this gives 2, so a gap left by a deleted probe is filled
        // before later rows.
        const auto free = std::find(m_used.begin(), m_used.end(), false);
        return free == m_used.end() ? -1 : static_cast<int>(free - m_used.begin());
    }

private:
    // The braces set each flag to false; without them a local collector would start with
    // indeterminate values.
    std::array<bool, CProps_MPO::kCurves.size()> m_used{};
};

/// A number 0 to 32767 from a generator seeded with the current time, the same sequence on
/// every platform.
int RandomFromTime()
{
    std::uint32_t state = static_cast<std::uint32_t>(std::time(nullptr));
    // Unsigned arithmetic wraps on overflow, which is well defined. Bits 16 to 30 form the result:
    // a state of 0x12345678 gives 0x1234, or 4660. Calls within the same second return the same
    // number.
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}
} // namespace

CProps_MPO::CProps_MPO(const CProps_MPO& other)
    : CModelProps(other), m_nCurveColor(other.m_nCurveColor), m_nCurveStyle(other.m_nCurveStyle),
      m_nMonitoredVariables(other.m_nMonitoredVariables)
{
}

void CProps_MPO::Serialize(CArchive& ar)
{
    // The only form there is carries the base's tag, though its schema is 0: the tag is asked
    // for as from a form that has it.
    constexpr unsigned int kTaggedSchema = 1;
    if (ar.IsStoring())
    {
        SerializePropsBasePart(ar, kTaggedSchema, RUNTIME_CLASS(CModelProps),
                               [&] { CModelProps::Serialize(ar); });
        // The order must match the ReadInt32s call below, since the archive holds bare numbers
        // without names.
        WriteInt32s(ar, {m_nCurveColor, m_nCurveStyle, m_nMonitoredVariables});
        return;
    }
    CheckArchiveSchema(ar, kSchema);
    SerializePropsBasePart(ar, kTaggedSchema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
    // Locals take the values first, so a read that throws leaves the three members unchanged.
    int color = 0;
    int style = 0;
    int variables = 0;
    ReadInt32s(ar, {&color, &style, &variables});
    m_nCurveColor = color;
    m_nCurveStyle = style;
    m_nMonitoredVariables = variables;
}

CModelProps* CProps_MPO::Clone() const
{
    return new CProps_MPO(*this);
}

void CProps_MPO::CopyFrom(const CModelProps& other)
{
    // A set of another kind gives null and changes nothing. On a match the target keeps its own
    // probe index, whereas the copy constructor starts it at -1.
    const auto* source = dynamic_cast<const CProps_MPO*>(&other);
    if (!source)
        return;
    m_nCurveColor = source->m_nCurveColor;
    m_nCurveStyle = source->m_nCurveStyle;
    m_nMonitoredVariables = source->m_nMonitoredVariables;
}

void CProps_MPO::SetDefaults(IModelDocument* /*document*/)
{
    // Solid with colour 0 is not a row of kCurves; it stands until ApplyDocumentSettings hands out
    // a real curve.
    m_nCurveColor = 0;
    m_nCurveStyle = kSolid;
    m_nMonitoredVariables = MONITOR_TEMPERATURE | MONITOR_PRESSURE | MONITOR_VELOCITY;
    m_nProbeIndex = -1;
}

void CProps_MPO::ApplyDocumentSettings(IModelDocument* document)
{
    CCurveCollector collector;
    // Without a document or a root the walk is skipped, all rows stay free and the probe gets row
    // 0. A probe that is already in the tree counts its own curve as used.
    if (CGroupObj* root = document ? document->GetModelRoot() : nullptr)
        TraverseNodeTree(NodeTraversalSetup{&collector, false}, root);
    int row = collector.FirstFreeRow();
    // The remainder keeps the row within 0 to 13; 4660, for example, gives row 12.
    if (row < 0)
        row = RandomFromTime() % static_cast<int>(kCurves.size());
    m_nCurveColor = kCurves[row].color;
    m_nCurveStyle = kCurves[row].style;
}

int CProps_MPO::GetTypeCode() const
{
    return PROPS_MPO;
}

bool CProps_MPO::HasPropertiesDialog() const
{
    return true;
}

bool CProps_MPO::EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().RunPropsDialog(*this, component, document, parent,
                                                          nullptr);
}

CWnd* CProps_MPO::CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                         CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().CreatePropsDialog(*this, component, document, parent);
}

bool CProps_MPO::IsEqual(const CModelProps& other) const
{
    if (!CModelProps::IsEqual(other))
        return false;
    const auto* probe = dynamic_cast<const CProps_MPO*>(&other);
    return probe && probe->m_nCurveColor == m_nCurveColor &&
           probe->m_nCurveStyle == m_nCurveStyle &&
           probe->m_nMonitoredVariables == m_nMonitoredVariables;
}

void CProps_MPO::WriteReport(IReportWriter& writer, const CTransform* /*transform*/,
                             CNodeObj* /*node*/, IModelDocument* /*document*/)
{
    using namespace ReportRow;
    // All three rows are written whether or not their bit is set: a mask of 5 reports true, false,
    // true. The rows are spelled out here and not taken from kMonitoredVariables, so a new
    // variable has to be added in both places.
    writer.BeginSection(kProperties);
    Bool(writer, kProbeTemperature, (m_nMonitoredVariables & MONITOR_TEMPERATURE) != 0);
    Bool(writer, kProbePressure, (m_nMonitoredVariables & MONITOR_PRESSURE) != 0);
    Bool(writer, kProbeVelocity, (m_nMonitoredVariables & MONITOR_VELOCITY) != 0);
    writer.EndSection();
}
