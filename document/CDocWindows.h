// CDocWindows: the windows that stay open on a project document while the user goes on working:
// the numeric editing tools (Distance Toolkit, Set Reference Point, Measure) and the
// group-to-resistor converter, at most one of each; the Model Check window; the global settings
// sheet; the solver settings sheet while it runs; and the shape-constructor dialog with the edit
// its command opened. The commands that open them belong to their
// features (IDocCommandSet); this part keeps what the document and its views need to know of
// them: which is open, the views' measure picks, and closing them all when the document goes.
#pragma once

#include "document/IEditToolDialogs.h"

#include "foundation/ObjRefHolder.h"

#include <array>

class CDialog;
class CGroupObj;
class CNodeObj;
class CObjLib;
class CPropertySheet;
class CSorvikDoc;
class CString;
struct TPoint3D;

class CDocWindows
{
public:
    explicit CDocWindows(CSorvikDoc& document);
    ~CDocWindows();
    CDocWindows(const CDocWindows&) = delete;
    CDocWindows& operator=(const CDocWindows&) = delete;

    /// The tool's open window; null when closed.
    CDialog* GetTool(EEditTool tool) const { return m_tools[Slot(tool)]; }
    /// Activates the tool's open window, or opens one. The group-to-resistor converter holds
    /// the object edit while it is open; when it refuses the group (and says why) nothing stays.
    void OpenTool(EEditTool tool);
    /// Destroys the tool's window and forgets it; closing the measure also resets it and tells
    /// the views (hint 4), closing the converter ends its object edit.
    void CloseTool(EEditTool tool);
    /// A tool window is going on its own: the document stops pointing at it.
    void ForgetTool(const CDialog* dialog);
    /// Closes the three tools and the converter.
    void CloseTools();
    /// Whether the Measure window is open: the views then draw the measure and snap to
    /// vertices.
    bool IsMeasureActive() const { return GetTool(EEditTool::measure) != nullptr; }
    /// A picked vertex, or a point bound to one, handed to the open Measure window; nothing
    /// while none is open.
    void MeasurePickFace(CNodeObj* node, int face);
    void MeasurePickPoint(CNodeObj* node, int index, const TPoint3D& point);

    /// Brings the emissivities up to date, then opens the Model Check window or, when it is
    /// open, brings it forward.
    void OpenModelCheck();
    /// The open Model Check window refreshes its tree and page; nothing when none is open.
    void RefreshModelCheck();
    /// Opens the Model Check window on its Mates page, searching for the node path.
    void ShowMatesCheck(const CString& path);
    /// The open Model Check window, or null; the window tells the document when it goes.
    CDialog* GetModelCheckDialog() const { return m_modelCheck; }
    void SetModelCheckDialog(CDialog* dialog) { m_modelCheck = dialog; }
    void ForgetModelCheckDialog() { m_modelCheck = nullptr; }

    /// The page the global settings command or the solver settings command opens on; -1 none.
    /// The command resets it.
    int GetSettingsPageRequest() const { return m_settingsPageRequest; }
    void SetSettingsPageRequest(int page) { m_settingsPageRequest = page; }
    /// The open global settings sheet, null when none.
    CPropertySheet* GetGlobalSettingsDlg() const { return m_globalSettings; }
    void SetGlobalSettingsDlg(CPropertySheet* sheet) { m_globalSettings = sheet; }
    /// Destroys the open global settings sheet (the document is closing).
    void CloseGlobalSettings();
    /// The solver settings sheet while it runs, null otherwise.
    CPropertySheet* GetSolverSettingsDlg() const { return m_solverSettings; }
    void SetSolverSettingsDlg(CPropertySheet* sheet) { m_solverSettings = sheet; }

    /// The open shape-constructor dialog (null when none) and the edit its command opened: the
    /// new group, the objects library whose undo step the edit took (null for the document's own
    /// edit) and whether the group went into that library (CConstructorCommands).
    struct TConstructorEdit
    {
        CDialog* dialog = nullptr;
        bool open = false;
        ObjRefHolder<CGroupObj> group;
        CObjLib* library = nullptr;
        bool inLibrary = false;
    };
    TConstructorEdit& GetConstructorEdit() { return m_constructor; }
    CDialog* GetConstructorDialog() const { return m_constructor.dialog; }

    /// Every window goes: the Model Check window first (it listens to the document), then the
    /// tools and the global settings sheet.
    void CloseAll();

private:
    static std::size_t Slot(EEditTool tool) { return static_cast<std::size_t>(tool); }

    CSorvikDoc& m_document;
    /// Each deletes itself and tells the document (ForgetTool).
    std::array<CDialog*, 4> m_tools{};
    CDialog* m_modelCheck = nullptr;
    CPropertySheet* m_globalSettings = nullptr;
    CPropertySheet* m_solverSettings = nullptr;
    int m_settingsPageRequest = -1;
    TConstructorEdit m_constructor;
};
