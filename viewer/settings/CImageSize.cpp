// The picture size: its two record forms and its computation from the view.
#include "viewer/settings/CImageSize.h"

#include "viewer/settings/SettingsArchive.h"

#include "platform/CArchive.h"

#include <algorithm>

// The picture size follows the view, is enlarged for print, or keeps a custom width.
// UpdateFromView works on the current mode and fields, so the mode must be set before it is
// called, and the result is not checked against the limits; IsValid does that separately.
// Serialize writes one form and reads two.
IMPLEMENT_SERIAL(CImageSize, CObject, VERSIONABLE_SCHEMA | CImageSize::kSchema)

bool CImageSize::IsValid() const
{
    return m_width >= kMinSize && m_width <= kMaxSize && m_height >= kMinSize &&
           m_height <= kMaxSize;
}

void CImageSize::UpdateFromView(int w, int h, int screenDpi)
{
    if (m_sizeMode == kCustom)
    {
        if (m_bKeepAspect)
        {
            // A view without height counts as square. With a custom width of 1200 and a view of
            // 1000 × 800, the ratio is 1.25 and the height becomes 960.
            const double ratio = h > 0 ? double(w) / double(h) : 1.0;
            if (ratio != 0.0)
                m_height = static_cast<int>(double(m_width) / ratio);
        }
        return;
    }
    if (w <= 0)
        return;
    // The factor adds a margin that depends on the view's shape: 1000 × 800 gives 1.2276, hence
    // 1227 × 982 after truncation. At 96 dots per inch, print mode then multiplies by 300 / 96 = 3
    // in whole numbers, giving 3681 × 2946.
    const double k = (0.095 * h + 1.04 * w) * 1.1 / w;
    m_width = static_cast<int>(w * k);
    m_height = static_cast<int>(h * k);
    if (m_sizeMode == kPrint300Dpi)
    {
        // A screen finer than the print (above 300 dots per inch) keeps its own size.
        const double g = screenDpi > 0 ? double(std::max(1, 300 / screenDpi)) : 1.0;
        m_width = static_cast<int>(m_width * g);
        m_height = static_cast<int>(m_height * g);
    }
}

void CImageSize::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << m_width << m_height << m_bKeepAspect << m_sizeMode;
        return;
    }
    const unsigned int schema = LoadSettingsSchema(ar, kSchema, ENewerSchema::BadSchema);
    ar >> m_width >> m_height;
    if (schema == 0)
    {
        // The old form has three more values after the size. They are read only to leave the
        // archive at the end of the record; the aspect flag and the mode keep what they had.
        std::int32_t skippedInt = 0;
        CString skippedText;
        double skippedReal = 0.0;
        ar >> skippedInt;
        ar.ReadCString(skippedText);
        ar >> skippedReal;
        return;
    }
    ar >> m_bKeepAspect >> m_sizeMode;
}
