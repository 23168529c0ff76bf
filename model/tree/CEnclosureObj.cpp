// The enclosure: its six sides, their placements on the faces of the box, the clipping to the
// box, the submodel boundary data, and the archive and JSON forms.
#include "model/tree/CEnclosureObj.h"

#include "model/ActiveDocument.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/CSmBoundaryData.h"
#include "model/IModelDocument.h"
#include "model/JsonTypedObject.h"
#include "model/ModelArchive.h"
#include "model/tree/TreeLinks.h"

#include "foundation/ArchiveValues.h"
#include "foundation/JsonHelpers.h"

#include <nlohmann/json.hpp>

#include <cmath>

// Bounds the model by six side groups at child places 0 to 5, laid out from one size. SetSize
// derives their placements and sizes and reaches them through m_sides, a cache of plain pointers
// that must be refreshed after the children change. Side index k means axis k / 2 and end k % 2,
// in the names, the placement and the JSON array alike. Archive loading refuses an incomplete set
// of sides, while JSON loading keeps the sides it cannot replace.
IMPLEMENT_SERIAL(CEnclosureObj, CGroupObj, VERSIONABLE_SCHEMA | kEnclosureObjSchema)

namespace
{
constexpr int kImageEnclosure = 16;
constexpr int kKindNameEnclosure = 669;
constexpr const char* kEnclosureName = "Enclosure";
constexpr std::array<const char*, CEnclosureObj::kSideCount> kSideNames = {
    "X min", "X max", "Y min", "Y max", "Z min", "Z max"};

CPackageObj* ParentPackage(const CNodeObj& node)
{
    return node.GetParent() ? node.GetParent()->AsPackageObj() : nullptr;
}

/// The placement of side k on the faces of [0, size]: each side's local z is the face normal,
/// the max sides moved along it to their face.
CTransform SidePlacement(int k, const TPoint3D& size)
{
    // The quarter turns point local z along -x for sides 0 and 1 and along -y for sides 2 and 3,
    // hence the negative shifts to the max faces. Sides 4 and 5 stay unrotated, so side 5 moves by
    // +size.z. With size (4, 3, 2), side 1 ends up at x = 4 and side 3 at y = 3.
    CTransform placement;
    switch (k)
    {
    case 0:
    case 1:
        placement.RotateQuarterTurns(1, 3);
        if (k == 1)
            placement.Translate(TPoint3D{0.0, 0.0, -size.x});
        break;
    case 2:
    case 3:
        placement.RotateQuarterTurns(0, 1);
        if (k == 3)
            placement.Translate(TPoint3D{0.0, 0.0, -size.y});
        break;
    case 5:
        placement.Translate(TPoint3D{0.0, 0.0, size.z});
        break;
    default:
        break;
    }
    return placement;
}

// The limit is inclusive; tolerance 0 changes nothing except turning -0.0 into 0.0.
void SnapToZero(TPoint3D& p, double tolerance)
{
    for (int k = 0; k < 3; ++k)
    {
        if (std::fabs(p[k]) <= tolerance)
            p[k] = 0.0;
    }
}
} // namespace

CEnclosureObj::CEnclosureObj()
{
    SetFlags(kEnclosureRootFlags);
}

CEnclosureObj::CEnclosureObj(const CEnclosureObj& other) : CGroupObj(other), m_size(other.m_size)
{
    CacheSides();
}

CEnclosureObj::~CEnclosureObj() = default;

CNodeObj* CEnclosureObj::Clone() const
{
    return new CEnclosureObj(*this);
}

bool CEnclosureObj::IsSizeValid(const TPoint3D& size) const
{
    // A NaN component fails its comparison and is refused as well. SetSize does not call this
    // check, and SetBoundaryData passes it zero for an empty box.
    return size.x > 0.0 && size.y > 0.0 && size.z > 0.0;
}

void CEnclosureObj::SetSize(const TPoint3D& size)
{
    m_size = size;
    for (int k = 0; k < kSideCount; ++k)
    {
        CESideObj* side = m_sides[k];
        if (!side)
            continue;
        const CTransform placement = SidePlacement(k, size);
        side->SetTransform(placement);
        TPoint3D local;
        // The inverse rotation expresses the box size in the side's axes: size (4, 3, 2) gives (2,
        // 3, -4) for the x sides, (4, 2, -3) for the y sides and (4, 3, 2) for the z sides.
        placement.GetOrientation().ApplyInverse(size, local);
        side->SetSize(local);
    }
}

bool CEnclosureObj::IsSelectable() const
{
    return true;
}

int CEnclosureObj::GetImageIndex() const
{
    return kImageEnclosure;
}

int CEnclosureObj::GetKindNameId() const
{
    return kKindNameEnclosure;
}

bool CEnclosureObj::HasPropertiesDialog() const
{
    const CPackageObj* package = ParentPackage(*this);
    return package && package->HasPropertiesDialog();
}

int CEnclosureObj::EditProperties(IModelDocument* document, CWnd* parent)
{
    CPackageObj* package = ParentPackage(*this);
    return package ? package->EditProperties(document, parent) : 0;
}

CDialog* CEnclosureObj::CreatePropertiesDialog(IModelDocument* document, CWnd* parent)
{
    CPackageObj* package = ParentPackage(*this);
    return package ? package->CreatePropertiesDialog(document, parent) : nullptr;
}

void CEnclosureObj::ClipToInnerSpace(TBox3D& box, const CTransform& transform) const
{
    const IModelDocument* document = GetActiveSorvikDoc();
    const double tolerance = document ? document->GetLengthTolerance() : 0.0;
    const TPoint3D& shift = transform.GetTranslation();
    TPoint3D low;
    TPoint3D high;
    transform.GetOrientation().ApplyInverse(TPoint3D() - shift, low);
    transform.GetOrientation().ApplyInverse(m_size - shift, high);
    TBox3D inner;
    inner.SetCorners(low, high);
    // Both boxes are snapped so that rounding near 0 does not shift a shared face: with tolerance
    // 0.001, an inner min of 0.0004 and a box min of 0 both become 0. Without a document the
    // tolerance is 0. An empty box keeps its coordinates.
    SnapToZero(inner.min, tolerance);
    SnapToZero(inner.max, tolerance);
    if (!box.IsEmpty())
    {
        SnapToZero(box.min, tolerance);
        SnapToZero(box.max, tolerance);
    }
    box.Intersect(inner);
}

bool CEnclosureObj::IsParamSupported(int /*type*/) const
{
    return false;
}

bool CEnclosureObj::GetParamValue(int /*type*/, double& /*value*/) const
{
    return false;
}

bool CEnclosureObj::SetParamValue(int /*type*/, double /*value*/)
{
    return false;
}

CESideObj* CEnclosureObj::GetSide(int index) const
{
    return index >= 0 && index < kSideCount ? m_sides[index] : nullptr;
}

CESideObj* CEnclosureObj::GetAxisSide(int axis, int end) const
{
    // Each argument is checked by itself because the sum could hide a bad one: axis 0 with end 2
    // would give index 2, "Y min". Axis 1 with end 1 gives 3, "Y max".
    if (axis < 0 || axis > 2 || end < 0 || end > 1)
        return nullptr;
    return GetSide(2 * axis + end);
}

const char* CEnclosureObj::GetSideName(int index)
{
    return index >= 0 && index < kSideCount ? kSideNames[index] : "";
}

void CEnclosureObj::BuildSides(const TPoint3D& size)
{
    // Removing the children can destroy the sides, so the cached pointers are cleared right after.
    // SetSize comes last because it reaches the new sides through m_sides.
    RemoveAllChildren();
    m_sides.fill(nullptr);
    SetName(kEnclosureName);
    for (int k = 0; k < kSideCount; ++k)
    {
        ObjRefHolder<CESideObj> side(new CESideObj);
        side->InitSide();
        side->SetName(kSideNames[k]);
        AddChild(side.Get());
        m_sides[k] = side.Get();
    }
    SetFixedCount(kSideCount);
    SetSize(size);
}

bool CEnclosureObj::CacheSides()
{
    bool complete = true;
    for (int k = 0; k < kSideCount; ++k)
    {
        // The loop runs on after a miss, so no entry keeps an old pointer.
        m_sides[k] = k < GetChildCount() ? GetChild(k)->AsESideObj() : nullptr;
        complete = complete && m_sides[k];
    }
    return complete;
}

void CEnclosureObj::SetBoundaryData(CSmBoundaryData* data)
{
    m_boundary.Assign(data);
    if (!data)
    {
        ModifyFlags(NODE_SIZE_LOCKED, 0);
        return;
    }
    TBox3D box;
    data->GetBox(box);
    // Only the extent of the data's box is used, not its position. The old sides go with their
    // property values, even when the same data is set again.
    BuildSides(box.IsEmpty() ? TPoint3D() : box.GetSize());
    ModifyFlags(0, NODE_SIZE_LOCKED);
}

bool CEnclosureObj::FromJson(const nlohmann::json& value)
{
    JsonGetDoubles3(value, "Size", m_size);
    const nlohmann::json& sides = JsonGetMember(value, "Sides");
    if (!sides.is_array())
        return true;
    // A side read from its element takes the place of the side it stands for; an element that
    // is missing, null or no side leaves that side as it is. An enclosure without sides takes
    // the six read only when all six are there, so that the fixed places stay complete.
    std::array<ObjRefHolder<CESideObj>, kSideCount> read;
    bool allRead = true;
    for (int k = 0; k < kSideCount; ++k)
    {
        if (static_cast<std::size_t>(k) < sides.size())
            read[k].Assign(CreateJsonTypedObject<CESideObj>(sides[k]));
        allRead = allRead && read[k];
    }
    if (GetChildCount() == 0)
    {
        if (!allRead)
            return true;
        for (int k = 0; k < kSideCount; ++k)
            AppendChild(read[k].Get());
        SetFixedCount(kSideCount);
    }
    else
    {
        for (int k = 0; k < kSideCount; ++k)
        {
            // ReplaceChild hands back the old side, which is released here, so m_sides[k] may
            // dangle until CacheSides runs below.
            if (read[k] && m_sides[k] && GetChild(k) == m_sides[k])
                ReplaceChild(k, read[k].Get());
        }
    }
    CacheSides();
    return true;
}

void CEnclosureObj::ToJson(nlohmann::json& value) const
{
    JsonSetDoubles3(value, "Size", m_size);
    nlohmann::json sides = nlohmann::json::array();
    for (const CESideObj* side : m_sides)
    {
        // A missing side still takes its element, since FromJson matches elements to places by
        // index.
        nlohmann::json element;
        WriteJsonTypedObject<CESideObj>(element, nullptr, side);
        sides.push_back(std::move(element));
    }
    value["Sides"] = std::move(sides);
}

void CEnclosureObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        StoreBasePart(ar, RUNTIME_CLASS(CGroupObj), [&] { CGroupObj::Serialize(ar); });
        WritePoint3D(ar, m_size);
        ar.WriteObject(m_boundary.Get());
        return;
    }
    const CFailedReadLinksGuard guard(*this);
    const unsigned int schema = CheckArchiveSchema(ar, kEnclosureObjSchema);
    // Reading the group part releases the old children; cleared first, the cache holds no stale
    // pointers if a read throws.
    m_sides.fill(nullptr);
    SerializeBasePart(ar, schema, RUNTIME_CLASS(CGroupObj), [&] { CGroupObj::Serialize(ar); });
    ReadPoint3D(ar, m_size);
    m_boundary.Clear();
    // The data is assigned directly because SetBoundaryData would replace the sides just read by
    // new ones. Clearing beforehand keeps old data from surviving a schema 0 load.
    if (schema >= 1)
    {
        m_boundary.Assign(
            static_cast<CSmBoundaryData*>(ar.ReadObject(RUNTIME_CLASS(CSmBoundaryData))));
    }
    // Everything that reaches the sides goes through the six fixed places: an enclosure
    // without them is a damaged file, not a model.
    if (!CacheSides())
        ar.ThrowException(CArchiveException::badClass);
}
