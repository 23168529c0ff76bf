// The user's settings as one profile: defaults and copies.
#include "viewer/settings/CAppProfile.h"

namespace quenvale
{
// Resets or copies a whole profile in place: the settings objects stay where they are and only
// their values change, so pointers to them remain valid.
CAppProfile::TCustomColors CAppProfile::DefaultCustomColors()
{
    return {0x606060, 0x606000, 0x80A0A0, 0xC0A070, 0xE9C227, 0xE46DBE, 0xA2DB09, 0x45AF55,
            0x486FC8, 0x2EC1E7, 0xC7F8F7, 0xF2AECE, 0x82915B, 0x6AFBC1, 0xFBF0DB, 0xE0F0F0};
}

// Each settings pointer is dereferenced here and in CopyFrom, so none may be null.
void CAppProfile::ResetDefaults()
{
    *m_pModelView = CModelViewSettings();
    *m_pSectionView = CSectionViewSettings();
    m_pXyPlotView->ResetDefaults();
    *m_pMisc = CMiscSettings();
    *m_pTextures = CTexturesSettings();
    *m_pStreamtrace = CStreamtraceSettings();
    *m_pReports = CReportSettings();
    m_customColors = DefaultCustomColors();
}

void CAppProfile::CopyFrom(const CAppProfile& other)
{
    m_pModelView->CopyFrom(*other.m_pModelView);
    m_pSectionView->CopyFrom(*other.m_pSectionView);
    *m_pXyPlotView = *other.m_pXyPlotView;
    *m_pMisc = *other.m_pMisc;
    m_pTextures->CopyFrom(*other.m_pTextures);
    m_pStreamtrace->CopyFrom(*other.m_pStreamtrace);
    *m_pReports = *other.m_pReports;
    // The array is copied by value, so the two profiles share no colours afterwards.
    m_customColors = other.m_customColors;
}
} // namespace quenvale
