// CPcbCompInstance: one component placed on an older parametric board: its designator, its
// place, turn and side, its own power, the layer between it and the board (CPcbCompInterface),
// the component type it shares with the project and its look.
#pragma once

#include "objects/pcb/CPcbComp_Box.h"

#include "model/INameChecker.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CObject.h"
#include "platform/CString.h"

#include <memory>

class CPcbCompsContainer;
class CPcbLayout;
class CVisualProps;

class CPcbCompInterface : public CObject
{
    DECLARE_SERIAL(CPcbCompInterface)

public:
    enum EKind
    {
        kNone = 0,
        kAir = 1,
        kSolidBlock = 2,
        kPlate = 3,
    };

    /// None, 1 mm, 38.7 W/(m K).
    void SetDefaults();
    /// The kind (32 bits), the height and the conductivity.
    void Serialize(CArchive& ar) override;

    int Kind = kNone;
    double Height = 0.001;
    double Conductivity = 38.7;
};

class CPcbCompInstance : public CObject
{
    DECLARE_SERIAL(CPcbCompInstance)

public:
    static constexpr unsigned int kSchema = 3;

    CPcbCompInstance();
    /// Every value, a copy of the gap and a clone of the look; the type is shared.
    CPcbCompInstance(const CPcbCompInstance& other);
    CPcbCompInstance& operator=(const CPcbCompInstance&) = delete;
    ~CPcbCompInstance() override;

    /// A fresh placement of the type (which may be null): no name, at the origin unturned on
    /// top, a default gap, power of its own only without a type, and a clone of the type's look.
    void SetCompType(CPcbComp_Box* type);
    /// Only exchanges the type reference.
    void SetCompTypeRef(CPcbComp_Box* type) { m_type.Assign(type); }
    CPcbComp_Box* GetCompType() const { return m_type.Get(); }
    /// The own power when its switch is set, else the type's (0 without a type).
    double GetPower() const;
    /// Shares an equal type of the container or, when there is none, adds the type to it under
    /// a name unique there ("-%d" counted up).
    void MergeCompType(CPcbCompsContainer& container);

    CVisualProps* GetVisualProps() const { return m_look.Get(); }
    void SetVisualProps(CVisualProps* look);

    /// Schema 3; schemas below 3 hold no look (2 one of an older form), which is then made for
    /// the type's kind.
    void Serialize(CArchive& ar) override;

    CString Name;
    double X = 0.0;
    double Y = 0.0;
    /// Quarter turns 0 to 3 about the board normal.
    int Rotation = 0;
    /// 0 top, 1 bottom.
    int Side = 0;
    int OwnPowerEnabled = 0;
    double OwnPower = 0.0;
    std::unique_ptr<CPcbCompInterface> Gap;

private:
    ObjRefHolder<CPcbComp_Box> m_type;
    ObjRefHolder<CVisualProps> m_look;
};

/// Designators of a layout's placements: the node-name rule and unique among the placements
/// but the edited one. Without a layout every name is unique.
class CPcbCompInstNameChecker : public INameChecker
{
public:
    CPcbCompInstNameChecker(const CPcbLayout* layout, const CPcbCompInstance* edited)
        : m_layout(layout), m_edited(edited)
    {
    }

    bool IsValid(const char* name) const override;
    bool IsUnique(const char* name) const override;

private:
    const CPcbLayout* m_layout;
    const CPcbCompInstance* m_edited;
};
