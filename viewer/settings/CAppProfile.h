// CAppProfile: the viewer user's settings: the seven settings objects and the sixteen custom
// colours of the colour chooser. The objects are replaced one by one when the profile is read.
#pragma once

#include "viewer/settings/CMiscSettings.h"
#include "viewer/settings/CModelViewSettings.h"
#include "viewer/settings/CReportSettings.h"
#include "viewer/settings/CSectionViewSettings.h"
#include "viewer/settings/CStreamtraceSettings.h"
#include "viewer/settings/CTexturesSettings.h"
#include "viewer/settings/CXyPlotViewSettings.h"

#include "platform/CObject.h"

#include <array>
#include <cstdint>
#include <memory>

// The modeller has a profile class of the same name: the viewer's lives in its namespace.
namespace quenvale
{
class CAppProfile : public CObject
{
public:
    using TCustomColors = std::array<std::uint32_t, 16>;

    CAppProfile() = default;
    ~CAppProfile() override = default;
    CAppProfile(const CAppProfile&) = delete;
    CAppProfile& operator=(const CAppProfile&) = delete;

    static TCustomColors DefaultCustomColors();

    /// Every object and the custom colours back to their defaults.
    void ResetDefaults();
    /// Every value of every object, and the custom colours.
    void CopyFrom(const CAppProfile& other);

    std::unique_ptr<CModelViewSettings> m_pModelView = std::make_unique<CModelViewSettings>();
    std::unique_ptr<CSectionViewSettings> m_pSectionView = std::make_unique<CSectionViewSettings>();
    std::unique_ptr<CXyPlotViewSettings> m_pXyPlotView = std::make_unique<CXyPlotViewSettings>();
    std::unique_ptr<CMiscSettings> m_pMisc = std::make_unique<CMiscSettings>();
    std::unique_ptr<CTexturesSettings> m_pTextures = std::make_unique<CTexturesSettings>();
    std::unique_ptr<CStreamtraceSettings> m_pStreamtrace = std::make_unique<CStreamtraceSettings>();
    std::unique_ptr<CReportSettings> m_pReports = std::make_unique<CReportSettings>();
    TCustomColors m_customColors = DefaultCustomColors();
};
} // namespace quenvale
