// CPictureCtrl: a static control of a page that shows one of the program's stored pictures
// (by resource id), scaled into its rectangle; it shows nothing while the picture is missing.
#pragma once

#include "platform/window/CStatic.h"

class CPictureCtrl : public CStatic
{
    DECLARE_DYNAMIC(CPictureCtrl)

public:
    void SetPicture(UINT id);
    UINT GetPicture() const { return m_nPicture; }

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    UINT m_nPicture = 0;
};
