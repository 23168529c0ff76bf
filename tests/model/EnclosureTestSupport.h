// Helpers of the tests of the model root and its parts: hand-built archive pieces of sides and
// enclosures, a report filter of fixed paths, and a small object grid with its factory.
#pragma once

#include "ModelTestSupport.h"

#include "model/tree/CGroupObj.h"
#include "model/IObjectGrid.h"
#include "model/IReportItemFilter.h"

#include "platform/CObject.h"

#include <set>
#include <string>

/// The node part of schema 0 (name, flags, placement), as groups of schema 0 store it.
inline Bytes OldNodePart(const char* name, std::uint32_t flags)
{
    return Cat({Text(name), Int(static_cast<std::int32_t>(flags)),
                PlacementBytes(0, 0, 0, kIdentityWord)});
}

/// The node part of schema 3 without notes, identifier or label.
inline Bytes NodePart(const char* name, std::uint32_t flags)
{
    return Cat({OldNodePart(name, flags), Word(0), Bytes(16, 0), Text("")});
}

/// A side of schema 0 without children or sets, after its class tag.
inline Bytes OldSideBody(const char* name)
{
    return Cat({OldNodePart(name, 0x77E0), Int(0), Int(0)});
}

/// An enclosure of schema 0 with six empty sides of schema 0 and the size, its class tag
/// first. `firstIndex` is the archive's next object index before the enclosure's tag (1 in an
/// archive of its own); the result takes eight indexes (two classes and six sides besides the
/// enclosure itself).
inline Bytes OldEnclosure(std::uint16_t firstIndex, const TPoint3D& size, int sideCount = 6)
{
    static const char* const names[] = {"X min", "X max", "Y min", "Y max", "Z min", "Z max"};
    // Indexes: the enclosure's class, the enclosure, the side class, then each side.
    const std::uint16_t sideClass = static_cast<std::uint16_t>(firstIndex + 2);
    Bytes bytes =
        Cat({NewClass("CEnclosureObj", 0), OldNodePart("Enclosure", 0x7FC0), Int(sideCount)});
    for (int k = 0; k < sideCount; ++k)
    {
        const Bytes tag = k == 0 ? NewClass("CESideObj", 0)
                                 : Word(static_cast<std::uint16_t>(0x8000 | sideClass));
        bytes = Cat({bytes, tag, OldSideBody(names[k])});
    }
    return Cat({bytes, Dbl(size.x), Dbl(size.y), Dbl(size.z)});
}

/// A report that includes exactly the paths given.
class CPathSetReport : public IReportItemFilter
{
public:
    bool IsItemIncluded(const char* path) const override { return m_paths.count(path) != 0; }
    std::set<std::string> m_paths;
};

/// An object grid with a size and its zone kind, enough for the model root.
class CTestGrid : public CObject, public IObjectGrid
{
public:
    explicit CTestGrid(int kind) : m_nKind(kind) {}

    CObject& GetObject() override { return *this; }
    const CObject& GetObject() const override { return *this; }
    CGroupObj* GetOwner() const override { return m_pOwner; }
    void SetOwner(CGroupObj* owner) override { m_pOwner = owner; }
    TPoint3D GetGridSize() const override { return m_size; }
    void SetGridSize(const TPoint3D& size) override { m_size = size; }
    bool IsGridSizeValid(const TPoint3D&) const override { return true; }
    void CopyFrom(const IObjectGrid& other) override { m_size = other.GetGridSize(); }
    bool HasZoneSettings() const override { return false; }
    int GetZoneKind() const override { return m_nKind; }
    TBox3D GetGridBox() const override { return TBox3D(TPoint3D(), m_size); }
    void SetGridBox(const TBox3D&) override {}
    double GetApproxTolerance(int) const override { return 0.0; }
    bool FromJson(const nlohmann::json&) override { return true; }
    void ToJson(nlohmann::json&) const override {}

    int m_nKind;
    CGroupObj* m_pOwner = nullptr;
    TPoint3D m_size;
};

class CTestGridFactory : public IObjectGridFactory
{
public:
    IObjectGrid* CreateObjectGrid(CGroupObj* owner, int kind) const override
    {
        ++m_nCreated;
        auto* grid = new CTestGrid(kind);
        grid->SetOwner(owner);
        return grid;
    }
    const CRuntimeClass* GetObjectGridClass() const override { return RUNTIME_CLASS(CObject); }
    IObjectGrid* AsObjectGrid(CObject* object) const override
    {
        return dynamic_cast<CTestGrid*>(object);
    }

    mutable int m_nCreated = 0;
};
