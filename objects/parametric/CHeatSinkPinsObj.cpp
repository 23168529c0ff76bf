// The fin heat sink node: its archive form, in-place resizing and the design-study
// parameters over its layout.
#include "objects/parametric/CHeatSinkPinsObj.h"

#include "objects/parametric/CHeatSinkPinsLayout.h"
#include "objects/parametric/IParametricDialogs.h"

#include "model/ActiveDocument.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"

#include "platform/CArchive.h"

#include <cmath>

// Ties a fin heat sink node to the CHeatSinkPinsLayout that holds its numbers and generates its
// parts. SetSize stretches and moves the existing parts and writes the new figures into the
// layout, with a rebuild where a fin is not a single child. SetParamValue instead looks the
// parameter type up in kParamRows, stores the value in the layout, has the layout refit itself and
// regenerates the parts if the parameter is geometric. SetSize and GetSize find parts by child
// index, so the order base, fins, contacts must hold.
IMPLEMENT_SERIAL(CHeatSinkPinsObj, CParametricObj, VERSIONABLE_SCHEMA | CHeatSinkPinsObj::kSchema)

namespace
{
/// Below this a resized base or fin is refused (metres).
constexpr double kMinPartSize = 0.001;

/// The children of the heat sink: 0 base, 1 fins, 2 contact resistances.
constexpr int kBaseIndex = 0;
constexpr int kFinsIndex = 1;
constexpr int kContactsIndex = 2;

enum class EFit
{
    none,
    pitchX,
    pitchY,
    /// Pin fins: the pitch along y; plate fins: the plate length.
    lengthwise,
};

// The limit SetParamValue holds a new value to: at least 2 for countAbove1, at least 1 for
// countAbove0, more than zero for positive. A readOnly row can be read but not set.
enum class ERule
{
    countAbove1,
    positive,
    countAbove0,
    readOnly,
};

/// One design-study parameter: its type for plate fins and for pin fins (-1: not offered).
struct TParamRow
{
    int plateType;
    int pinType;
    ERule rule;
    EFit fit;
    /// Grid cell counts only store the value; the rest rebuild the heat sink.
    bool geometric;
    // Exactly one of member and count is set in a row, and count decides which is used. The double
    // needs a function because a pointer to member cannot name a nested field such as FinSize.x.
    double& (*member)(CHeatSinkPinsLayout&);
    int CHeatSinkPinsLayout::*count;
};

// Plate types run from 13 to 27 and pin types from 28 to 45 without overlap. Keep types unique
// within a fin kind, since FindParamRow returns the first match.
const TParamRow kParamRows[] = {
    {13, 28, ERule::countAbove1, EFit::pitchX, true, nullptr, &CHeatSinkPinsLayout::FinsX},
    {-1, 29, ERule::countAbove1, EFit::pitchY, true, nullptr, &CHeatSinkPinsLayout::FinsY},
    {14, 30, ERule::positive, EFit::pitchX, true,
     [](CHeatSinkPinsLayout& l) -> double& { return l.FinSize.x; }, nullptr},
    {-1, 31, ERule::positive, EFit::pitchY, true,
     [](CHeatSinkPinsLayout& l) -> double& { return l.FinSize.y; }, nullptr},
    {15, 32, ERule::positive, EFit::none, true,
     [](CHeatSinkPinsLayout& l) -> double& { return l.FinSize.z; }, nullptr},
    {16, 33, ERule::readOnly, EFit::none, false,
     [](CHeatSinkPinsLayout& l) -> double& { return l.PitchX; }, nullptr},
    {17, 34, ERule::readOnly, EFit::none, false,
     [](CHeatSinkPinsLayout& l) -> double& { return l.PitchY; }, nullptr},
    {18, 35, ERule::positive, EFit::pitchX, true,
     [](CHeatSinkPinsLayout& l) -> double& { return l.BaseSizeX; }, nullptr},
    {19, 36, ERule::positive, EFit::lengthwise, true,
     [](CHeatSinkPinsLayout& l) -> double& { return l.BaseSizeY; }, nullptr},
    {20, 37, ERule::positive, EFit::none, true,
     [](CHeatSinkPinsLayout& l) -> double& { return l.BaseThickness; }, nullptr},
    {21, 38, ERule::positive, EFit::pitchX, true,
     [](CHeatSinkPinsLayout& l) -> double& { return l.MarginLeft; }, nullptr},
    {22, 39, ERule::positive, EFit::pitchX, true,
     [](CHeatSinkPinsLayout& l) -> double& { return l.MarginRight; }, nullptr},
    {23, 40, ERule::positive, EFit::lengthwise, true,
     [](CHeatSinkPinsLayout& l) -> double& { return l.MarginFront; }, nullptr},
    {24, 41, ERule::positive, EFit::lengthwise, true,
     [](CHeatSinkPinsLayout& l) -> double& { return l.MarginBack; }, nullptr},
    {-1, 42, ERule::positive, EFit::pitchX, true,
     [](CHeatSinkPinsLayout& l) -> double& { return l.OffsetX; }, nullptr},
    {-1, 43, ERule::positive, EFit::pitchY, true,
     [](CHeatSinkPinsLayout& l) -> double& { return l.OffsetY; }, nullptr},
    {25, 44, ERule::countAbove0, EFit::none, false, nullptr,
     &CHeatSinkPinsLayout::CellsBetweenFins},
    {26, -1, ERule::countAbove0, EFit::none, false, nullptr,
     &CHeatSinkPinsLayout::CellsAlongLength},
    {27, 45, ERule::countAbove0, EFit::none, false, nullptr,
     &CHeatSinkPinsLayout::CellsAlongHeight},
};

/// The row of a parameter type for the layout's fin kind; null when it offers none.
const TParamRow* FindParamRow(const CHeatSinkPinsLayout* layout, int type)
{
    if (!layout)
        return nullptr;
    for (const TParamRow& row : kParamRows)
    {
        // The fin kind picks the column: type 14 is the fin size along x for plate fins, but with
        // pin fins that row answers to 30 and a search for 14 ends in null.
        if ((layout->PinFins != 0 ? row.pinType : row.plateType) == type)
            return &row;
    }
    return nullptr;
}

// Runs the layout's own fit after a parameter change; false makes SetParamValue refuse the value.
// The fits take no arguments, so the new value must already be in the layout.
bool Fit(CHeatSinkPinsLayout& layout, EFit fit)
{
    switch (fit)
    {
    case EFit::pitchX:
        return layout.FitPitchX();
    case EFit::pitchY:
        return layout.FitPitchY();
    case EFit::lengthwise:
        return layout.PinFins != 0 ? layout.FitPitchY() : layout.FitPlateLength();
    case EFit::none:
        break;
    }
    return true;
}

/// The extent of a node's box in its parent's frame.
TPoint3D Extent(const CNodeObj& node)
{
    TBox3D box;
    node.GetBoundingBox(box, node.GetTransform());
    return box.IsEmpty() ? TPoint3D() : box.GetSize();
}

void MoveBy(CNodeObj* node, const TPoint3D& move)
{
    if (!node)
        return;
    CTransform& placement = node->GetTransform();
    placement.SetTranslation(placement.GetTranslation() + move);
}

/// Grows the node's own size by `delta`.
void GrowBy(CNodeObj* node, const TPoint3D& delta)
{
    if (node)
        node->SetSize(node->GetSize() + delta);
}
} // namespace

CHeatSinkPinsObj::CHeatSinkPinsObj() : CParametricObj(new CHeatSinkPinsLayout)
{
    ModifyFlags(0, NODE_SIZE_LOCKED);
}

CNodeObj* CHeatSinkPinsObj::Clone() const
{
    return new CHeatSinkPinsObj(*this);
}

CHeatSinkPinsLayout* CHeatSinkPinsObj::GetHeatSinkLayout() const
{
    return dynamic_cast<CHeatSinkPinsLayout*>(GetLayout());
}

void CHeatSinkPinsObj::SetPinFins(bool pinFins)
{
    // Only the layout's flag changes here; parts already generated stay as they are. The flag also
    // selects the column of kParamRows that applies.
    if (CHeatSinkPinsLayout* layout = GetHeatSinkLayout())
        layout->PinFins = pinFins ? 1 : 0;
}

int CHeatSinkPinsObj::EditProperties(IModelDocument* document, CWnd* parent)
{
    return TRegistry<IParametricDialogs>::Get().RunDialog(*this, document, parent);
}

CDialog* CHeatSinkPinsObj::CreatePropertiesDialog(IModelDocument* document, CWnd* parent)
{
    return TRegistry<IParametricDialogs>::Get().CreateDialog(*this, document, parent);
}

int CHeatSinkPinsObj::GetKindNameId() const
{
    const CHeatSinkPinsLayout* layout = GetHeatSinkLayout();
    return layout && layout->PinFins == 1 ? kKindNamePinFin : kKindNamePlateFin;
}

void CHeatSinkPinsObj::Serialize(CArchive& ar)
{
    const unsigned int schema = SerializeParametricPart(ar, kSchema, 3);
    // Only the loading of schema 3 or older goes on from here. Such a node gets the same flag
    // change as in the constructor, unless its layout is marked as legacy.
    if (ar.IsStoring() || schema > 3)
        return;
    const CHeatSinkPinsLayout* layout = GetHeatSinkLayout();
    if (layout && layout->LegacyLayout == 0)
        ModifyFlags(0, NODE_SIZE_LOCKED);
}

TPoint3D CHeatSinkPinsObj::GetSize() const
{
    // Zero until both base and fins exist. Width and length come from the base alone, while the
    // heights add up: a base of 0.01 under fins of 0.04 gives z = 0.05.
    if (GetGeneratedCount() < 2 || GetChildCount() < 2)
        return {};
    const TPoint3D base = Extent(*GetChild(kBaseIndex));
    const TPoint3D fins = Extent(*GetChild(kFinsIndex));
    return {base.x, base.y, base.z + fins.z};
}

// Works through x, y and z in turn, comparing the wanted size with the layout's figures and
// updating those along with the parts, so that a later build starts from the new size. An axis
// below its minimum is skipped.
void CHeatSinkPinsObj::SetSize(const TPoint3D& size)
{
    CHeatSinkPinsLayout* layout = GetHeatSinkLayout();
    if (!layout || layout->LegacyLayout || layout->CompactModel)
        return;
    const int generated = GetGeneratedCount();
    // Two generated parts are base and fins, three add the contact resistances. With any other
    // number the fixed child indices below would not hold.
    if ((generated != 2 && generated != 3) || GetChildCount() < generated)
        return;
    CNodeObj* const base = GetChild(kBaseIndex);
    CGroupObj* const fins = GetChild(kFinsIndex)->AsGroupObj();
    CGroupObj* const contacts = generated == 3 ? GetChild(kContactsIndex)->AsGroupObj() : nullptr;
    if (!fins)
        return;
    const int count = layout->FinsX * layout->FinsY;
    // Tapered box fins come with two flanks each; they are rebuilt instead of stretched.
    const bool oneChildPerFin = fins->GetChildCount() == count;
    // Contacts follow their fins by index, which needs one contact per fin; otherwise they are
    // left alone in x and y.
    const bool contactsMatch = !contacts || contacts->GetChildCount() == count;
    double minX = 0.0;
    double minY = 0.0;
    double minZ = 0.0;
    layout->GetMinSize(minX, minY, minZ);

    // Each fin moves by its column or row number times the step, so the first column or row stays
    // in place. Children run along x first: with FinsX = 4, the fin in column 2 of row 1 is child
    // 2 + 1 * 4 = 6.
    auto moveFins = [&](int axis, double step, bool byColumn)
    {
        for (int j = 0; j < layout->FinsY; ++j)
        {
            for (int i = 0; i < layout->FinsX; ++i)
            {
                const int index = i + j * layout->FinsX;
                const int steps = byColumn ? i : j;
                if (steps == 0)
                    continue;
                TPoint3D move;
                move[axis] = steps * step;
                MoveBy(fins->GetChild(index), move);
                if (contacts && contactsMatch)
                    MoveBy(contacts->GetChild(index), move);
            }
        }
    };

    if (size.x >= minX)
    {
        if (layout->FinsX == 1)
            return;
        const double dx = size.x - layout->BaseSizeX;
        // The growth is divided among the gaps between the columns, so both side margins keep
        // their width. From 0.10 to 0.12 with 5 columns, dx is 0.02 and the step 0.005: the
        // columns move by 0, 0.005, 0.010, 0.015 and 0.020. The return for a single column avoids
        // a division by zero.
        const double pitch = dx / (layout->FinsX - 1);
        if (dx != 0.0 && pitch != 0.0)
        {
            GrowBy(base, {dx, 0, 0});
            if (!oneChildPerFin)
                return;
            moveFins(0, pitch, true);
            layout->BaseSizeX = size.x;
            layout->PitchX += pitch;
        }
    }

    bool rebuild = false;
    if (size.y >= kMinPartSize)
    {
        const double dy = size.y - layout->BaseSizeY;
        // Plates run along y and grow by the same dy as the base, which keeps the front and back
        // margins; no pitch changes.
        if (layout->PinFins == 0)
        {
            if (dy != 0.0)
            {
                GrowBy(base, {0, dy, 0});
                if (oneChildPerFin)
                {
                    for (int i = 0; i < fins->GetChildCount(); ++i)
                        GrowBy(fins->GetChild(i), {0, dy, 0});
                    if (contacts && contactsMatch)
                        for (int i = 0; i < contacts->GetChildCount(); ++i)
                            GrowBy(contacts->GetChild(i), {0, dy, 0});
                }
                else
                {
                    // The rebuild waits until the end, so that it also takes in the height found
                    // in the z step.
                    rebuild = true;
                }
                layout->BaseSizeY = size.y;
                layout->FinSize.y += dy;
            }
        }
        else if (size.y >= minY && dy != 0.0)
        {
            // One row has no pitch to change: the row stays where it is.
            const double pitch = layout->FinsY > 1 ? dy / (layout->FinsY - 1) : 0.0;
            GrowBy(base, {0, dy, 0});
            if (!oneChildPerFin)
                return;
            if (pitch != 0.0)
                moveFins(1, pitch, false);
            layout->BaseSizeY = size.y;
            layout->PitchY += pitch;
        }
    }

    if (size.z >= minZ)
    {
        // Fins and base share the new height in their old ratio. With fins of 0.04 on a base of
        // 0.01, a new z of 0.1 gives height = 0.04 / 0.05 * 0.1 = 0.08 and thickness = 0.02.
        const double oldThickness = layout->BaseThickness;
        const double height =
            layout->FinSize.z / (layout->FinSize.z + layout->BaseThickness) * size.z;
        const double thickness = size.z - height;
        // Both parts must stay above the minimum, or the z step is left out while the changes in x
        // and y stand.
        if (height > kMinPartSize && thickness > kMinPartSize)
        {
            // Read afresh because the x and y steps may already have resized the base.
            const TPoint3D baseSize = base->GetSize();
            base->SetSize({baseSize.x, baseSize.y, thickness});
            // In the example above drop is 0.01 - 0.02 = -0.01: the object moves down by 0.01 and
            // the fins move up by 0.01 inside it.
            const double drop = oldThickness - thickness;
            // The object moves along its own z; the fins and contacts move back, so that they
            // and the top of the base keep their place in the model.
            GetTransform().Translate({0, 0, drop});
            MoveBy(fins, {0, 0, -drop});
            MoveBy(contacts, {0, 0, -drop});
            layout->BaseThickness = thickness;
            if (oneChildPerFin)
            {
                for (int i = 0; i < fins->GetChildCount(); ++i)
                {
                    CNodeObj* fin = fins->GetChild(i);
                    const TPoint3D finSize = fin->GetSize();
                    fin->SetSize({finSize.x, finSize.y, height});
                }
            }
            else
            {
                rebuild = true;
            }
            layout->FinSize.z = height;
        }
    }

    if (rebuild)
    {
        layout->Build(this);
        MarkGeneratedChildren(false);
    }
}

bool CHeatSinkPinsObj::IsParamSupported(int type) const
{
    // Enabled state and position are left to the base class, here and in the get and set methods;
    // only the other types are looked up in the table.
    if (type == PARAM_ENABLED || (type >= PARAM_POS_X && type <= PARAM_POS_Z))
        return CParametricObj::IsParamSupported(type);
    const TParamRow* row = FindParamRow(GetHeatSinkLayout(), type);
    return row && row->rule != ERule::readOnly;
}

bool CHeatSinkPinsObj::GetParamValue(int type, double& value) const
{
    if (type == PARAM_ENABLED || (type >= PARAM_POS_X && type <= PARAM_POS_Z))
        return CParametricObj::GetParamValue(type, value);
    CHeatSinkPinsLayout* layout = GetHeatSinkLayout();
    const TParamRow* row = FindParamRow(layout, type);
    if (!row)
        return false;
    value = row->count ? static_cast<double>(layout->*(row->count)) : row->member(*layout);
    return true;
}

bool CHeatSinkPinsObj::SetParamValue(int type, double value)
{
    if (type == PARAM_ENABLED || (type >= PARAM_POS_X && type <= PARAM_POS_Z))
        return CParametricObj::SetParamValue(type, value);
    CHeatSinkPinsLayout* layout = GetHeatSinkLayout();
    const TParamRow* row = FindParamRow(layout, type);
    if (!row || row->rule == ERule::readOnly || !std::isfinite(value))
        return false;
    if (row->count)
    {
        int& member = layout->*(row->count);
        const int count = static_cast<int>(value);
        // The cast drops a fraction, so for a fin count 2.9 is stored as 2, while 1.9 becomes 1
        // and is refused.
        const int least = row->rule == ERule::countAbove1 ? 2 : 1;
        if (!(value > -1.0 && value < 2147483648.0) || count < least)
            return false;
        const int old = member;
        member = count;
        // The fit reads the count from the layout, so the new one is stored first and the old one
        // put back on failure. The branch for doubles works the same way.
        if (!Fit(*layout, row->fit))
        {
            member = old;
            return false;
        }
    }
    else
    {
        double& member = row->member(*layout);
        if (!(value > 0.0))
            return false;
        const double old = member;
        member = value;
        if (!Fit(*layout, row->fit))
        {
            member = old;
            return false;
        }
    }
    // Reached only once the fit has succeeded, so a refused value leaves the generated parts
    // alone. An accepted one replaces them, so do not keep pointers to the old children across
    // this call.
    if (row->geometric)
    {
        RemoveGeneratedChildren();
        Regenerate();
    }
    return true;
}
