// IC package files: the group of solid blocks (largest first), heat sources and plates that a
// file of ours gives, thin boxes laid in their plane, every truncation and an over-long name
// refused, and the command that inserts the group as one undo step with a unique name.
#include "document/IcPackageFile.h"

#include "tests/document/DocCommandTestSupport.h"

#include "exchange/commands/CExchangeCommands.h"

#include "document/CSorvikDoc.h"

#include "model/props/CProps_HSx.h"
#include "model/props/CProps_PLT.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CGroupObj.h"

#include "foundation/CTransform.h"
#include "foundation/TBox3D.h"

#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
/// Builds the bytes of an IC package file.
class CIcpWriter
{
public:
    // Appends four bytes, lowest first, whatever the byte order of the machine. The cast to
    // unsigned keeps the shift well defined for negative values: -1 gives FF FF FF FF. Like the
    // other calls it returns the writer, so the order of a chain is the order in the file.
    CIcpWriter& Int(int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>(static_cast<uint32_t>(value) >> (8 * i)));
        return *this;
    }
    CIcpWriter& Real(double value)
    {
        // The bit pattern is copied into an integer so that it can be shifted out lowest byte
        // first: 1.0 becomes six zero bytes, then F0 3F. No digits are lost, which is why the
        // tests can compare properties for exact equality.
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<unsigned char>(bits >> (8 * i)));
        return *this;
    }
    CIcpWriter& Name(const std::string& name)
    {
        // The length stands before the characters and no terminator follows. It counts bytes,
        // quotes and blanks included, so the name of the second block below is stored with length
        // 7.
        Int(static_cast<int32_t>(name.size()));
        bytes.insert(bytes.end(), name.begin(), name.end());
        return *this;
    }
    // The number of values is not written, so the caller must pass exactly what the section
    // expects: 11 for a block, 7 for a heat source, 8 for a plate. One too few or too many shifts
    // everything that follows.
    CIcpWriter& Record(const std::string& name, std::initializer_list<double> values)
    {
        Name(name);
        for (const double v : values)
            Real(v);
        return *this;
    }

    std::vector<unsigned char> bytes;
};

/// Blocks of two sizes, a thick and a thin heat source, a thin plate and a thick one.
std::vector<unsigned char> ThreeSections()
{
    // The records start with two corner values for x, then two for y and two for z. The first
    // block has a volume of 1e-9 and the second 8e-9, so sorting by size has to swap them. The
    // second also gives x as 0.004 to 0, which the reader must turn round.
    CIcpWriter w;
    w.Int(2)
        .Record("small", {0, 0.001, 0, 0.001, 0, 0.001, 1, 2, 3, 1000, 800})
        .Record(" \"Die\" ", {0.004, 0, 0, 0.002, 0, 0.001, 150, 150, 150, 2330, 700});
    // "Core" is 0.0005 thick along z and stays a box, while both y values of "Face" are 0.001, so
    // it has no thickness and must become a rectangle.
    w.Int(2)
        .Record("Core", {0, 0.001, 0, 0.001, 0, 0.0005, 1.5})
        .Record("Face", {0, 0.002, 0.001, 0.001, 0, 0.003, 0.25});
    // After the corners come thickness and conductivity. "Spreader" has equal x corners and is
    // accepted. "Thick" extends along all three axes, so no plane can be chosen for it and the
    // record is passed over, though its bytes still have to be read.
    w.Int(2)
        .Record("Spreader", {0.002, 0.002, 0, 0.004, 0, 0.003, 0.0002, 390})
        .Record("Thick", {0, 1, 0, 1, 0, 1, 0.001, 10});
    return w.bytes;
}

// Takes the node's own box, from its origin to its size, into the coordinates of the parent. The
// tests can so check where a turned rectangle lies without knowing which rotation the reader chose
// for it.
TBox3D PlacedBox(const CNodeObj& node)
{
    TBox3D box;
    node.GetTransform().TransformBox(TBox3D({0, 0, 0}, node.GetSize()), box);
    return box;
}

void ExpectBox(const TBox3D& box, TPoint3D min, TPoint3D max)
{
    // The tolerance leaves room for rounding in the rotation and is still far below the smallest
    // extent used here, 0.0005.
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_NEAR(box.min[k], min[k], 1e-12) << "axis " << k;
        EXPECT_NEAR(box.max[k], max[k], 1e-12) << "axis " << k;
    }
}

} // namespace

TEST(IcPackageFile, ThreeSectionsGiveBlocksSourcesAndThinPlates)
{
    const std::vector<unsigned char> bytes = ThreeSections();
    const ObjRefHolder<CGroupObj> group = ReadIcPackage(bytes.data(), bytes.size(), "pkg");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetName(), "pkg");
    // Two blocks, two heat sources and one plate, in the order of the sections. The child indices
    // used below rest on this, so the test stops here if the count differs.
    ASSERT_EQ(group->GetChildCount(), 5) << "the thick plate record is skipped";

    // The larger block first; its name trimmed and unquoted, its reversed x corners put right.
    const CNodeObj* die = group->GetChild(0);
    EXPECT_EQ(die->GetName(), "Die");
    EXPECT_EQ(PropsCodeOf(die), PROPS_SBL);
    EXPECT_EQ(GeomCodeOf(die), GEOM_BOX);
    ExpectBox(PlacedBox(*die), {0, 0, 0}, {0.004, 0.002, 0.001});
    const auto* dieProps = dynamic_cast<const CProps_SBL*>(
        static_cast<const CCompObj*>(die)->GetProps());
    ASSERT_NE(dieProps, nullptr);
    EXPECT_EQ(dieProps->GetConductivity(0), 150.0);
    EXPECT_EQ(dieProps->GetDensity().GetIndependentValue(), 2330.0);
    EXPECT_EQ(dieProps->GetHeatCapacity().GetIndependentValue(), 700.0);
    const auto* smallProps = dynamic_cast<const CProps_SBL*>(
        static_cast<const CCompObj*>(group->GetChild(1))->GetProps());
    ASSERT_NE(smallProps, nullptr);
    EXPECT_EQ(group->GetChild(1)->GetName(), "small");
    // This block has the conductivities 1, 2 and 3, so values given to the wrong axis would show;
    // "Die" has 150 on all three and could not tell.
    EXPECT_EQ(smallProps->GetConductivity(1), 2.0);
    EXPECT_EQ(smallProps->GetConductivity(2), 3.0);

    const struct
    {
        const char* name;
        int props;
        int geometry;
        TPoint3D min, max;
        double power;
    } sources[] = {
        {"Core", PROPS_HS3, GEOM_BOX, {0, 0, 0}, {0.001, 0.001, 0.0005}, 1.5},
        // Thin along y: a rectangle in the x-z plane over the same area.
        {"Face", PROPS_HS2, GEOM_RECT, {0, 0.001, 0}, {0.002, 0.001, 0.003}, 0.25},
    };
    for (int i = 0; i < 2; ++i)
    {
        const auto& expected = sources[i];
        SCOPED_TRACE(expected.name);
        // The sources follow the two blocks, hence children 2 and 3, in file order.
        const CNodeObj* source = group->GetChild(2 + i);
        EXPECT_EQ(source->GetName(), expected.name);
        EXPECT_EQ(PropsCodeOf(source), expected.props);
        EXPECT_EQ(GeomCodeOf(source), expected.geometry);
        ExpectBox(PlacedBox(*source), expected.min, expected.max);
        const auto* props =
            dynamic_cast<const CProps_HSx*>(static_cast<const CCompObj*>(source)->GetProps());
        ASSERT_NE(props, nullptr);
        TObjRef<IDependentPropConst> power;
        // The call fills `power` and reports whether there is such a property. It is asserted
        // because the next line dereferences the result.
        ASSERT_TRUE(props->GetHeatPowerProp(power));
        EXPECT_EQ(power->GetIndependentValue(), expected.power);
    }

    // Thin along x: a rectangle in the y-z plane.
    const CNodeObj* plate = group->GetChild(4);
    EXPECT_EQ(plate->GetName(), "Spreader");
    EXPECT_EQ(PropsCodeOf(plate), PROPS_PLT);
    EXPECT_EQ(GeomCodeOf(plate), GEOM_RECT);
    ExpectBox(PlacedBox(*plate), {0.002, 0, 0}, {0.002, 0.004, 0.003});
    const auto* plateProps =
        dynamic_cast<const CProps_PLT*>(static_cast<const CCompObj*>(plate)->GetProps());
    ASSERT_NE(plateProps, nullptr);
    EXPECT_EQ(plateProps->GetThickness(), 0.0002);
    // The plate record holds one conductivity, which has to arrive on all three axes.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(plateProps->GetConductivity(k), 390.0);

    // Three empty sections: an empty group.
    CIcpWriter empty;
    // Twelve zero bytes are a complete file. The result must be a group without children and not
    // the null reference that stands for a refused file.
    empty.Int(0).Int(0).Int(0);
    const ObjRefHolder<CGroupObj> none = ReadIcPackage(empty.bytes.data(), empty.bytes.size(), "e");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->GetChildCount(), 0);
}

TEST(IcPackageFile, ShortOrMalformedBytesAreRefused)
{
    const std::vector<unsigned char> bytes = ThreeSections();
    // The sample is 485 bytes long, so the sizes 0 to 484 are tried, among them cuts exactly
    // between two records or sections. The full length is left out because it must succeed.
    for (size_t size = 0; size < bytes.size(); ++size)
    {
        SCOPED_TRACE(size);
        // The whole buffer stays behind the pointer and just the size is reduced. A reader that
        // went past the size would find valid bytes, return a group and fail the check.
        EXPECT_FALSE(ReadIcPackage(bytes.data(), size, "p"));
    }

    // 255 bytes is the longest name accepted. The pair of cases built from these two strings
    // differs in that one byte, so nothing else can cause the refusal.
    const std::string longest(255, 'n');
    const std::string tooLong(256, 'n');
    const struct
    {
        // In the last case a length of 200 is followed by twelve doubles, 96 bytes. That would be
        // enough for the values of a block, so the refusal must come from the name length. The
        // huge count is the largest positive 32-bit number and is followed by eight bytes.
        const char* title;
        CIcpWriter file;
        bool read;
    } cases[] = {
        {"255 bytes of name",
         CIcpWriter().Int(1).Record(longest, {0, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1}).Int(0).Int(0),
         true},
        {"256 bytes of name",
         CIcpWriter().Int(1).Record(tooLong, {0, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1}).Int(0).Int(0),
         false},
        {"a negative name length", CIcpWriter().Int(1).Int(-1), false},
        {"a count the bytes cannot hold", CIcpWriter().Int(0x7fffffff).Int(0).Int(0), false},
        {"a negative count", CIcpWriter().Int(-1).Int(0).Int(0), false},
        {"a name longer than the bytes left",
         CIcpWriter().Int(1).Int(200).Real(0).Real(0).Real(0).Real(0).Real(0).Real(0).Real(0).Real(
             0).Real(0).Real(0).Real(0).Real(0),
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        const ObjRefHolder<CGroupObj> group =
            ReadIcPackage(c.file.bytes.data(), c.file.bytes.size(), "p");
        EXPECT_EQ(static_cast<bool>(group), c.read);
        // A refused file gives a null reference, so the name can be looked at for an accepted one
        // alone. Its length shows that the longest name arrives uncut.
        if (group)
        {
            EXPECT_EQ(group->GetChild(0)->GetName().GetLength(), 255);
        }
    }
}

namespace
{
class IcPackageCommandTest : public CDocWithObjectsTestBase
{
protected:
    void SetUp() override { windows.Install(); }
    void TearDown() override { windows.Uninstall(); }

    std::string Write(const char* name, const std::vector<unsigned char>& bytes)
    {
        const std::string path = (folder.Path() / name).string();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the path is handed to the command.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    CHeadlessHost windows;
    TempFolder folder;
    CExchangeCommands exchangeCommands;
    CDocCommandSetScope exchangeScope{EDocFeature::exchange, exchangeCommands};
};
} // namespace

TEST_F(IcPackageCommandTest, ImportsAreUndoStepsWithUniqueNames)
{
    CContainerObj* objects = doc.GetComponentsRoot();
    const int before = objects->GetChildCount();
    const std::string path = Write("chip.icp", ThreeSections());
    // The group is named after the file without its extension, and a number is added while that
    // name is taken: the second import of the same file gives "chip-1", the third "chip-2".
    const char* const names[] = {"chip", "chip-1", "chip-2"};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const int records = doc.GetUndo().GetRecordCount();
        doc.SetModifiedFlag(FALSE);
        // The handler stands in for the user while the command runs below. It checks that the
        // command asks for an existing file to open, then supplies the path; returning true is the
        // OK button.
        windows.OnFileDialog(
            [&](CFileDialogRequest& request)
            {
                EXPECT_TRUE(request.open);
                EXPECT_TRUE(request.mustExist);
                request.paths = {CString(path.c_str())};
                return true;
            });
        ASSERT_TRUE(doc.OnCmdMsg(33080, CN_COMMAND, nullptr, nullptr));
        // Asserted because the next line takes the new last child by its index.
        ASSERT_EQ(objects->GetChildCount(), before + i + 1);
        const CNodeObj* group = objects->GetChild(before + i);
        EXPECT_EQ(group->GetName(), names[i]);
        EXPECT_EQ(group->AsGroupObj()->GetChildCount(), 5);
        EXPECT_EQ(doc.GetCurrentObject(), group);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    }
    EXPECT_TRUE(windows.GetMessageBoxes().empty());
    // Unlike the HVAC import, this command is counted by the host, once for every run of the loop.
    EXPECT_EQ(host.counts[33080], 3);
    doc.GetUndo().OnEditUndo();
    // The undo brings back the project objects as they were, under a root of their own.
    objects = doc.GetComponentsRoot();
    EXPECT_EQ(objects->GetChildCount(), before + 2);
    EXPECT_EQ(objects->GetChild(before + 1)->GetName(), "chip-1");

    // A file cut short, and one that is not there: the message and nothing inserted.
    std::vector<unsigned char> cut = ThreeSections();
    // The missing byte belongs to the last value of "Thick", a record that gives no object. The
    // file must be refused all the same.
    cut.resize(cut.size() - 1);
    // The second path is never written, so opening it fails. Both causes lead to the same message.
    for (const std::string& bad : {Write("cut.icp", cut), (folder.Path() / "none.icp").string()})
    {
        SCOPED_TRACE(bad);
        windows.ClearMessageBoxes();
        const int children = objects->GetChildCount();
        doc.SetModifiedFlag(FALSE);
        // Called directly with a path, so no file dialog takes part. The checks after it cover the
        // model, the modified flag and the single message.
        EXPECT_FALSE(CExchangeCommands::ImportIcPackageFile(doc, bad.c_str()));
        EXPECT_EQ(objects->GetChildCount(), children);
        EXPECT_FALSE(doc.IsModified());
        ASSERT_EQ(windows.GetMessageBoxes().size(), 1u);
        EXPECT_EQ(windows.GetMessageBoxes()[0].text, "Incorrect format of the file.");
    }
}
