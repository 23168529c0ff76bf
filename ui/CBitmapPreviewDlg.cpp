// The preview dialog: a window of the picture's size that copies the picture when it paints.
#include "ui/CBitmapPreviewDlg.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/window/CPaintDC.h"
#include "platform/window/DDX.h"

#include <algorithm>

class CBitmapPreviewDlg::CPictureWnd : public CWnd
{
public:
    explicit CPictureWnd(const CBitmapPreviewDlg& owner) : m_owner(owner) {}

protected:
    void OnPaint()
    {
        CPaintDC dc(this);
        const CBitmap* bitmap = m_owner.GetBitmap();
        if (!bitmap || bitmap->GetWidth() <= 0)
            return;
        CRect client;
        GetClientRect(&client);
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        memory.SelectObject(const_cast<CBitmap*>(bitmap));
        // Centred when the window came out larger than the picture.
        const int x = std::max(0, (client.Width() - bitmap->GetWidth()) / 2);
        const int y = std::max(0, (client.Height() - bitmap->GetHeight()) / 2);
        dc.BitBlt(x, y, bitmap->GetWidth(), bitmap->GetHeight(), &memory, 0, 0, SRCCOPY);
        memory.SelectObject(static_cast<CBitmap*>(nullptr));
    }

    DECLARE_MESSAGE_MAP()

private:
    const CBitmapPreviewDlg& m_owner;
};

BEGIN_MESSAGE_MAP(CBitmapPreviewDlg::CPictureWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CBitmapPreviewDlg::CBitmapPreviewDlg(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_pPicture(std::make_unique<CPictureWnd>(*this))
{
}

CBitmapPreviewDlg::~CBitmapPreviewDlg() = default;

void CBitmapPreviewDlg::SetBitmap(std::unique_ptr<CBitmap> bitmap)
{
    m_pBitmap = std::move(bitmap);
    if (m_pPicture->GetSafeHwnd())
        m_pPicture->Invalidate();
}

CWnd* CBitmapPreviewDlg::GetPictureWnd() const
{
    return m_pPicture->GetSafeHwnd() ? m_pPicture.get() : nullptr;
}

void CBitmapPreviewDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PICTURE, *m_pPicture);
}

BOOL CBitmapPreviewDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pBitmap && m_pBitmap->GetWidth() > 0)
    {
        // The picture's window takes the picture's size, and the dialog grows round it.
        CRect rect;
        m_pPicture->GetWindowRect(&rect);
        ScreenToClient(&rect);
        m_pPicture->MoveWindow(rect.left, rect.top, m_pBitmap->GetWidth(),
                               m_pBitmap->GetHeight());
        Relayout();
    }
    return TRUE;
}
