// CProjectSettings: the project's working settings: the anchor snapping radius and the snap
// grid, the limits of the closely-spaced check, the minimum allowed object size (the model's
// length tolerance) and the report file settings it owns.
#pragma once

#include "document/CReportFileSettings.h"

#include "platform/CObject.h"

#include <memory>

class ISettingsDocument;

class CProjectSettings : public CObject
{
    DECLARE_SERIAL(CProjectSettings)

public:
    /// Newer schemas are read like this one.
    static constexpr unsigned int kSchema = 7;
    static constexpr double kDefaultMinObjectSize = 1e-6;

    explicit CProjectSettings(ISettingsDocument* document = nullptr);
    CProjectSettings(const CProjectSettings& other);
    CProjectSettings& operator=(const CProjectSettings& other);
    ~CProjectSettings() override;

    ISettingsDocument* GetDocument() const { return m_pDocument; }
    void SetDocument(ISettingsDocument* document);

    /// Every default, the report settings reset (the preferences' reset command).
    void SetDefaults();
    /// Size 1e-6, its digits 6, and the size counts as the default.
    void ResetMinObjectSize();
    /// Stores a size chosen by the user: it no longer counts as the default, even when it is
    /// 1e-6.
    void SetMinObjectSize(double size);

    /// Archive form: digits, snapping, closely-spaced limits, the report settings as an object,
    /// the minimum size and its is-default byte; older schemas are read and newer ones read
    /// like the current.
    void Serialize(CArchive& ar) override;

    /// Never null.
    CReportFileSettings* GetReportSettings() const { return m_pReportSettings.get(); }

    bool IsEqual(const CProjectSettings& other) const;

    /// Fraction of a model length within which drags snap to edges and anchor lines.
    double m_fSnapRadius;
    /// Snap grid steps x, y, z, m.
    double m_fSnapStep[3];
    int m_nSnapDecimals;
    /// 10^-m_nSnapDecimals; derived, not stored.
    double m_fSnapFraction;
    /// Grid lines of a zone closer than this share of its extent are closely spaced, but
    /// never closer than fCloseSpacingMinFactor of the model's largest extent.
    double fCloseSpacingThreshold;
    double fCloseSpacingMinFactor;
    /// ceil(-log10(m_fMinObjectSize)).
    int m_nMinSizeDigits;
    double m_fMinObjectSize;
    bool m_bMinSizeIsDefault;
    int m_nDigitsB;
    /// 10^-m_nDigitsB; derived, not stored.
    double m_fValueB;

private:
    void UpdateDerived();

    std::unique_ptr<CReportFileSettings> m_pReportSettings;
    ISettingsDocument* m_pDocument;
};
