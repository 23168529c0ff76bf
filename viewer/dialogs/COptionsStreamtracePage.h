// COptionsStreamtracePage: the "Streamlines" page of the Options window over the streamline
// settings: the type (lines, ribbons or rods) and four sub-pages chosen in a tree: how the
// streamlines look and are coloured, how their particles are animated, their arrowheads and
// the injector. The type decides which size and count controls the sub-pages show.
#pragma once

#include "viewer/dialogs/COptionsPageBase.h"

#include "ui/CColorButton.h"
#include "ui/CMultiPageAdaptor.h"
#include "ui/CTreePageSelector.h"

#include <array>
#include <vector>

class CStreamtraceSettings;
class COptionsStreamtracePage;

/// What the four sub-pages share: they belong to the Streamlines page and report to it.
class COptionsStreamtraceSubPage : public COptionsPageBase
{
public:
    COptionsStreamtraceSubPage(UINT templateId, const char* resource);
    BOOL CreateSubPage(COptionsDlg& owner, COptionsStreamtracePage& parent);
    /// Shows and enables the controls for the page's current type.
    virtual void UpdateControls() {}
    void Apply() override {}

protected:
    CStreamtraceSettings& Settings() const;
    /// The type radios' choice on the parent page (0 line, 1 ribbon, 2 rod).
    int GetType() const;
    void OnChanged(UINT id);
    void OnHScroll(UINT code, UINT pos, CWnd* control);
    /// Part `type` of a three-part text split at line breaks.
    static CString TypePart(const CString& text, int type);

    COptionsStreamtracePage* m_parent = nullptr;

    DECLARE_MESSAGE_MAP()
};

class COptionsStreamtracePageAppearance : public COptionsStreamtraceSubPage
{
public:
    static constexpr UINT kTemplateId = 356;
    enum EControl : int
    {
        kOpacity = 1184,
        kLineDiameter = 1200,
        kRibbonWidth = 1216,
        kRodDiameter = 1221,
        kRodEdges = 1219,
        kRodEdgesLabel = 1220,
        kSolidColor = 1222,
        kVariable = 1224,
        kSizeLabel = 1226,
    };
    /// The variable list's item for the solid colour.
    static constexpr int kNoVariable = -1;

    COptionsStreamtracePageAppearance();
    BOOL OnInitDialog() override;
    void UpdateControls() override;
    /// The names of the variables the list offers, in its order.
    const std::vector<CString>& GetVariableNames() const { return m_names; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnVariableChanged();

    DECLARE_MESSAGE_MAP()

private:
    CColorButton m_solidColor;
    std::vector<CString> m_names;
};

class COptionsStreamtracePageAnimation : public COptionsStreamtraceSubPage
{
public:
    static constexpr UINT kTemplateId = 357;
    enum EControl : int
    {
        kAnimationSpeed = 1185,
        kSizeLabel = 1198,
        kMaxTracingTime = 1204,
        kParticlesFrequency = 1206,
        kCount = 1208,
        kCountLabel = 1210,
        kParticleSize = 1212,
        kRibbonRodLength = 1214,
    };
    static constexpr int kMaxCount = 100;

    COptionsStreamtracePageAnimation();
    BOOL OnInitDialog() override;
    void UpdateControls() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class COptionsStreamtracePageArrowheads : public COptionsStreamtraceSubPage
{
public:
    static constexpr UINT kTemplateId = 358;
    enum EControl : int
    {
        kColor = 1188,
        kSameAsLine = 1189,
        kSpacing = 1190,
        kShow = 1192,
        kSize = 1193,
        kSpacingLabel = 1355,
    };

    COptionsStreamtracePageArrowheads();
    BOOL OnInitDialog() override;
    void UpdateControls() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCheck(UINT id);

    DECLARE_MESSAGE_MAP()

private:
    CColorButton m_color;
};

class COptionsStreamtracePageInjector : public COptionsStreamtraceSubPage
{
public:
    static constexpr UINT kTemplateId = 367;
    static constexpr int kInjector = 1368;

    COptionsStreamtracePageInjector();
    BOOL OnInitDialog() override;
    /// Whether the last store changed the injector type.
    bool HasInjectorChanged() const { return m_changed; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()

private:
    bool m_changed = false;
};

class COptionsStreamtracePage : public COptionsPageBase
{
public:
    static constexpr UINT kTemplateId = 355;
    enum EControl : int
    {
        kPlaceholder = 1114,
        kTree = 1350,
        kTypeLine = 1351,
        kTypeRibbon = 1352,
        kTypeRod = 1353,
    };
    static constexpr int kSubPageCount = 4;

    COptionsStreamtracePage();

    /// Makes the four sub-pages, then loads the page.
    BOOL OnInitDialog() override;
    void Apply() override;
    /// Makes sub-page `index` current (one outside 0..3 is ignored).
    void ShowSubPage(int index);
    int GetCurrentSubPage() const { return m_adaptor.GetCurrentPage(); }
    /// The type radios' choice: 0, 1 or 2; -1 when none is checked.
    int GetType() const;
    /// Runs the sub-pages' control updates for the type.
    void UpdateSubPages();
    /// A sub-page's control changed.
    void ReportSubPageChange() { ReportChange(); }
    CStreamtraceSettings& Settings() const;

    COptionsStreamtracePageAppearance& GetAppearance() { return m_appearance; }
    COptionsStreamtracePageAnimation& GetAnimation() { return m_animation; }
    COptionsStreamtracePageArrowheads& GetArrowheads() { return m_arrowheads; }
    COptionsStreamtracePageInjector& GetInjector() { return m_injector; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnType(UINT id);

    DECLARE_MESSAGE_MAP()

private:
    COptionsStreamtracePageAppearance m_appearance;
    COptionsStreamtracePageAnimation m_animation;
    COptionsStreamtracePageArrowheads m_arrowheads;
    COptionsStreamtracePageInjector m_injector;
    CTreePageSelector m_tree;
    CMultiPageAdaptor m_adaptor;
};
