// CProbeCollectDlg: lets the user choose one monitored object (a monitor probe, a monitored
// solid, a resistor model or a gauge) of the document by its path in the model tree. The
// current object is not offered: it cannot take its temperature from itself.
#pragma once

#include "platform/CString.h"
#include "platform/window/CDialog.h"
#include "platform/window/CImageList.h"
#include "platform/window/CListCtrl.h"

class CSorvikDoc;

class CProbeCollectDlg : public CDialog
{
public:
    static constexpr UINT IDD = 300;
    static constexpr int IDC_LIST = 10817;
    /// The 16-pixel pictures of the object kinds.
    static constexpr UINT kKindBitmap = 169;
    static constexpr int kProbeImage = 33;
    static constexpr int kOtherImage = 13;

    explicit CProbeCollectDlg(CSorvikDoc* document);

    CListCtrl& GetList() { return m_list; }
    /// After IDOK: the path of the one selected object; empty without a single selection.
    const CString& GetPath() const { return m_strPath; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void FillList();

    CSorvikDoc* m_pDocument;
    CListCtrl m_list;
    CImageList m_images;
    CString m_strPath;
};
