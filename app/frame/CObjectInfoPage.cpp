// CObjectInfoPage: the refresh of the information page and its unit links.
#include "app/frame/CObjectInfoPage.h"

#include "app/frame/IFrameApp.h"
#include "document/CGlobalSettings.h"
#include "document/CPowerCollector.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"
#include "model/props/CModelProps.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"
#include "reports/CProjReportElementsInfo.h"
#include "reports/CReportWriterRtf.h"
#include "reports/GridReport.h"
#include "platform/RtfText.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"

#include "platform/CStringTable.h"

namespace
{

// Report element ids the page writes.
constexpr int kObjectName = 153;
constexpr int kObjectType = 157;
constexpr int kObjectPosition = 154;
constexpr int kObjectSize = 156;
constexpr int kVolume = 339;
constexpr int kTotalPower = 210;
constexpr int kPoweredCount = 354;
constexpr int kObjectLabel = 353;

/// Totals over the enabled components below a node: the power collector's heat power (each at
/// its constant value) and count of components with power, and the volume of their shapes.
class CInfoTotals : public INodeProcessor
{
public:
    int Process(const NodeTraversal& record) override
    {
        // The collector gets each record before the test below, so that test decides about the
        // volume only.
        m_power.Process(record);
        const CCompObj* component = record.node ? record.node->AsCompObj() : nullptr;
        if (!component || component->HasFlags(NODE_DISABLED))
            return 1;
        if (const CCompGeom* shape = component->GetGeometry())
            m_fVolume += shape->GetVolume();
        return 1;
    }

    CPowerCollector m_power{false};
    double m_fVolume = 0.0;
};

} // namespace

CObjectInfoPage::CObjectInfoPage(IFrameApp& app) : m_app(app)
{
    // The application calls this page through both lists, so the destructor must leave both, and
    // the application has to outlive the page.
    m_app.AddIdleListener(this);
    m_app.AddUpdateListener(this);
}

CObjectInfoPage::~CObjectInfoPage()
{
    m_app.RemoveIdleListener(this);
    m_app.RemoveUpdateListener(this);
}

void CObjectInfoPage::OnInitialUpdate(IObjectInfoPagePeer* peer)
{
    // A refresh that ran before the peer was known stored its text but showed it nowhere. The
    // forced refresh below hands the text over even if it has not changed since.
    m_pPeer = peer;
    if (m_pPeer)
        m_pPeer->SetPageText(CString());
    m_bForce = true;
    Refresh();
}

void CObjectInfoPage::OnUpdate(const void* /*sender*/, std::uint64_t hints, CObject* /*object*/)
{
    if ((hints & kRefreshHints) == 0)
        return;
    m_bForce = true;
    Refresh();
}

void CObjectInfoPage::OnIdle()
{
    Refresh();
}

void CObjectInfoPage::ToggleDetails()
{
    // Without the force flag, Refresh would return early because the same object is still shown.
    m_bDetails = !m_bDetails;
    m_bForce = true;
    Refresh();
}

// Builds the whole report anew and decides whether the peer gets it. Updates and the details
// switch set m_bForce, which always sends the text; an idle pass goes on only for another object
// or for none, and sends the text only when something differs.
void CObjectInfoPage::Refresh()
{
    CSorvikDoc* document = m_app.GetCurrentDocument();
    CNodeObj* node = document ? document->GetCurrentObject() : nullptr;
    TObjectInfoRow row;
    // The row source is asked only when the document has no current object, so a selected node
    // wins over a row.
    const bool haveRow = !node && m_pRowSource && m_pRowSource->GetCurrentInfoRow(row);
    // The address serves as an identity to compare with the last one and is not read through.
    const void* shown = node ? static_cast<const void*>(node) : (haveRow ? row.key : nullptr);

    bool changed = false;
    if (m_bForce)
    {
        // A forced pass leaves m_pLastShown alone. The next idle pass may therefore write the same
        // report once more, but with equal text and totals the peer is not called again.
        m_bForce = false;
        changed = true;
    }
    else
    {
        // With nothing selected the pass goes on, so that an earlier report is replaced by an
        // empty one; later idle passes then find the text equal and send nothing.
        if (shown && shown == m_pLastShown)
            return;
        m_pLastShown = shown;
    }

    CReportWriterRtf writer(m_bDetails);
    CProjReportElementsInfo info;
    CUnitsTable* units = m_app.GetUnitsTable();
    if (writer.Begin(&info, units) && document)
    {
        if (node)
        {
            // Going from nothing or from a row to a node counts as a change even if the text
            // should come out the same.
            changed |= !m_bShowingNode || m_bShowingRow;
            m_bShowingNode = true;
            m_bShowingRow = false;
            WriteNodeReport(writer, *document, *node, changed);
        }
        else if (haveRow)
        {
            changed |= m_bShowingNode || !m_bShowingRow;
            m_bShowingNode = false;
            m_bShowingRow = true;
            WriteRowReport(writer, *document, row);
        }
        else
        {
            changed |= m_bShowingNode || m_bShowingRow;
            m_bShowingNode = false;
            m_bShowingRow = false;
        }
    }
    writer.End();
    // Reached without a document too: the text is then whatever the writer holds with no rows
    // written, and it replaces the former report.
    if (writer.GetText() != m_text)
    {
        m_text = writer.GetText();
        changed = true;
    }
    if (changed && m_pPeer)
        m_pPeer->SetPageText(RtfToHtml(m_text));
}

void CObjectInfoPage::WriteNodeReport(CReportWriterRtf& writer, CSorvikDoc& document,
                                      CNodeObj& node, bool& changed)
{
    // Fresh totals for each report, since the processor adds up over the traversal from this node
    // downwards.
    CInfoTotals totals;
    NodeTraversalSetup setup;
    setup.processor = &totals;
    TraverseNodeTree(setup, &node);
    const int kindNameId = node.GetKindNameId();
    const double power = totals.m_power.GetTotal();
    const int powered = totals.m_power.GetPoweredCount();
    // The caller's flag is only raised here, never cleared. The stored values catch changes the
    // text may not show, such as the power of a single component, which is written for groups
    // only.
    if (kindNameId != m_nKindNameId || power != m_fTotalPower || powered != m_nPoweredCount ||
        totals.m_fVolume != m_fVolume)
        changed = true;
    m_nKindNameId = kindNameId;
    m_fTotalPower = power;
    m_nPoweredCount = powered;
    m_fVolume = totals.m_fVolume;

    writer.BeginProperty(kObjectName);
    writer.WriteString(node.GetName());
    writer.BeginProperty(kObjectType);
    // A kind id of -1 means there is no name to load, and the row is written with an empty string.
    writer.WriteString(kindNameId == -1 ? "" : LoadResString(kindNameId).GetString());

    // The box and the property rows in the coordinates of the shown tree. A node outside it
    // (none is current there) keeps its own frame.
    CTransform placement;
    GetRelativeTransform(placement, &node, document.GetShownRoot());
    TBox3D box;
    node.GetBoundingBox(box, placement);
    // A box with min.x above max.x is empty, and both rows are left out. A box from 2 to 5 along x
    // gives position 2 and size 3.
    if (box.min.x <= box.max.x)
    {
        writer.BeginProperty(kObjectPosition);
        writer.WriteVector(box.min.x, box.min.y, box.min.z, false);
        writer.BeginProperty(kObjectSize);
        writer.WriteVector(box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z,
                           false);
    }
    writer.BeginProperty(kVolume);
    writer.WriteDouble(totals.m_fVolume);
    if (node.AsGroupObj())
    {
        writer.BeginProperty(kTotalPower);
        writer.WriteDouble(power);
        writer.BeginProperty(kPoweredCount);
        writer.WriteInt(powered);
    }
    if (CCompObj* component = node.AsCompObj())
        if (CModelProps* props = component->GetProps())
            props->WriteReport(writer, &placement, component, &document);
}

void CObjectInfoPage::WriteRowReport(CReportWriterRtf& writer, CSorvikDoc& document,
                                     const TObjectInfoRow& row)
{
    // The row's kind picks the source and its section the part to report. Settings that the
    // document does not have, or a kind not listed, add no rows, and the page is then left without
    // content for that row.
    switch (row.kind)
    {
    case TObjectInfoRow::kMate:
        writer.BeginProperty(kObjectLabel);
        writer.WriteString(row.path);
        break;
    case TObjectInfoRow::kGlobalSettings:
        if (const CGlobalSettings* settings = document.GetGlobalSettingsObject())
            settings->WriteReport(&writer, &document, row.section);
        break;
    case TObjectInfoRow::kSolverSettings:
        if (const CSolverSettings* settings = document.GetSolverSettings())
            settings->WriteReport(&writer, &document, row.section);
        break;
    case TObjectInfoRow::kGridSettings:
        WriteGridZoneReport(&document, &writer, row.section);
        break;
    default:
        break;
    }
}

CString CObjectInfoPage::GetPlainText() const
{
    return RtfToPlainText(m_text);
}

bool CObjectInfoPage::OnLinkClicked(const CString& link)
{
    CUnitsTable* units = m_app.GetUnitsTable();
    const CString name = CReportWriterRtf::UnitNameFromLink(link);
    if (!units || name.IsEmpty() || !m_pPeer)
        return false;
    // The link carries just the unit's name, so the quantity is found as the one that has this
    // unit selected now.
    TQuantityDef* quantity = units->FindQuantityBySelectedUnit(name);
    if (!quantity)
        return false;
    std::vector<CString> names;
    // The names go in by unit index, so the menu's answer can be used directly as the index to
    // select.
    for (int i = 0; i < quantity->GetUnitCount(); ++i)
        names.push_back(quantity->GetUnit(i)->GetName());
    const int selected = quantity->GetSelectedIndex();
    const int chosen = m_pPeer->TrackUnitMenu(names, selected);
    // With three units and unit 1 selected, the answers -1, 1 and 3 end here without any notice to
    // the application; 0 and 2 go on.
    if (chosen < 0 || chosen >= quantity->GetUnitCount() || chosen == selected)
        return false;
    (void)quantity->SetSelectedIndex(chosen);
    // Hint 0x2 to the document and every listener (this page too), and the choice kept in
    // the profile, as for a unit label's menu.
    m_app.OnUnitsChanged();
    return true;
}
