// CStreamlinePatternDlg: the "Streamline Pattern" dialog. It lays a rectangular grid or a
// circular pattern of seeds on a plane across X, Y or Z (its position, sizes and counts on two
// pages switched by a drop-down list), drops the seeds outside the domain and makes a new
// streamline group with one streamline per seed, as one undoable change. Its values stay for
// the next opening while the program runs; a flat component given (or current) lays the
// pattern just in front of its face.
#pragma once

#include "foundation/TPoint3D.h"
#include "foundation/dialogs/CUnitLabel.h"
#include "foundation/dialogs/IUnitLabelListener.h"

#include "ui/CComboBoxPageSelector.h"
#include "ui/CMultiPageAdaptor.h"

#include "platform/window/CDialog.h"

#include <cfloat>
#include <vector>

class CObjManGroup;
class CObjManNode;
class CPlot3DDoc;
class CUnitsTable;

/// The pattern's values, kept for the whole run of the program. DBL_MAX marks a length not
/// yet set.
struct TStreamlinePatternSettings
{
    static constexpr double kUnset = DBL_MAX;
    int kind = 0; ///< 0 rectangular, 1 circular
    int normal = 0; ///< 0 X, 1 Y, 2 Z
    TPoint3D position{kUnset, 0.0, 0.0};
    /// Along the rectangular page's first and second in-plane axes.
    double sizes[2] = {kUnset, 0.0};
    int counts[2] = {2, 2};
    int suppressInterior = 0;
    double diameter = kUnset;
    int spokes = 4;
    int rings = 1;
};

/// The settings of the process.
TStreamlinePatternSettings& GetStreamlinePatternSettings();

/// The rectangular page: sizes and counts along the two in-plane axes, suppress interior.
class CStrmlnPatRectPage : public CDialog, public IUnitLabelListener
{
public:
    static constexpr UINT kTemplateId = 158;
    enum EControl : int
    {
        kCount1 = 1242,
        kCount1Spin = 1243,
        kCount1Label = 1244,
        kCount2 = 1245,
        kCount2Spin = 1246,
        kCount2Label = 1247,
        kSize1 = 1250,
        kSize1Label = 1251,
        kSize2 = 1252,
        kSize2Label = 1253,
        kSuppressInterior = 1254,
    };
    static constexpr int kMinCount = 1;
    static constexpr int kMaxCount = 100;

    CStrmlnPatRectPage(TStreamlinePatternSettings& settings, CUnitsTable& units);

    /// Makes the page as a child of the dialog.
    BOOL CreatePage(CDialog& owner);
    BOOL OnInitDialog() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    /// Makes `axis` the normal: the in-plane axis equal to it takes the old normal's place.
    void SetNormalAxis(int axis);
    int GetAxis(int index) const { return m_axes[index]; }
    /// Writes the axis letters into the size and count labels.
    void UpdateAxisLabels();
    void UpdateUnitLabels();

    void OnUnitsChanging() override;
    void OnUnitsChanged() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    const CDialogTemplate* GetDialogTemplate() override;

private:
    TStreamlinePatternSettings& m_settings;
    CUnitsTable& m_units;
    CDialog* m_owner = nullptr;
    /// First and second in-plane axis, then the normal.
    int m_axes[3] = {1, 2, 0};
    CString m_sizeFormat;
    CString m_countFormat;
    CUnitLabel m_sizeLabels[2];
};

/// The circular page: the diameter, the number of spokes and of seeds along each.
class CStrmlnPatCirPage : public CDialog, public IUnitLabelListener
{
public:
    static constexpr UINT kTemplateId = 157;
    enum EControl : int
    {
        kSpokes = 1240,
        kSpokesSpin = 1241,
        kDiameterLabel = 1248,
        kDiameter = 1249,
        kRings = 1265,
        kRingsSpin = 1266,
    };
    static constexpr int kMinSpokes = 2;
    static constexpr int kMinRings = 1;
    static constexpr int kMaxCount = 100;

    CStrmlnPatCirPage(TStreamlinePatternSettings& settings, CUnitsTable& units);

    BOOL CreatePage(CDialog& owner);
    BOOL OnInitDialog() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void UpdateUnitLabels() { m_diameterLabel.UpdateUnit(); }

    void OnUnitsChanging() override;
    void OnUnitsChanged() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    const CDialogTemplate* GetDialogTemplate() override;

private:
    TStreamlinePatternSettings& m_settings;
    CUnitsTable& m_units;
    CDialog* m_owner = nullptr;
    CUnitLabel m_diameterLabel;
};

class CStreamlinePatternDlg : public CDialog, public IUnitLabelListener
{
public:
    static constexpr UINT kTemplateId = 161;
    enum EControl : int
    {
        kPlaceholder = 1258,
        kKind = 1259,
        kPositionX = 1261,
        kPositionY = 1262,
        kPositionZ = 1263,
        kPositionLabel = 1367,
        kNormalX = 1255,
        kNormalY = 1256,
        kNormalZ = 1257,
        kApply = 12321,
    };
    /// The messages of seeds outside the domain: none left, some left.
    static constexpr UINT kIdsAllOutside = 325;
    static constexpr UINT kIdsSomeOutside = 335;

    /// `source`: the object whose box gives the defaults; null takes the document's current
    /// object.
    CStreamlinePatternDlg(CPlot3DDoc& doc, CUnitsTable& units, CObjManNode* source,
                          CWnd* parent = nullptr);
    ~CStreamlinePatternDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    void OnUnitsChanging() override;
    void OnUnitsChanged() override;

    /// "Apply": with changes, reads the fields and makes the group (replacing the one the
    /// last Apply made).
    void OnApply();
    /// A control of the dialog or of a page changed: Apply is offered.
    void SetModified();
    bool IsModified() const { return m_modified; }
    /// The group the last successful Apply or OK made; null when none.
    CObjManGroup* GetCreatedGroup() const { return m_created; }
    CStrmlnPatRectPage& GetRectPage() { return m_rectPage; }
    CStrmlnPatCirPage& GetCirPage() { return m_cirPage; }

    /// Puts the defaults of the source object (and of the domain where values are unset) into
    /// the settings.
    static void ApplyDefaults(TStreamlinePatternSettings& settings, CStrmlnPatRectPage* page,
                              const CObjManNode* source, const CPlot3DDoc& doc);
    /// The seeds of a rectangular grid on the plane through `position` across axis
    /// `axes[2]`: sizes and counts along `axes[0]` and `axes[1]`.
    static std::vector<TPoint3D> MakeRectangularSeeds(const TPoint3D& position, const int axes[3],
                                                      const double sizes[2], const int counts[2],
                                                      bool suppressInterior);
    /// The seeds of the circular pattern across `normal`.
    static std::vector<TPoint3D> MakeCircularSeeds(const TPoint3D& position, int normal,
                                                   double diameter, int spokes, int rings);
    /// Keeps the seeds within the box (by a tolerance of 1e-6 of its extents), moved just
    /// inside; returns how many were dropped.
    static int ClipSeeds(std::vector<TPoint3D>& seeds, const TPoint3D& low, const TPoint3D& high);
    /// The group of one streamline per seed, replacing `previous` (when not null), as one
    /// state change; null when nothing could be made.
    static CObjManGroup* CreatePatternGroup(CPlot3DDoc& doc, const std::vector<TPoint3D>& seeds,
                                            CObjManGroup* previous);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    const CDialogTemplate* GetDialogTemplate() override;
    void OnDestroy();
    void OnNormal(UINT id);

    DECLARE_MESSAGE_MAP()

private:
    /// The seeds of the stored pattern, clipped after asking; false when nothing is to be made.
    bool CreateGroup();

    CPlot3DDoc& m_doc;
    CUnitsTable& m_units;
    CObjManNode* m_source;
    TStreamlinePatternSettings& m_settings;
    CObjManGroup* m_created = nullptr;
    bool m_modified = false;
    CComboBoxPageSelector m_selector;
    CUnitLabel m_positionLabel;
    CStrmlnPatRectPage m_rectPage;
    CStrmlnPatCirPage m_cirPage;
    CMultiPageAdaptor m_adaptor;
};
