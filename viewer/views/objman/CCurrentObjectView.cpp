// CCurrentObjectView: when the pane rebuilds its text, and its unit links.
#include "viewer/views/objman/CCurrentObjectView.h"

#include "viewer/views/objman/CurrentObjectDocument.h"

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/document/TimeStepVisits.h"

#include "viewer/xyplotdata/CXyPlot.h"
#include "viewer/xyplotdata/CXyPlotPoint.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/CObjManStreamtrace.h"
#include "viewer/treenodes/CObjManTable.h"

#include "foundation/CUnitsTable.h"

#include "platform/RtfText.h"

CCurrentObjectView::CCurrentObjectView(CPlot3DDoc& doc, CUnitsTable& units)
    : m_doc(doc), m_units(units)
{
}

CCurrentObjectView::~CCurrentObjectView()
{
    Detach();
}

void CCurrentObjectView::Attach(ICurrentObjectPeer* peer)
{
    m_peer = peer;
    if (!m_listening)
    {
        m_doc.AddView(this);
        m_listening = true;
    }
    m_dirty = true;
    ShowNode(m_doc.GetCurrentObject());
}

void CCurrentObjectView::Detach()
{
    m_peer = nullptr;
    if (m_listening)
    {
        m_doc.RemoveView(this);
        m_listening = false;
    }
}

std::uint32_t CCurrentObjectView::GetUpdateMask(const CObjManNode* node)
{
    if (dynamic_cast<const CObjManComp*>(node) || dynamic_cast<const CObjManGroupComp*>(node))
        return 0x39000;
    if (dynamic_cast<const CObjManSection*>(node))
        return 0x39038;
    if (dynamic_cast<const CObjManStreamtrace*>(node))
        return 0xF9000;
    if (dynamic_cast<const CXyPlot*>(node) || dynamic_cast<const CXyPlotPoint*>(node))
        return 0x639000;
    if (dynamic_cast<const CObjManProbe*>(node))
        return 0x20039000;
    if (dynamic_cast<const CObjManTable*>(node))
        return 0x80039000;
    return 0;
}

void CCurrentObjectView::OnUpdate(IPlotUpdateReceiver* /*sender*/, std::uint32_t hint)
{
    // A node that is no longer the current one may have been deleted by the change that
    // tells this (the document picks a new current node before it deletes the old one): it
    // is not looked at, the new one is shown below.
    const CObjManNode* current = m_doc.GetCurrentObject();
    if (m_node != current)
    {
        m_node = nullptr;
        m_dirty = true;
    }
    if (m_node && ((hint & kSettingsHint) || (hint & GetUpdateMask(m_node)) ||
                   m_node->GetName() != m_nodeName))
        m_dirty = true;
    // A node that left the tree is never read again; a new file has steps not yet visited.
    if (hint & CPlot3DDoc::hintDocument)
    {
        m_node = nullptr;
        m_stepsVisited = false;
    }
    ShowNode(current);
}

void CCurrentObjectView::ShowNode(const CObjManNode* node)
{
    if (node == m_node && !m_dirty)
        return;
    m_node = node;
    m_nodeName = node ? node->GetName() : CString();
    m_dirty = false;
    Rebuild();
}

void CCurrentObjectView::Rebuild()
{
    ++m_rebuilds;
    // A table over several steps shows values of every step: those made from a step's fields
    // exist once the step has been loaded. The step hint sent after the visit comes back here
    // and rebuilds once more, without a second visit.
    if (!m_stepsVisited && dynamic_cast<const CObjManTable*>(m_node) &&
        m_doc.GetTimeStepCount() > 1)
    {
        m_stepsVisited = true;
        (void)LoadEveryTimeStep(m_doc);
    }
    m_rtf = BuildObjectDocument(m_doc, m_node, m_textColour);
    m_html =
        m_rtf.IsEmpty() ? CString("<html><body></body></html>") : RtfToHtml(m_rtf, kUnitLinkScheme);
    if (!m_peer)
        return;
    m_peer->SetPageText(m_html);
    if (m_restoreScroll)
    {
        m_peer->SetScrollPosition(m_scroll);
        m_restoreScroll = false;
    }
}

bool CCurrentObjectView::OnLinkClicked(const CString& href)
{
    const CString scheme(kUnitLinkScheme);
    if (href.Left(scheme.GetLength()) != scheme)
        return false;
    TQuantityDef* quantity = m_units.FindQuantityBySelectedUnit(href.Mid(scheme.GetLength()));
    if (!quantity)
        return true;
    if (m_peer)
    {
        m_scroll = m_peer->GetScrollPosition();
        m_restoreScroll = true;
    }
    std::vector<CString> names;
    for (int i = 0; i < quantity->GetUnitCount(); ++i)
        names.push_back(quantity->GetUnit(i)->GetName());
    const int chosen = m_peer ? m_peer->TrackUnitMenu(names, quantity->GetSelectedIndex()) : -1;
    if (chosen < 0 || chosen == quantity->GetSelectedIndex())
    {
        m_restoreScroll = false;
        return true;
    }
    quantity->SetSelectedIndex(chosen);
    m_dirty = true;
    m_doc.NotifyViews(nullptr, kUnitsHint);
    // Every kind's text shows units: rebuilt whatever the mask says.
    if (m_dirty)
        ShowNode(m_doc.GetCurrentObject());
    return true;
}

CString CCurrentObjectView::GetCopyRtf() const
{
    return RemoveLinkMarkers(m_rtf);
}

CString CCurrentObjectView::GetCopyText() const
{
    return RtfToPlainText(GetCopyRtf());
}
