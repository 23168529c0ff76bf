// CGdiObject: the base of the drawing tools a device context selects (pens, brushes, fonts,
// bitmaps), and the stock tools every context starts with. A tool only describes itself; the
// context takes a copy of a pen's, brush's or font's description when it is selected.
#pragma once

#include "platform/paint/GdiTypes.h"

// Stock object indices, as the framework numbers them.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int OEM_FIXED_FONT = 10;
inline constexpr int ANSI_FIXED_FONT = 11;
inline constexpr int ANSI_VAR_FONT = 12;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEVICE_DEFAULT_FONT = 14;
inline constexpr int SYSTEM_FIXED_FONT = 16;
inline constexpr int DEFAULT_GUI_FONT = 17;

class CGdiObject
{
public:
    enum class Kind
    {
        Pen,
        Brush,
        Font,
        Bitmap,
    };

    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject() = default;

    Kind GetKind() const { return m_kind; }
    /// Non-null once the object was created (the framework's handle test).
    const void* GetSafeHandle() const { return m_created ? this : nullptr; }
    bool IsStock() const { return m_stock; }
    /// Forgets the object's description; stock objects refuse.
    virtual BOOL DeleteObject();

    /// The shared stock object of an index, or null for an index we do not have. Stock
    /// objects cannot be changed or deleted.
    static CGdiObject* GetStock(int index);

protected:
    explicit CGdiObject(Kind kind) : m_kind(kind) {}
    /// False for stock objects, which stay as they are.
    bool CanChange() const { return !m_stock; }
    void SetCreated(bool created) { m_created = created; }
    void MarkStock() { m_stock = true; }

private:
    Kind m_kind;
    bool m_created = false;
    bool m_stock = false;
};
