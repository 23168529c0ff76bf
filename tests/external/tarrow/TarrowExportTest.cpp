// The STEP writer of the converter library, fed by the model export: the file read back by
// the kernel's own reader holds the solids with their names and colours, declares the unit
// chosen and gives the model's volumes for boxes, prisms and pyramids.
#include "tests/external/tarrow/StepReadBack.h"
#include "tests/external/tarrow/TarrowLibrary.h"
#include "tests/platform/TempFolder.h"

#include "exchange/model/StepExport.h"

#include "check/CPreprocModelData.h"
#include "check/CPreprocObj.h"

#include "common/looks/IColorLookupTable.h"
#include "model/parametric/CParametricObj.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CTransform.h"
#include "foundation/CUnitsTable.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using namespace tarrowtest;

namespace
{
// Exports a small model through the library's STEP entries and compares what the kernel reads back
// with volumes worked out by hand. The fixture builds the tree, derives the export data from it
// and then divides one record into pieces, in that order, because the pieces are set on records
// that Rebuild makes. Export writes one file per unit number. The writer's colours and the
// expected ones rest on the same registered colour table. The model is in metres while the volumes
// read back are in mm³.
constexpr int kInches = 4;
/// A unit STEP has no name for: the file is written in millimetres.
constexpr int kYards = 6;
constexpr int kMillimetreUnit = 0;

/// Colours that tell the kinds apart: red carries the colour id.
class CKindColours : public IColorLookupTable
{
public:
    COLORREF GetColor(int colorId) const override
    {
        // Multiplying by the odd number 37 gives ids 0 to 255 different red bytes, while green
        // stays 0x40 and blue 0x20. Id 2 gives 74, so 0x0020404A. No result can equal the -1 that
        // stands for a shape without colour.
        return static_cast<COLORREF>(0x00204000 | ((colorId * 37) & 0xFF));
    }
};

class TarrowExportTest : public ::testing::Test
{
protected:
    TarrowExportTest() : m_package(new CPackageObj)
    {
        // Set returns the table that was registered before; the destructor puts it back, so the
        // registry is not left pointing to a member of a destroyed fixture.
        m_previous = TRegistry<const IColorLookupTable>::Set(&m_colours);
        m_package->Build({1.0, 1.0, 1.0});
        m_units.SetDefaults();
        CGroupObj& interior = *m_package->GetInterior();
        // Position and size are in metres: 0.1 x 0.2 x 0.05 is a block of 100 x 200 x 50 mm, or
        // 1,000,000 mm³.
        Add(interior, "Block", PROPS_SBL, GEOM_BOX, {0.1, 0.2, 0.3}, {0.1, 0.2, 0.05});
        Add(interior, "Wedge", PROPS_SBL, GEOM_PRISM, {0.4, 0.1, 0.1}, {0.1, 0.2, 0.3});
        Add(interior, "Spire", PROPS_PVR, GEOM_PYRAMID, {0.7, 0.1, 0.1}, {0.1, 0.1, 0.1});
        Add(interior, "Split", PROPS_SBL, GEOM_BOX, {0.1, 0.6, 0.1}, {0.2, 0.1, 0.1});
        // The three fans hang below a parametric object, and the test expects them back as one
        // shape under its name with their volumes added up.
        m_array.Assign(new CParametricObj);
        m_array->SetName("Fans");
        interior.AddChild(m_array.Get());
        for (int i = 0; i < 3; ++i)
            Add(*m_array, ("Fan" + std::to_string(i)).c_str(), PROPS_FAN, GEOM_BOX,
                {0.5 + 0.1 * i, 0.6, 0.1}, {0.05, 0.05, 0.05});
        // The tree has to be finished by now, as the records are made from it here.
        m_data.Rebuild(m_package.Get());
        // The split box as two pieces, 50 mm apart.
        for (const auto& record : m_data.GetObjects())
            if (record->GetComponent() && record->GetComponent()->GetName() == "Split")
            {
                // The box reaches from x = 0.1 to 0.3. The pieces keep 0.1 to 0.15 and 0.25 to
                // 0.3, each 50 x 100 x 100 mm, so half of the box's volume is left.
                TBox3D left = record->m_box;
                TBox3D right = record->m_box;
                left.max.x = 0.15;
                right.min.x = 0.25;
                record->m_pieces = {{left, 0}, {right, 0}};
            }
        // One folder per test and process: ctest runs the tests of this fixture side by side.
        m_dir = m_temp.Path();
    }
    ~TarrowExportTest() override { TRegistry<const IColorLookupTable>::Set(m_previous); }

    static void Add(CGroupObj& parent, const char* name, int kind, int geom, TPoint3D at,
                    TPoint3D size)
    {
        ObjRefHolder<CCompObj> component = CreateComponent(kind, geom);
        // ASSERT needs a function returning void and leaves only this one: if a component cannot
        // be created, the constructor goes on without it.
        ASSERT_TRUE(component);
        component->SetName(name);
        component->GetGeometry()->SetSize(size);
        component->SetTransform(CTransform(at, {}));
        parent.AddChild(component.Get());
    }

    fs::path Export(int unit, bool withUnitEntry = true)
    {
        TStepExportEntries entries;
        EXPECT_TRUE(FindStepExportEntries(&Library(), entries));
        // Clearing the pointer imitates a library that lacks this entry.
        if (!withUnitEntry)
            entries.setUnit = nullptr;
        // The name depends on the unit alone, so a second export in the same unit goes to the same
        // path.
        const fs::path path = m_dir / ("model" + std::to_string(unit) + ".step");
        // Project name and extension are passed separately; the header test expects them joined as
        // 'Rack.hcc'.
        ExportStep(m_data, {path.string(), unit, "Ann Author", "Acme Ltd", "Rack", ".hcc"}, m_units,
                   entries);
        return path;
    }

    CKindColours m_colours;
    const IColorLookupTable* m_previous = nullptr;
    ObjRefHolder<CPackageObj> m_package;
    ObjRefHolder<CParametricObj> m_array;
    CPreprocModelData m_data;
    CUnitsTable m_units;
    TempFolder m_temp{"tarrow_export"};
    fs::path m_dir;
};

/// The shape whose name ends with `leaf`.
const TReadShape* Find(const std::map<std::string, TReadShape>& shapes, const std::string& leaf)
{
    // Only the end of the name is compared, so text in front of the leaf does not matter. The
    // length is tested first because the subtraction is unsigned and would wrap around for a
    // shorter name.
    for (const auto& [name, shape] : shapes)
        if (name.size() >= leaf.size() &&
            name.compare(name.size() - leaf.size(), leaf.size(), leaf) == 0)
            return &shape;
    return nullptr;
}

int Colour(int kind)
{
    return static_cast<int>(
        TRegistry<const IColorLookupTable>::Get().GetColor(GetKindColorId(kind)));
}
} // namespace

TEST_F(TarrowExportTest, FileHoldsNamedColouredSolidsOfTheModelsVolumes)
{
    // The expected volumes are the same for all three units, because ReadBack converts to
    // millimetres; a file whose numbers and declared unit disagree would fail.
    for (const int unit : {kMillimetreUnit, kInches, kYards})
    {
        SCOPED_TRACE(unit);
        const fs::path path = Export(unit);
        ASSERT_TRUE(fs::exists(path));
        // No ".part" file may be left beside the finished one.
        EXPECT_FALSE(fs::exists(path.string() + ".part"));
        const std::map<std::string, TReadShape> shapes = ReadBack(path);
        std::ostringstream names;
        for (const auto& [name, shape] : shapes)
            names << name << " ";
        SCOPED_TRACE(names.str());
        EXPECT_EQ(shapes.size(), 5u) << "block, wedge, spire, the split part, the fans";
        struct TExpect
        {
            const char* leaf;
            int kind;
            double volume; // mm³
        };
        // A prism fills half of its box and a pyramid a third: the wedge has 100 x 200 x 300 / 2 =
        // 3,000,000 mm³, the spire 100³ / 3.
        const TExpect expected[] = {
            {"Block", PROPS_SBL, 100.0 * 200 * 50},  {"Wedge", PROPS_SBL, 100.0 * 200 * 300 / 2},
            {"Spire", PROPS_PVR, 1e6 / 3},           {"Split", PROPS_SBL, 2 * 50.0 * 100 * 100},
            {"Fans", PROPS_FAN, 3 * 50.0 * 50 * 50},
        };
        for (const TExpect& e : expected)
        {
            SCOPED_TRACE(e.leaf);
            const TReadShape* shape = Find(shapes, e.leaf);
            ASSERT_NE(shape, nullptr);
            EXPECT_NEAR(shape->volume, e.volume, 1e-6 * e.volume);
            EXPECT_EQ(shape->colour, Colour(e.kind));
        }
    }
    // ReadBack hides the file's unit, so the declaration is checked by itself.
    EXPECT_EQ(LengthUnitOf(Export(kInches)), "INCH");
    EXPECT_EQ(LengthUnitOf(Export(kMillimetreUnit)), "MILLIMETRE");
    EXPECT_EQ(LengthUnitOf(Export(kYards)), "MILLIMETRE");
}

TEST_F(TarrowExportTest, HeaderNamesAuthorCompanyAndProject)
{
    // The header is searched as plain text, since ReadBack returns only shapes; STEP encloses
    // strings in single quotes.
    std::ifstream file(Export(kMillimetreUnit));
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("'Ann Author'"), std::string::npos);
    EXPECT_NE(text.str().find("'Acme Ltd'"), std::string::npos);
    EXPECT_NE(text.str().find("'Rack.hcc'"), std::string::npos);
}

TEST_F(TarrowExportTest, LibraryWithoutTheUnitEntryWritesMillimetres)
{
    // The unit of an earlier export does not stay behind either.
    (void)Export(kInches);
    // Inches are asked for again, but without the entry the writer cannot be told, so the file
    // must declare millimetres despite the inch export just before it.
    const fs::path path = Export(kInches, false);
    EXPECT_EQ(LengthUnitOf(path), "MILLIMETRE");
}
