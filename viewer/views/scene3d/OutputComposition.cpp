// Pictures and pages of the views: the white picture with its margin, the logical mapping and
// the information lines.
#include "viewer/views/scene3d/OutputComposition.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/treenodes/CObjManNode.h"

#include "foundation/CUnitsTable.h"
#include "foundation/DibFiles.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"

#include <cstdio>

namespace
{

// String table ids. Apart from 185, which goes to the message box, each names a format whose
// placeholders must match, in number, type and order, the arguments at its FormatLine call;
// snprintf cannot check text loaded at run time.
constexpr unsigned int kIdsSaveImageFailed = 185;
constexpr unsigned int kIdsComponentsPainted = 248;
constexpr unsigned int kIdsSectionPosition = 250;
constexpr unsigned int kIdsScalarField = 251;
constexpr unsigned int kIdsScalarAndVector = 252;
constexpr unsigned int kIdsVectorField = 253;
constexpr unsigned int kIdsScalarAndPaintedVectors = 394;
constexpr unsigned int kIdsPaintedVectors = 395;
/// The units table's length quantity.
constexpr int kLengthQuantity = 9;

// Empty when the table lacks the quantity or the quantity has no selected unit, so the caller can
// format the result without testing it.
CString UnitName(const CUnitsTable& units, int quantity)
{
    const TQuantityDef* q = units.GetQuantity(quantity);
    const TUnitDef* unit = q ? q->GetSelectedUnit() : nullptr;
    return unit ? unit->GetName() : CString();
}

/// A format of the string table with its arguments; each format is cut at 250 characters
/// and the result at 511.
template <class... Args> CString FormatLine(unsigned int id, Args... args)
{
    CString format = LoadResString(id);
    if (format.GetLength() > 250)
        format = format.Left(250);
    char buffer[512];
    std::snprintf(buffer, sizeof(buffer), format.GetString(), args...);
    return CString(buffer);
}

// The pointer belongs to the variable's own m_name, so use it while the variable lives and keeps
// its name. A null variable gives "", which a %s placeholder can take.
const char* Name(const CVarBase* variable)
{
    return variable ? variable->m_name.GetString() : "";
}

} // namespace

void SetOutputMapping(CDC& dc, const CRect& viewport, CSize window)
{
    // The mode comes first because GDI ignores extents set in a fixed mode such as MM_TEXT. Width
    // and height are scaled independently. With the viewport (16, 16)-(784, 584) and a window of
    // 1920 x 1420, logical (1920, 1420) lands on device (784, 584).
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportOrg(viewport.left, viewport.top);
    dc.SetViewportExt(viewport.Width(), viewport.Height());
    dc.SetWindowOrg(0, 0);
    dc.SetWindowExt(window.cx, window.cy);
}

bool SaveComposedImage(const char* path, CSize size, double unitsPerPixel,
                       const std::function<void(CDC& dc, CSize extent)>& compose)
{
    CDC dc;
    CBitmap bitmap;
    // Evaluated left to right: the bitmap is created only for a size of at least 1 x 1 and with a
    // context that exists.
    if (size.cx < 1 || size.cy < 1 || !dc.CreateCompatibleDC(nullptr) ||
        !bitmap.CreateCompatibleBitmap(&dc, size.cx, size.cy))
    {
        AfxMessageBox(kIdsSaveImageFailed, MB_OK);
        return false;
    }
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(CRect(0, 0, size.cx, size.cy), RGB(255, 255, 255));
    // For 800 x 600 pixels the margin is 16 and the layout 768 x 568; at 2.5 units per pixel
    // compose gets 1920 x 1420. Below 50 pixels of width the margin is 0.
    const int margin = size.cx / 50;
    const CRect layout(margin, margin, size.cx - margin, size.cy - margin);
    const CSize extent(static_cast<int>(layout.Width() * unitsPerPixel),
                       static_cast<int>(layout.Height() * unitsPerPixel));
    // A wide, flat picture can have no room inside its margin: 1000 x 30 gives a margin of 20 and
    // a layout height of -10. compose is then not called and the plain white picture is still
    // written.
    if (layout.Width() > 0 && layout.Height() > 0 && extent.cx > 0 && extent.cy > 0)
    {
        SetOutputMapping(dc, layout, extent);
        compose(dc, extent);
        // MM_TEXT brings back one unit per pixel but keeps the origins, so the viewport origin is
        // reset separately; the window origin is already (0, 0).
        dc.SetMapMode(MM_TEXT);
        dc.SetViewportOrg(0, 0);
    }
    // The bitmap leaves the context before it is read for the file, as GDI does not read the bits
    // of a selected bitmap reliably, and before its destructor runs.
    dc.SelectObject(old);
    if (!SaveBitmapImageFile(path, bitmap))
    {
        AfxMessageBox(kIdsSaveImageFailed, MB_OK);
        return false;
    }
    return true;
}

std::vector<CString> SectionInfoLines(const CPlotSection& section, const CUnitsTable& units)
{
    std::vector<CString> lines;
    static const char kAxes[] = "XYZ";
    const int axis = section.GetAxis(2);
    // A two-character string, not a char, because it is passed as text; an axis outside 0..2 shows
    // as "?".
    const char letter[2] = {axis >= 0 && axis < 3 ? kAxes[axis] : '?', 0};
    lines.push_back(FormatLine(kIdsSectionPosition, letter,
                               units.ToDisplay(kLengthQuantity, section.GetPosition(), false),
                               UnitName(units, kLengthQuantity).GetString()));
    const CSVarDescriptor* s = section.GetScalarVariable();
    const CVVarDescriptor* v = section.GetVectorVariable();
    const CSVarDescriptor* c = section.GetVectorColorVariable();
    // The fullest combination is tested first, since a later test would also accept it. A colour
    // variable counts only together with a vector variable: scalar and colour alone give the
    // scalar line.
    if (s && v && c)
        lines.push_back(FormatLine(kIdsScalarAndPaintedVectors, Name(s), Name(v), Name(c)));
    else if (s && v)
        lines.push_back(FormatLine(kIdsScalarAndVector, Name(s), Name(v)));
    else if (s)
        lines.push_back(FormatLine(kIdsScalarField, Name(s)));
    else if (v && c)
        lines.push_back(FormatLine(kIdsPaintedVectors, Name(v), Name(c)));
    else if (v)
        lines.push_back(FormatLine(kIdsVectorField, Name(v)));
    return lines;
}

CString ComponentPaintLine(const CSVarDescriptor* variable, const CObjManGroup* components)
{
    // The null tests come first because the group is dereferenced in the same condition.
    if (!variable || !components ||
        !components->AnyLeafWithAppearance(CObjManNode::kVariableColour,
                                           CObjManNode::kVariableMaxColour))
        return CString();
    return FormatLine(kIdsComponentsPainted, Name(variable));
}
