// CProbeWnd: the "Probe Bar": a small modeless window with a position and the values of the
// current section's variables there. Without a subject it follows the pointer over the section
// view; with a probe (or a monitor probe) as the document's current object it shows that
// probe, and a real probe moves to coordinates typed in. Its buttons insert a probe at the
// section view's cursor, copy the values shown, and copy the values of every time step.
#pragma once

#include "viewer/reader/CPlotFileData.h"

#include "foundation/TPoint3D.h"
#include "foundation/dialogs/CUnitLabel.h"
#include "foundation/dialogs/IUnitLabelListener.h"

#include "ui/FooButton.h"

#include "platform/CString.h"
#include "platform/window/CDialog.h"
#include "platform/window/CToolTipCtrl.h"

#include <functional>
#include <memory>
#include <optional>

class CObjManNode;
class CObjManProbe;
class CPlot3DDoc;
class CPlotComponent;
class CPlotSection;
class CSVarDescriptor;
class CUnitsTable;
class CVVarDescriptor;
class CWndPlacement;

/// Copy All's worker: one line per time step with that step's values at one point.
class FramesTableHelper : public IFrameProcessor
{
public:
    /// `text` starts as the header; `units` converts the values (null: SI as they are).
    FramesTableHelper(const CPlot3DDoc& doc, const CUnitsTable* units,
                      const CSVarDescriptor* scalar, const CVVarDescriptor* vector,
                      const TPoint3D& point, const CString& header);
    /// Appends the step's line: its time, then tab-separated the scalar and the three vector
    /// components in display units (empty where the step has no value); the next step, or -1
    /// after the last.
    int ProcessFrame(int step, const CScalarFieldContainer* fields) override;
    const CString& GetText() const { return m_text; }

private:
    const CPlot3DDoc& m_doc;
    const CUnitsTable* m_units;
    const CVVarDescriptor* m_vector;
    const CSVarDescriptor* m_scalar;
    TPoint3D m_point;
    CString m_text;
};

class CProbeWnd : public CDialog, public IUnitLabelListener
{
    DECLARE_DYNAMIC(CProbeWnd)

public:
    static constexpr UINT kTemplateId = 140;
    static constexpr int kAdd = 1119;
    static constexpr int kCopy = 1116;
    static constexpr int kCopyAll = 1117;
    /// The pictures of Add, Copy and Copy All.
    static constexpr UINT kAddPicture = 471;
    static constexpr UINT kCopyPicture = 472;
    static constexpr UINT kCopyAllPicture = 473;
    static constexpr int kPositionLabel = 1120;
    static constexpr int kPositionX = 1121;
    static constexpr int kPositionY = 1123;
    static constexpr int kPositionZ = 1125;
    static constexpr int kScalarLabel = 1127;
    static constexpr int kScalarValue = 1128;
    static constexpr int kVectorLabel = 1129;
    static constexpr int kVectorX = 1130;
    static constexpr int kVectorY = 1132;
    static constexpr int kVectorZ = 1134;
    static constexpr int kLengthQuantity = 9;
    /// Copy All's header formats.
    static constexpr UINT kHeaderTextId = 213;
    static constexpr UINT kScalarHeaderTextId = 214;
    static constexpr UINT kVectorHeaderTextId = 215;
    /// The hints the bar sends: units switched, probes changed.
    static constexpr std::uint32_t kHintUnits = 0x1000;
    static constexpr std::uint32_t kHintProbes = 0x20000000;

    /// `units` gives the display units; `placement` keeps where the bar was (each borrowed,
    /// may be null).
    CProbeWnd(CPlot3DDoc& doc, CUnitsTable* units, CWndPlacement* placement);
    ~CProbeWnd() override;

    /// Makes the bar hidden, as a modeless window of `parent`; after its window is destroyed
    /// the bar deletes itself.
    BOOL CreateBar(CWnd* parent);
    /// What Add does: the section view inserts a probe at its cursor (unset: nothing).
    void SetInsertProbe(std::function<void()> insert) { m_insertProbe = std::move(insert); }

    /// The document's current object becomes the subject (a probe, or a monitor probe under a
    /// wrapper of the bar's), or the bar follows the pointer again.
    void UpdateFromSelection();
    /// The pointer is at `uv` of `section`: shown while the bar is visible and has no subject;
    /// the point shown already is shown again only with `refresh` (its values changed).
    void TrackSectionPoint(CPlotSection* section, const double uv[2], bool refresh = false);
    /// Shows the subject's probe again (after its values changed).
    void RefreshFromProbe();
    /// Writes the controls: the point, and the section's variables' values there (`component`
    /// is the one under the point, null for none).
    void ShowValues(const TPoint3D& point, const CPlotSection* section, double scalar,
                    const double vector[3], const CPlotComponent* component);

    /// Enter: a subject probe moves to the typed position.
    void OnOK() override;
    /// Escape: the position edits show the reference point again.
    void OnCancel() override;
    const CDialogTemplate* GetDialogTemplate() override;
    BOOL OnInitDialog() override;
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // IUnitLabelListener
    void OnUnitsChanging() override {}
    void OnUnitsChanged() override;

    CObjManNode* GetSubject() const { return m_subject; }
    bool HasSubject() const { return m_subject != nullptr; }
    const TPoint3D& GetTrackedPoint() const { return m_trackedPoint; }
    /// The point Escape and Copy All use: the subject probe's position, else the tracked point.
    TPoint3D GetReferencePoint() const;
    /// The seven fields Copy puts on the clipboard, tab-separated.
    CString GetCopyText() const;
    /// The whole table Copy All puts on the clipboard; empty without a variable shown.
    CString BuildTableText();
    /// A typed coordinate: a number with nothing but blanks and tabs around it; a zero counts
    /// only when the text starts with the digit 0.
    static std::optional<double> ParseCoordinate(const CString& text);
    const CUnitLabel& GetLabel(int id) const;

protected:
    void OnAddProbe();
    void OnCopy();
    void OnCopyAll();
    /// A position edit lost the focus: a changed coordinate moves the probe.
    void OnPositionLeft();
    DECLARE_MESSAGE_MAP()

private:
    void SetTextIfChanged(int id, const CString& text);
    void SetPositionReadOnly(bool readOnly);
    void ShowSubject();
    void ShowLabel(int id, bool show);
    void BindLabels();
    void UpdateLabelUnits();
    CString UnitName(int quantity) const;
    void StorePlacement();

    CPlot3DDoc& m_doc;
    CUnitsTable* m_units = nullptr;
    CWndPlacement* m_placement = nullptr;
    std::function<void()> m_insertProbe;
    CString m_labelFormat;
    /// The position texts the bar wrote last, to tell a typed coordinate.
    CString m_shownPosition[3];
    CUnitLabel m_positionLabel;
    CUnitLabel m_scalarLabel;
    CUnitLabel m_vectorLabel;
    bool m_labelsBound = false;
    CToolTipCtrl m_tips;
    /// Add, Copy and Copy All, each showing its picture (the id of its control's bitmap).
    FooButton m_buttons[3];
    CObjManNode* m_subject = nullptr;
    std::unique_ptr<CObjManProbe> m_wrapper;
    TPoint3D m_trackedPoint;
    const CPlotSection* m_lastSection = nullptr;
    double m_lastPoint[2] = {0.0, 0.0};
    bool m_hasLastPoint = false;
    CSVarDescriptor* m_scalar = nullptr;
    CVVarDescriptor* m_vector = nullptr;
    bool m_modeless = false;
    bool m_placing = false;
};
