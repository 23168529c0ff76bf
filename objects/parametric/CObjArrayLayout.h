// CObjArrayLayout: the parameters of an objects array (one source object, any model node,
// repeated on a regular grid) and the generator of its copies.
#pragma once

#include "model/parametric/CObjLayout.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/TPoint3D.h"

class CNodeObj;
struct TArrayGrid;

class CObjArrayLayout : public CObjLayout
{
    DECLARE_SERIAL(CObjArrayLayout)

public:
    static constexpr unsigned int kSchema = 0;
    /// The most copies an array builds: a bound on the work a damaged file can ask for.
    static constexpr long long kMaxCopies = 100000;
    /// What each copy and its subtree are marked with: the generated-part flags, no
    /// disassembly and left out of the look storage.
    static constexpr std::uint32_t kCopyFlags = 0x1CFE0;

    /// Holds a reference to the source (no copy); zero counts and pitches.
    explicit CObjArrayLayout(CNodeObj* source = nullptr);
    /// Every field; the source cloned.
    CObjArrayLayout(const CObjArrayLayout& other);
    CObjArrayLayout& operator=(const CObjArrayLayout&) = delete;
    ~CObjArrayLayout() override;

    void Serialize(CArchive& ar) override;
    CObjLayout* Clone() const override;
    /// Counts 2, 2, 1 and pitches 0.12; the source is not touched.
    void SetDefaults(IModelDocument* document) override;
    void Build(CParametricObj* owner) override;
    /// (CountX sx, CountY sy, CountZ sz) of the source's extent; answers false.
    bool GetMinSize(double& x, double& y, double& z) const override;
    bool IsAxisResizable(int axis) const override;
    bool IsEqual(const CObjLayout& other) const override;
    void WriteReport(IReportWriter* writer, CNodeObj* owner, IModelDocument* document) override;

    /// The extent of the source's bounding box; zero without a source.
    TPoint3D GetSourceExtent() const;
    TArrayGrid GetGrid() const;

    ObjRefHolder<CNodeObj> SourceObject;
    int CountX = 0;
    int CountY = 0;
    int CountZ = 0;
    TPoint3D Pitch;
};
