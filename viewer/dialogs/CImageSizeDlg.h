// CImageSizeDlg: "Image Size": the pixel size of a saved picture, from the view's size on the
// screen, at print resolution, or custom with an optional kept aspect. Each choice recomputes
// the size at once and leaves it in the settings, also when the dialog is then cancelled.
#pragma once

#include "platform/window/CDialog.h"

class CImageSize;

class CImageSizeDlg : public CDialog
{
public:
    static constexpr UINT kTemplateId = 135;
    enum EControl : int
    {
        kScreen = 1442,
        kPrint = 1443,
        kCustom = 1444,
        kWidth = 1089,
        kHeight = 1082,
        kKeepAspect = 1445,
    };

    /// Edits `size` for a view whose client area is `viewWidth` × `viewHeight` on a screen of
    /// `screenDpi` dots per inch.
    CImageSizeDlg(CImageSize& size, int viewWidth, int viewHeight, int screenDpi,
                  CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    /// The view's height over its width (1 for a view without width).
    double GetRatio() const { return m_ratio; }

    int m_mode = 0;
    int m_width = 0;
    int m_height = 0;
    int m_keepAspect = 0;

protected:
    const CDialogTemplate* GetDialogTemplate() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnModeClicked();
    void OnKeepAspectClicked();
    void OnWidthChanged();

    DECLARE_MESSAGE_MAP()

private:
    void ApplyEnabling();
    /// Stores the fields, recomputes the size in the settings and shows it.
    void Recalculate();
    void WriteSize();

    CImageSize& m_size;
    int m_viewWidth;
    int m_viewHeight;
    int m_screenDpi;
    double m_ratio;
    bool m_writing = false;
};
