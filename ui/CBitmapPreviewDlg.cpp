// The preview dialog: a window of the picture's size that copies the picture when it paints.
#include "ui/CBitmapPreviewDlg.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/window/CPaintDC.h"

#include <algorithm>

// Shows one picture at its own size: OnInitDialog creates a child window as large as the picture,
// then resizes the dialog until its client area matches. The child keeps no picture of its own; at
// each paint it asks the dialog for the current one, so SetBitmap only has to store the new
// picture and invalidate. The picture present when the dialog is initialised decides the size; one
// set later is painted into the windows as they stand.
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
        // The cast only meets SelectObject's parameter type; the bitmap is just read here, as the
        // source of the copy.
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

// Defined here because the unique_ptr members need CPictureWnd and CBitmap to be complete types
// when they delete them.
CBitmapPreviewDlg::~CBitmapPreviewDlg() = default;

void CBitmapPreviewDlg::SetBitmap(std::unique_ptr<CBitmap> bitmap)
{
    // This destroys the previous picture, so a pointer taken earlier from GetBitmap must not be
    // used afterwards.
    m_pBitmap = std::move(bitmap);
    if (m_pPicture->GetSafeHwnd())
        m_pPicture->Invalidate();
}

CWnd* CBitmapPreviewDlg::GetPictureWnd() const
{
    return m_pPicture->GetSafeHwnd() ? m_pPicture.get() : nullptr;
}

BOOL CBitmapPreviewDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const bool shown = m_pBitmap && m_pBitmap->GetWidth() > 0 && m_pBitmap->GetHeight() > 0;
    // The picture's window lies at the corner of the client area, outside the dialog's layout.
    const CRect place =
        shown ? CRect(0, 0, m_pBitmap->GetWidth(), m_pBitmap->GetHeight()) : CRect(0, 0, 0, 0);
    // Without a picture the child still exists, with an empty rectangle, and the dialog keeps the
    // size of its template.
    if (!m_pPicture->Create(nullptr, "", WS_CHILD | WS_VISIBLE, place, this, IDC_PICTURE) || !shown)
        return TRUE;
    CRect window;
    GetWindowRect(&window);
    CRect client;
    GetClientRect(&client);
    CRect picture;
    m_pPicture->GetWindowRect(&picture);
    // For a picture 300 wide in a client area 200 wide dx is 100: the left edge moves 50 to the
    // left and the window grows by 100, so its centre stays put. A negative difference shrinks it
    // in the same way.
    const int dx = picture.Width() - client.Width();
    const int dy = picture.Height() - client.Height();
    MoveWindow(window.left - dx / 2, window.top - dy / 2, window.Width() + dx, window.Height() + dy,
               FALSE);
    return TRUE;
}
