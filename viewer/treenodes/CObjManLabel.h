// CObjManLabel: a mark-up drawn over the 3-D view: a text, a line or an ellipse. Its points
// are fractions of the 3-D view's client area (x from the left, y from the top), so that it
// keeps its place when the window is resized or a picture is made at another size. The 3-D
// view lays it out, draws it, hit-tests its handles and drags them through this class; its
// property dialogs live with the viewer's dialogs (EditProperties there).
#pragma once

#include "viewer/treenodes/CObjManNode.h"

#include "platform/paint/CFont.h"
#include "platform/paint/GdiTypes.h"

#include <cstdint>
#include <vector>

class CDC;

/// A point of a mark-up in fractions of the client area.
struct TLabelPoint
{
    double x = 0.0;
    double y = 0.0;
    bool operator==(const TLabelPoint&) const = default;
};

class CObjManLabel : public CObjManNode
{
    DECLARE_SERIAL(CObjManLabel)

public:
    static constexpr unsigned int kSchema = 2;

    enum EKind
    {
        kText = 0,
        kLine = 1,
        kEllipse = 2,
    };
    /// Handle codes: the first point, the second, the whole mark-up; no drag.
    enum EHandle
    {
        kFirstHandle = 0,
        kSecondHandle = 1,
        kWholeLabel = 2,
        kNoHandle = -1,
    };
    /// The side of a handle square in pixels.
    static constexpr int kHandleSize = 5;
    /// The client size that old stored mark-ups are converted with when there is no 3-D view
    /// (or only a minimised one).
    static constexpr int kNominalClientWidth = 1024;
    static constexpr int kNominalClientHeight = 768;
    /// The hit-test code of the client area.
    static constexpr int kClientHitCode = 1;

    /// Made by name: the defaults (a text at (0.4, 0.4), black, Arial of 19 pixels).
    CObjManLabel();
    /// A new mark-up of `kind` from `at` to `at` + (0.1, 0.1).
    CObjManLabel(const TLabelPoint& at, int kind);

    /// The node part, then the mark-up (schema 2). Older schemas stored pixel positions,
    /// turned into fractions of the 3-D view's client size.
    void Serialize(CArchive& ar) override;
    /// The node fields, points, text, colour, font, kind and width; no screen rectangle.
    std::unique_ptr<CObjManNode> Clone() const override;
    /// 68 a line, 69 an ellipse, 66 a text.
    int GetImageIndex() const override;
    /// Both corners at the origin: a mark-up has no extent in the model. True.
    bool GetBoundingBox(TPoint3D& min, TPoint3D& max, bool accumulate) const override;

    /// Lays the mark-up out for a client area of `width` by `height` pixels: a line or ellipse
    /// spans its points; a text is measured in its font on `dc` (null: a text keeps an
    /// empty rectangle at its origin).
    void UpdateScreenRect(CDC* dc, int width, int height);
    /// The square of handle 0 or 1 inside the screen rectangle, in the 3-D view's client size.
    CRect GetHandleRect(int handle) const;
    /// -1 outside the screen rectangle, 0 or 1 on a handle (each enlarged by one pixel), 2
    /// elsewhere inside.
    int HitTest(CPoint point) const;
    /// For the client-area code, HitTest at the cursor (in client coordinates); else -1.
    int HitTestCursor(CPoint cursor, int hitCode) const;
    /// Takes the handle under `point` for a drag; false when there is none.
    bool BeginHandleDrag(CPoint point);
    /// Moves the dragged points by the cursor's way from `start` to `current`, in fractions
    /// of the 3-D view's client size; nothing while no drag runs.
    void DragHandle(CPoint start, CPoint current);
    void EndHandleDrag() { m_dragHandle = kNoHandle; }

    const TLabelPoint& GetFirstPoint() const { return m_first; }
    const TLabelPoint& GetSecondPoint() const { return m_second; }
    void SetFirstPoint(const TLabelPoint& point) { m_first = point; }
    void SetSecondPoint(const TLabelPoint& point) { m_second = point; }
    const CString& GetText() const { return m_text; }
    void SetText(const CString& text) { m_text = text; }
    COLORREF GetColor() const { return m_color; }
    void SetColor(COLORREF color) { m_color = color; }
    const LOGFONT& GetFont() const { return m_font; }
    /// Takes the font; its face name is cut to 31 characters.
    void SetFont(const LOGFONT& font);
    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    int GetLineWidth() const { return m_lineWidth; }
    void SetLineWidth(int width) { m_lineWidth = width; }
    int GetDragHandle() const { return m_dragHandle; }
    const CRect& GetScreenRect() const { return m_screenRect; }
    /// The text's lines: split at every carriage return (a line feed after it skipped),
    /// empty pieces dropped.
    std::vector<CString> GetTextLines() const;

    /// The font record of a new mark-up: zero but the height -19 and the face "Arial".
    static LOGFONT DefaultFont();
    /// The 3-D view's client size, or the nominal one while it has none.
    void GetClientSize(int& width, int& height) const;

private:
    TLabelPoint m_first{0.4, 0.4};
    TLabelPoint m_second{0.6, 0.6};
    CString m_text;
    COLORREF m_color = 0;
    LOGFONT m_font = DefaultFont();
    int m_kind = kText;
    int m_lineWidth = 1;
    int m_dragHandle = kNoHandle;
    TLabelPoint m_dragStart[2];
    CRect m_screenRect;
};
