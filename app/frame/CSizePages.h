// The size pages of the package mode bar: one small child dialog per kind of shape that shows
// and edits the current object's size in the user's length unit. The box page edits three
// sizes, the rectangle pages two (and a thickness where the component has one), and the
// inclined-block and baffle pages keep the inclined length and angle in step with the two
// sizes they span while the user types.
#pragma once

#include "app/frame/CModeBarBase.h"

#include "foundation/TPoint3D.h"
#include "foundation/dialogs/CUnitLabel.h"

class CNodeObj;
class CTransform;

class CSizePageBase : public CModeBarBase
{
    DECLARE_DYNAMIC(CSizePageBase)

public:
    static constexpr int kDxEdit = 10286;
    static constexpr int kDxLabel = 10287;
    static constexpr int kDyEdit = 10288;
    static constexpr int kDyLabel = 10289;
    static constexpr int kDzEdit = 10290;
    static constexpr int kDzLabel = 10291;
    static constexpr int kLengthEdit = 10292;
    static constexpr int kAngleEdit = 10284;
    static constexpr int kAngleLabel = 10285;
    static constexpr int kSizeLabel = 10310;
    static constexpr int kThicknessEdit = 10311;
    static constexpr int kThicknessLabel = 10312;

    CSizePageBase(UINT nIDTemplate, IFrameApp& app);
    ~CSizePageBase() override;

    /// Creates the page's window as a child of the mode bar.
    using CModeBarBase::Create;
    [[nodiscard]] virtual BOOL Create(CWnd* parent);
    /// Shows the node's size; `placement` is the node's placement in the shown root.
    virtual void FillFrom(const CNodeObj& node, const CTransform& placement);
    /// Enables the size edits unless the page follows a per-axis rule.
    virtual void EnableEdits(BOOL enable);
    /// The exchanged size (dx, dy, dz); TRUE for every page.
    [[nodiscard]] virtual BOOL GetSize(TPoint3D& size) const;
    /// The exchanged thickness; FALSE when the page has none to apply.
    [[nodiscard]] virtual BOOL GetThickness(double& value) const;
    /// Checks the exchanged fields, telling the user and focusing the field that fails.
    [[nodiscard]] virtual BOOL Validate();

    /// The page has no data of its own to apply: the mode bar applies it.
    void ApplyData() override {}
    void UpdateUnitLabels() override;

    double m_dx = 0.0;
    double m_dy = 0.0;
    double m_dz = 0.0;
    double m_thickness = 0.0;

protected:
    BOOL OnInitDialog() override;
    /// Enter and Escape act as in the mode bar: they go to it as commands 1 and 2.
    void OnOK() override;
    void OnCancel() override;
    /// The label of a size edit shows its format with the global direction of that local
    /// axis.
    void ShowAxisLabels(const CTransform& placement);
    /// Writes the fields with the page's own change notices ignored.
    void WriteFields();
    /// Each of the listed sizes at least 0.
    BOOL ValidateSizes(std::initializer_list<int> axes);

    /// Raised while the page exchanges or writes its own fields.
    int m_nGuard = 0;
    bool m_bHasDz = false;
    bool m_bHasThickness = false;
    CUnitLabel m_sizeLabel;
    CString m_axisFormats[3];
    CString m_thicknessFormat;
};

class CSizePage_Box : public CSizePageBase
{
    DECLARE_DYNAMIC(CSizePage_Box)

public:
    static constexpr UINT kTemplateId = 249;
    explicit CSizePage_Box(IFrameApp& app);
    void FillFrom(const CNodeObj& node, const CTransform& placement) override;
    void EnableEdits(BOOL enable) override;
    BOOL Validate() override;
    bool HasAxisRule() const { return m_bAxisRule != 0; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    /// Set while the size edits follow the node's per-axis rule.
    std::uint8_t m_bAxisRule = 0;
};

class CSizePage_Rect : public CSizePageBase
{
    DECLARE_DYNAMIC(CSizePage_Rect)

public:
    static constexpr UINT kTemplateId = 250;
    explicit CSizePage_Rect(IFrameApp& app, UINT nIDTemplate = kTemplateId);
    void FillFrom(const CNodeObj& node, const CTransform& placement) override;
    void EnableEdits(BOOL enable) override;
    BOOL Validate() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CSizePage_RectThick : public CSizePage_Rect
{
    DECLARE_DYNAMIC(CSizePage_RectThick)

public:
    static constexpr UINT kTemplateId = 251;
    explicit CSizePage_RectThick(IFrameApp& app);
    void FillFrom(const CNodeObj& node, const CTransform& placement) override;
    void EnableEdits(BOOL enable) override;
    BOOL GetThickness(double& value) const override;
    BOOL Validate() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

/// The pages of an inclined shape: dy and dz span the slope, whose length and angle the page
/// also shows. `m_slabThickness` is the part of dz the slope does not span (the inclined
/// block's slab; 0 for a baffle).
class CSizePageInclined : public CSizePageBase
{
    DECLARE_DYNAMIC(CSizePageInclined)

public:
    CSizePageInclined(UINT nIDTemplate, IFrameApp& app);
    void EnableEdits(BOOL enable) override;
    BOOL GetThickness(double& value) const override;
    BOOL Validate() override;
    void UpdateUnitLabels() override;

    double m_length = 0.0;
    /// Radians.
    double m_angle = 0.0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Length and angle from dy, dz and the slab.
    void DeriveSlope();
    void OnSlopeChanged();
    void OnSidesChanged();

    DECLARE_MESSAGE_MAP()

    double m_slabThickness = 0.0;
    CUnitLabel m_angleLabel;
};

class CSizePage_IBlock : public CSizePageInclined
{
    DECLARE_DYNAMIC(CSizePage_IBlock)

public:
    static constexpr UINT kTemplateId = 512;
    explicit CSizePage_IBlock(IFrameApp& app);
    void FillFrom(const CNodeObj& node, const CTransform& placement) override;
};

class CSizePage_Baffle : public CSizePageInclined
{
    DECLARE_DYNAMIC(CSizePage_Baffle)

public:
    static constexpr UINT kTemplateId = 248;
    explicit CSizePage_Baffle(IFrameApp& app);
    void FillFrom(const CNodeObj& node, const CTransform& placement) override;
};
