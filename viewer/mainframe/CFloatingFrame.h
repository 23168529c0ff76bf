// CFloatingFrame and its kinds: the tool frames that hold the viewer's views (the 3-D scene,
// sections, the palette, the objects manager and the XY plots) as the main frame lists and
// places them. Each kind fixes its title, default and tracking sizes and where a new one goes;
// the toolkit's window behind it is an IFloatingFrameWindow.
#pragma once

#include "platform/window/WinTypes.h"

#include <span>

class CWndPlacement;
class IFloatingFrameWindow;

enum class EFloatingFrameKind
{
    Model,
    Section,
    Palette,
    ObjectsManager,
    XyPlot,
};

/// A frame's own toolbar: a strip of 16 by 15 pictures in button order (light grey shows
/// through) and the commands of its buttons, which go to the main frame.
struct TFrameToolButton
{
    UINT command;
    /// Its tooltip where the string table has none.
    const char* tip;
};

struct TFrameToolBar
{
    const char* pictures = nullptr;
    std::span<const TFrameToolButton> buttons;
    /// Along the frame's bottom edge instead of its top.
    bool bottom = false;
    /// Its buttons show pressed while their command's state is checked.
    bool checks = false;
};

/// The 3-D frame's standard views (front, back, left, right, top, bottom, isometric) at the
/// top; the palette frame's ranges (variable, section, component, streamline, default) at the
/// bottom; none for the other kinds (the XY plot frame makes its own).
TFrameToolBar GetFrameToolBar(EFloatingFrameKind kind);

class CFloatingFrame
{
public:
    /// Default size (screen width - 350) / 2 by screen height - 200 for `screen`.
    CFloatingFrame(EFloatingFrameKind kind, CSize screen);
    virtual ~CFloatingFrame();
    CFloatingFrame(const CFloatingFrame&) = delete;
    CFloatingFrame& operator=(const CFloatingFrame&) = delete;

    EFloatingFrameKind GetKind() const { return m_kind; }
    /// "3D", "Section", "Palette", "Objects Manager" or "XY Plot".
    const char* GetTitle() const;
    CSize GetDefaultSize() const { return m_defaultSize; }
    /// The smallest size the user can drag the frame to; 0 by 0 for no limit.
    CSize GetMinTrackSize() const;
    /// The widest the user can drag the frame to; 0 for no limit.
    int GetMaxTrackWidth() const;
    /// A new frame without a saved place goes to the middle of the screen, not beside others.
    bool IsCentredWhenNew() const;
    /// 3-D and section frames close only with their views, not from their system menu.
    bool CanClose() const;
    /// Every kind has a status bar along its bottom, where its view writes; the palette's and
    /// the objects manager's stay hidden.
    bool ShowsStatusBar() const;

    /// The record the frame keeps up to date from now on (not owned); called before the window
    /// is made. Splitter frames take the record's splitter size.
    virtual void SetPlacement(CWndPlacement* placement);
    CWndPlacement* GetPlacement() const { return m_placement; }
    /// The splitter's first column or row in pixels; -1 for half the default size.
    int GetSplitterSize() const { return m_splitterSize; }

    /// The toolkit's window; null until it is made and after it is gone.
    IFloatingFrameWindow* GetWindow() const { return m_window; }
    void SetWindow(IFloatingFrameWindow* window) { m_window = window; }

    /// Copies the window's state into the placement: normal rectangle and show state
    /// (maximised 1, minimised 2, otherwise 0).
    void StorePlacement() const;

protected:
    CSize m_defaultSize;

private:
    EFloatingFrameKind m_kind;
    CWndPlacement* m_placement = nullptr;
    int m_splitterSize = -1;
    IFloatingFrameWindow* m_window = nullptr;
};

class CModelFrame : public CFloatingFrame
{
public:
    explicit CModelFrame(CSize screen) : CFloatingFrame(EFloatingFrameKind::Model, screen) {}
};

class CSectionFrame : public CFloatingFrame
{
public:
    explicit CSectionFrame(CSize screen) : CFloatingFrame(EFloatingFrameKind::Section, screen) {}
};

class CPaletteFrame : public CFloatingFrame
{
public:
    /// Always 134 by 400 at first.
    explicit CPaletteFrame(CSize screen);
};

class CXyPlotFrame : public CFloatingFrame
{
public:
    explicit CXyPlotFrame(CSize screen) : CFloatingFrame(EFloatingFrameKind::XyPlot, screen) {}
};

namespace quenvale
{

/// The viewer's objects-manager frame (the modeller has one of its own).
class CObjectsManagerFrame : public CFloatingFrame
{
public:
    explicit CObjectsManagerFrame(CSize screen)
        : CFloatingFrame(EFloatingFrameKind::ObjectsManager, screen)
    {
    }
};

} // namespace quenvale
