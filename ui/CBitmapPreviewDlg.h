// CBitmapPreviewDlg: the modal "Preview" dialog that shows one picture at its own size: the
// picture's window fills the client area, and the dialog is resized round it about its centre.
// The dialog owns the picture it is handed and lets it go with the dialog.
#pragma once

#include "platform/window/CDialog.h"

#include <memory>

class CBitmap;

class CBitmapPreviewDlg : public CDialog
{
public:
    /// The template of the dialog and the id of the window that shows the picture.
    static constexpr UINT IDD = 319;
    static constexpr int IDC_PICTURE = 10889;

    explicit CBitmapPreviewDlg(CWnd* pParentWnd = nullptr);
    ~CBitmapPreviewDlg() override;

    /// Hands the dialog the picture to show (null: none).
    void SetBitmap(std::unique_ptr<CBitmap> bitmap);
    const CBitmap* GetBitmap() const { return m_pBitmap.get(); }
    /// The window that shows the picture; null until the dialog is made.
    CWnd* GetPictureWnd() const;

    /// With a picture: the picture's window takes the picture's size at the client area's
    /// corner, and the window grows or shrinks by the difference, half on each side, so that
    /// its client area is the picture's.
    BOOL OnInitDialog() override;

private:
    class CPictureWnd;

    std::unique_ptr<CBitmap> m_pBitmap;
    std::unique_ptr<CPictureWnd> m_pPicture;
};
