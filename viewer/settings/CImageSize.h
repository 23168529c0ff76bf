// CImageSize: the size of saved pictures and screenshots: from the view, for printing at 300
// dots per inch, or custom with an optional kept aspect.
#pragma once

#include "platform/CObject.h"

class CImageSize : public CObject
{
    DECLARE_SERIAL(CImageSize)

public:
    static constexpr unsigned int kSchema = 1;
    static constexpr int kMinSize = 150;
    static constexpr int kMaxSize = 100000;

    enum ESizeMode
    {
        kFromView = 0,
        kPrint300Dpi = 1,
        kCustom = 2,
    };

    CImageSize() = default;
    ~CImageSize() override = default;
    CImageSize(const CImageSize&) = default;
    CImageSize& operator=(const CImageSize&) = default;

    void Serialize(CArchive& ar) override;
    void Reset() { *this = CImageSize(); }
    /// Width and height both within 150 to 100000.
    bool IsValid() const;
    /// Recomputes the size for the view's client area of w × h pixels; `screenDpi` is the
    /// screen's horizontal dots per inch (0 or less when it tells none).
    void UpdateFromView(int w, int h, int screenDpi);

    int m_sizeMode = kFromView;
    int m_width = 1024;
    int m_height = 1280;
    int m_bKeepAspect = 1;
};
