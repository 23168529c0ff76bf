// CSectionViewWnd: the section view's window, its paint and its document hints.
#include "viewer/views/section/CSectionViewWnd.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/frame/CObjManComp.h"
#include "viewer/frame/CObjManNode.h"
#include "viewer/frame/CObjManSection.h"
#include "viewer/frame/ObjManRootGroups.h"

#include "viewer/app/CPaletteTable.h"

#include "viewer/fields/CProbe.h"

#include "platform/paint/CBitmap.h"
#include "platform/window/CPaintDC.h"

namespace
{
constexpr int kLabelHeight = -11;
constexpr int kVertical = 900;
} // namespace

BEGIN_MESSAGE_MAP(CSectionViewWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CSectionViewWnd::CSectionViewWnd(CPlot3DDoc& doc, CSectionViewSettings* settings,
                                 const CUnitsTable* units)
    : m_doc(doc), m_view(&doc, settings, units)
{
    if (m_plainFont.CreateFont(kLabelHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0,
                               "Arial") &&
        m_verticalFont.CreateFont(kLabelHeight, 0, kVertical, kVertical, FW_NORMAL, 0, 0, 0,
                                  ANSI_CHARSET, 0, 0, 0, 0, "Arial"))
        m_view.SetFonts(&m_plainFont, &m_verticalFont);
    m_view.m_nodeFlags = [](const CObjManComp* node) -> std::uint32_t
    { return node ? static_cast<const CObjManNode*>(node)->GetFlags() : 0; };
    m_view.m_collectProbes = [this](std::vector<TSectionProbeMark>& marks)
    {
        const CObjManGroup* probes = m_doc.GetProbes();
        if (!probes)
            return;
        for (int i = 0; i < probes->GetChildCount(); ++i)
        {
            const auto* node = dynamic_cast<const CObjManProbe*>(probes->GetChild(i));
            if (!node || !node->GetProbe() || node->HasFlags(CObjManNode::kHidden))
                continue;
            TSectionProbeMark mark;
            const TPoint3D& p = node->GetProbe()->GetPosition();
            mark.m_point[0] = p.x;
            mark.m_point[1] = p.y;
            mark.m_point[2] = p.z;
            mark.m_current = node == m_doc.GetCurrentObject();
            marks.push_back(mark);
        }
    };
}

CSectionViewWnd::~CSectionViewWnd()
{
    if (m_registered)
        m_doc.RemoveView(this);
    m_view.SetUndoDocument(nullptr);
}

BOOL CSectionViewWnd::CreateView(CWnd* parent, const CRect& rect, UINT id)
{
    if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, parent, id))
        return FALSE;
    m_doc.AddView(this);
    m_registered = true;
    m_view.SetUndoDocument(&m_doc);
    CRect client;
    GetClientRect(&client);
    m_view.OnSize(client);
    OnUpdate(nullptr, CPlot3DDoc::hintDocument);
    return TRUE;
}

void CSectionViewWnd::SetPalette(const TPaletteEntry* palette)
{
    if (!palette)
        return;
    m_view.SetPalette(reinterpret_cast<const std::uint8_t*>(palette));
    // The raster holds palette indexes: a new palette needs only a repaint.
    if (GetSafeHwnd())
        Invalidate();
}

void CSectionViewWnd::OnUpdate(IPlotUpdateReceiver* /*sender*/, std::uint32_t hint)
{
    m_view.OnUpdate(hint);
    if (GetSafeHwnd())
        Invalidate();
}

void CSectionViewWnd::OnSize(UINT /*type*/, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    m_view.OnSize(CRect(0, 0, width, height));
    Invalidate();
}

void CSectionViewWnd::OnPaint()
{
    CPaintDC dc(this);
    const CRect& client = m_view.GetClientRect();
    if (client.Width() <= 0 || client.Height() <= 0)
        return;
    CDC memory;
    CBitmap picture;
    if (!memory.CreateCompatibleDC(&dc) ||
        !picture.CreateCompatibleBitmap(&dc, client.Width(), client.Height()))
    {
        m_view.DrawAll(dc);
        return;
    }
    memory.SelectObject(&picture);
    m_view.DrawAll(memory);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(static_cast<CBitmap*>(nullptr));
}
