// CSectionInfoBar: the "Section Position" bar: it moves the document's current section along
// its normal by edit, slider or keys, turns the normal, sweeps the section through the domain
// as an animation or records the sweep for a film, switches the section's clipping of the 3-D
// scene, and aligns the section with a variable's extreme or with a component's box. The main
// frame makes it once, hidden, and passes it every update.
#pragma once

#include "viewer/commands/ViewerCommandIds.h"
#include "viewer/mainframe/IFrameUpdateTarget.h"

#include "foundation/dialogs/CUnitLabel.h"
#include "foundation/dialogs/IUnitLabelListener.h"

#include "ui/FooButton.h"

#include "platform/CString.h"
#include "platform/window/CButton.h"
#include "platform/window/CComboBox.h"
#include "platform/window/CDialog.h"
#include "platform/window/CSliderCtrl.h"
#include "platform/window/CToolTipCtrl.h"

#include <array>
#include <cstdint>
#include <functional>

class CObjManNode;
class CPlot3DDoc;
class CPlotSection;
class CSVarDescriptor;
class CUnitsTable;
class CWndPlacement;

class CSectionInfoBar : public CDialog, public IUnitLabelListener, public IFrameUpdateTarget
{
    DECLARE_DYNAMIC(CSectionInfoBar)

public:
    static constexpr UINT kTemplateId = 368;
    static constexpr int kPositionLabel = 1165;
    static constexpr int kPositionSlider = 1369;
    static constexpr int kPositionEdit = 1164;
    static constexpr int kAxisX = 1161;
    static constexpr int kAxisY = 1162;
    static constexpr int kAxisZ = 1163;
    static constexpr int kGo = 1375;
    static constexpr int kSpeed = 1373;
    static constexpr int kRepeat = 1034;
    static constexpr int kAvi = 1392;
    static constexpr int kClip = 1416;
    static constexpr int kClipPlus = 1371;
    static constexpr int kClipMinus = 1372;
    static constexpr int kAlign = 1370;
    static constexpr int kModeVariable = 1360;
    static constexpr int kModeObject = 1361;
    static constexpr int kVariableCombo = 1166;
    static constexpr int kVariableMin = 1168;
    static constexpr int kVariableMax = 1167;
    static constexpr int kObjectName = 1157;
    static constexpr int kChooseObject = 1379;
    static constexpr int kObjectMin = 1160;
    static constexpr int kObjectCentre = 1158;
    static constexpr int kObjectMax = 1159;
    static constexpr UINT_PTR kSweepTimer = 13123;
    /// The pictures of GO (idle and running) and of the film button.
    static constexpr UINT kGoPicture = 370;
    static constexpr UINT kStopPicture = 371;
    static constexpr UINT kAviPicture = 383;
    /// The picture of the repeat box, shown on the toolkit's own push-like check box.
    static constexpr const char* kRepeatPicture = "quenvale/png/373.png";
    static constexpr int kLengthQuantity = 9;
    static constexpr int kDefaultSpeed = 5;
    static constexpr std::uint32_t kHintUnits = 0x1000;
    /// Parts of a refresh.
    enum ERefreshPart : int
    {
        kPartPlane = 2,
        kPartVariables = 4,
        kPartPositionEdit = 8,
        kPartObject = 0x10,
        kPartAll = 0x1F,
    };

    /// `units` gives the display units; `placement` keeps where the bar was (each borrowed,
    /// may be null).
    CSectionInfoBar(CPlot3DDoc& doc, CUnitsTable* units, CWndPlacement* placement);
    ~CSectionInfoBar() override;

    /// Makes the bar hidden, as a modeless window of `parent`; after its window is destroyed
    /// the bar deletes itself.
    BOOL CreateBar(CWnd* parent);
    /// Where the bar sends the commands it starts (the film of the active view).
    void SetCommandSink(std::function<void(UINT)> sink) { m_commandSink = std::move(sink); }
    /// The dialog "..." opens: given the object chosen now (may be null), true on OK with the
    /// object chosen (null for none). The viewer's Select Object dialog unless set otherwise;
    /// an empty function makes "..." do nothing.
    void SetObjectChooser(std::function<bool(CObjManNode*& node)> chooser)
    {
        m_chooseObject = std::move(chooser);
    }

    const CDialogTemplate* GetDialogTemplate() override;
    /// The bar's template, for measuring the bar before it is made.
    static const CDialogTemplate* GetBarTemplate();
    BOOL OnInitDialog() override;
    /// Enter in the position edit applies the typed position.
    void OnOK() override;
    /// Escape and the close box hide the bar.
    void OnCancel() override;
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // IFrameUpdateTarget
    void OnDocumentUpdate(IPlotUpdateReceiver* sender, std::uint32_t flags) override;

    // IUnitLabelListener
    void OnUnitsChanging() override {}
    void OnUnitsChanged() override;

    void Refresh(int parts);
    /// Stops a running sweep where it is.
    void StopSweep();

    CPlotSection* GetSection() const { return m_section; }
    int GetAxisIndex() const { return m_axis; }
    double GetPosition() const { return m_position; }
    double GetRangeMin() const { return m_rangeMin; }
    double GetRangeMax() const { return m_rangeMax; }
    bool IsRunning() const { return m_running != 0; }
    int GetSpeed() const { return m_speed; }
    int GetObjectChoice() const { return m_objectChoice; }
    int GetVariableChoice() const { return m_variableChoice; }
    CSVarDescriptor* GetAlignVariable() const { return m_alignVariable; }
    CObjManNode* GetAlignObject() const { return m_alignObject; }
    /// Makes `node` the alignment object (null for none), as "..." does after its dialog.
    void SetAlignObject(CObjManNode* node);
    /// The section's normal code (0 Z, 1 Y, 2 X) of an axis index (0 X, 1 Y, 2 Z), and back.
    static int NormalCodeOfAxis(int axis);

protected:
    void OnAxis(UINT id);
    void OnGo();
    void OnRepeat();
    void OnAvi();
    void OnClip();
    void OnAlignMode();
    void OnVariableSelected();
    void OnVariableChoice(UINT id);
    void OnObjectChoice(UINT id);
    void OnChooseObject();
    void OnAlign();
    void OnTimer(UINT_PTR id);
    void OnHScroll(UINT code, UINT pos, CWnd* control);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateAlignmentControls();
    void ApplyEnableTable();
    void EnableDlgItem(int id, bool enable);
    void ShowDlgItem(int id, bool show);
    /// The position edit read as a number in display units; text that is no number shows the
    /// current position again, which is then used.
    double ReadPositionEdit();
    void ShowPositionEdit();
    void ApplyPlane();
    bool VariableAlignment(int choice, double& position) const;
    bool ObjectAlignment(int choice, double& position) const;
    void StartTimer();
    void StorePlacement();
    void ShowObjectName();
    /// The position slider's marks at every even value. The toolkit makes a widget of each
    /// of the 501, which costs more than the rest of the bar: they are made when the bar is
    /// first shown, not when it is made (hidden) with the main window.
    void MakePositionTics();

    CPlot3DDoc& m_doc;
    CUnitsTable* m_units = nullptr;
    CWndPlacement* m_placement = nullptr;
    std::function<void(UINT)> m_commandSink;
    std::function<bool(CObjManNode*&)> m_chooseObject;
    CPlotSection* m_section = nullptr;
    int m_axis = -1;
    double m_position = 0.0;
    double m_rangeMin = 0.0;
    double m_rangeMax = 0.0;
    int m_objectChoice = -1;
    int m_variableChoice = -1;
    CSVarDescriptor* m_alignVariable = nullptr;
    CObjManNode* m_alignObject = nullptr;
    CString m_objectPath;
    int m_running = 0;
    int m_repeat = 1;
    int m_busy = 0;
    int m_speed = kDefaultSpeed;
    UINT_PTR m_timer = 0;
    CComboBox m_combo;
    CSliderCtrl m_positionSlider;
    CSliderCtrl m_speedSlider;
    CToolTipCtrl m_tips;
    FooButton m_goButton;
    FooButton m_aviButton;
    CButton m_repeatButton;
    CUnitLabel m_positionLabel;
    bool m_labelBound = false;
    bool m_modeless = false;
    bool m_ticsMade = false;
};
