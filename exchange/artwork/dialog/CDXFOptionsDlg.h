// CDXFOptionsDlg: the "DXF Import Options" dialog, in which the user picks how a drawing's
// entities are gathered into boxes: one per layer, one per layer colour or one per entity.
#pragma once

#include "platform/window/CDialog.h"

class CDXFOptionsDlg : public CDialog
{
public:
    static constexpr UINT IDD = 193;
    static constexpr int IDC_LAYERS = 10078;
    static constexpr int IDC_COLORS = 10075;
    static constexpr int IDC_ENTITIES = 10077;

    explicit CDXFOptionsDlg(CWnd* pParent);

    /// The import method: 0 Layers, 1 Colors, 2 Entities (EDXFImportMethod); Layers at first.
    int m_method = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
