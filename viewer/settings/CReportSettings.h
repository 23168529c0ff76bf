// CReportSettings: what the project report dialog offered last time: picture sizes, the
// parts included and the file written.
#pragma once

#include "platform/CObject.h"
#include "platform/CString.h"

class CReportSettings : public CObject
{
    DECLARE_SERIAL(CReportSettings)

public:
    static constexpr unsigned int kSchema = 1;

    CReportSettings() = default;
    ~CReportSettings() override = default;
    CReportSettings(const CReportSettings&) = default;
    CReportSettings& operator=(const CReportSettings&) = default;

    void Serialize(CArchive& ar) override;

    int m_width3D = 600;
    int m_height3D = 776;
    int m_width2D = 600;
    int m_height2D = 776;
    int m_bEnclosureObjects = 1;
    int m_bInteriorObjects = 1;
    int m_bGrid = 1;
    int m_bGlobalSettings = 1;
    int m_bSolverSettings = 1;
    int m_bScreenshot3D = 1;
    int m_bScreenshot2D = 1;
    CString m_reportFile;
};
