// CXyGraphStylePage: the line's colour, dash style and weight, and the painting of the
// dash-style list.
#include "viewer/dialogs/CXyGraphStylePage.h"

#include "viewer/dialogs/ViewerDialogTemplate.h"

#include "viewer/xyplotdata/CXyAxisScale.h"

#include "ui/Frame3D.h"

#include "platform/CString.h"
#include "platform/paint/CDC.h"
#include "platform/paint/CPen.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"
#include "platform/window/WindowMessages.h"

#include <cstdio>

namespace
{
/// The list item's frame: filled, and sunken while the item is selected.
constexpr UINT kItemFrame = FRAME3D_FILL;
constexpr UINT kSelectedItemFrame = FRAME3D_FILL | FRAME3D_SUNKEN;
} // namespace

IMPLEMENT_DYNAMIC(CXyGraphStylePage, CDialog)

BEGIN_MESSAGE_MAP(CXyGraphStylePage, CDialog)
    ON_MESSAGE(WM_DRAWITEM, OnDrawItemMessage)
    ON_CBN_SELCHANGE(CXyGraphStylePage::kLineStyle, OnStyleChosen)
END_MESSAGE_MAP()

CXyGraphStylePage::CXyGraphStylePage() : CDialog(kTemplateId)
{
    m_bChildWindow = true;
}

CXyGraphStylePage::~CXyGraphStylePage() = default;

const CDialogTemplate* CXyGraphStylePage::GetDialogTemplate()
{
    return FindViewerDialogTemplate("quenvale/dialogs/166-xy-graph-style.json");
}

// The order matters. Both controls are subclassed first because the base call runs the first data
// exchange, which fills them through m_styleList and m_colorButton. OnStyleChosen comes last
// because it reads the selection that this loading made.
BOOL CXyGraphStylePage::OnInitDialog()
{
    (void)m_colorButton.SubclassDlgItem(kColor, this);
    (void)m_styleList.SubclassDlgItem(kLineStyle, this);
    CDialog::OnInitDialog();
    OnStyleChosen();
    return TRUE;
}

// Loading rebuilds the style list and then selects from the fields; saving reads the same controls
// back. The weight list is looked up on each call and is left out of the exchange if it is not a
// combo box.
void CXyGraphStylePage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    auto* weights = DynamicDowncast<CComboBox>(GetDlgItem(kLineWeight));
    if (!pDX->m_bSaveAndValidate)
    {
        m_colorButton.SetColorPtr(m_customColors);
        m_styleList.SetRedraw(FALSE);
        m_styleList.ResetContent();
        // The items carry no text because DrawStyleItem paints them. What counts is their order:
        // row n is style n, so m_style serves directly as the selection index.
        for (int style = 0; style < kStyleCount; ++style)
            (void)m_styleList.SetItemData(m_styleList.AddString(CString()),
                                          static_cast<DWORD_PTR>(style));
        m_styleList.SetRedraw(TRUE);
        m_styleList.SetCurSel(m_style);
        m_colorButton.SetColor(m_colour);
        if (weights)
        {
            CString text;
            text.Format("%d", m_weight);
            // The weight is matched by its text, not by position: weight 3 selects the entry "3"
            // wherever it stands. A weight the list does not hold falls back to the first entry.
            const int found = weights->FindStringExact(-1, text);
            weights->SetCurSel(found >= 0 ? found : 0);
        }
        return;
    }
    m_style = m_styleList.GetCurSel();
    m_colour = m_colorButton.GetColor();
    if (weights)
    {
        const int selected = weights->GetCurSel();
        CString text;
        (void)weights->GetLBText(selected >= 0 ? selected : 0, text);
        int weight = 0;
        // The weight is the number at the start of the entry's text, and an entry that does not
        // start with one gives 0.
        m_weight = std::sscanf(text.GetString(), "%d", &weight) == 1 ? weight : 0;
    }
}

LRESULT CXyGraphStylePage::OnDrawItemMessage(WPARAM wParam, LPARAM lParam)
{
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // For WM_DRAWITEM, wParam is the control's id. Other owner-drawn controls get FALSE, which
    // reports the message as not handled here.
    if (static_cast<int>(wParam) != kLineStyle || !item || !item->pDC)
        return FALSE;
    DrawStyleItem(*item);
    return TRUE;
}

void CXyGraphStylePage::DrawStyleItem(const DRAWITEMSTRUCT& item)
{
    CDC& dc = *item.pDC;
    const UINT style = (item.itemState & ODS_SELECTED) ? kSelectedItemFrame : kItemFrame;
    const TFrame3DColors colors{GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW),
                                GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWFRAME)};
    (void)DrawFrame3D(&dc, item.rcItem, style, 1, &colors);
    // The interior is computed with the same style and width as the frame just drawn, so the
    // sample line stays clear of the frame's edges. Change both calls together.
    CRect inside;
    (void)GetFrameInteriorRect(item.rcItem, style, 1, &inside);
    // Windows sends item id -1, held in an unsigned field, when it draws an empty list. The cast
    // turns it negative again, so that id and ids of 5 or more become -1 before the pen style is
    // looked up.
    const int lineStyle = static_cast<int>(item.itemID) >= 0 && item.itemID < kStyleCount
                              ? static_cast<int>(item.itemID)
                              : -1;
    // The sample is always 1 wide, whatever the chosen weight, because GDI shows the dash pattern
    // of such a pen only at that width.
    CPen pen(XyLineStyleToPenStyle(lineStyle), 1, GetSysColor(COLOR_WINDOWTEXT));
    CPen* old = dc.SelectObject(&pen);
    const int y = (inside.top + inside.bottom) / 2;
    dc.MoveTo(inside.left, y);
    dc.LineTo(inside.right, y);
    // The old pen goes back before `pen` is destroyed, since a pen must not be deleted while a
    // device context still holds it.
    dc.SelectObject(old);
}

// Runs on each choice by the user and once from OnInitDialog, because selecting an entry from code
// sends no CBN_SELCHANGE.
void CXyGraphStylePage::OnStyleChosen()
{
    // Each style allows every weight of the range, so the weight list stays usable.
    int low = 0;
    int high = 0;
    XyLineWeightRange(m_styleList.GetCurSel(), low, high);
    if (CWnd* weights = GetDlgItem(kLineWeight))
        weights->EnableWindow(high > low);
}
