// CTexturePropsDlg: the "Texture Properties" dialog: how one texture is laid on a face,
// stretched over it or repeated at a scale.
#pragma once

#include "platform/window/CDialog.h"

class CTexturePropsDlg : public CDialog
{
public:
    static constexpr UINT IDD = 301;
    static constexpr int IDC_STRETCH = 10821;
    static constexpr int IDC_SCALE = 10822;
    /// The scales a texture takes.
    static constexpr double kMinScale = 0.01;
    static constexpr double kMaxScale = 100.0;

    explicit CTexturePropsDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    /// Nonzero: the texture is stretched over the face; the scale is then not read back.
    int m_bStretch = 1;
    double m_dScale = 1.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnStretchClicked();
    /// The scale edit is for repeated textures only.
    void EnableScale();

    DECLARE_MESSAGE_MAP()
};
