// Project files of the oldest generation, built by hand from their record layout: the version
// texts, the record sizes of each version, the conversion of settings, sides and objects, and
// damaged copies (cut short, counts larger than the file, names without terminator) that are
// refused with the generic archive error and leave nothing loaded.
#include "document/OldProjectFile.h"

#include "document/CGlobalSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"

#include "model/props/CModelProps.h"
#include "model/props/CProps_EOP.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TPoint3D.h"

#include "platform/Version.h"

#include "tests/document/DocCommandTestSupport.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Numbers of the quantities in the document's unit table. The expected values below are converted
// with them through `Si`, because the old files hold numbers in display units and the document
// holds SI values.
constexpr int kQTemperature = 19;
constexpr int kQLength = 9;
constexpr int kQDensity = 4;
constexpr int kQConductivity = 20;
constexpr int kQPower = 14;
constexpr int kQPressure = 15;

/// One vocabulary for the old records: little-endian values at fixed offsets.
struct Record
{
    // The bytes start as zeros, so whatever a test does not set reads as 0 and a text shorter than
    // its field is terminated.
    Bytes bytes;
    explicit Record(std::size_t size) : bytes(size, 0) {}
    // Like the other setters this does not check the offset: `at` plus the length of the value
    // must stay within the size given to the constructor. The copy is bytewise, so offsets need no
    // alignment.
    Record& F(std::size_t at, float value)
    {
        std::memcpy(bytes.data() + at, &value, 4);
        return *this;
    }
    Record& I(std::size_t at, std::int32_t value)
    {
        std::memcpy(bytes.data() + at, &value, 4);
        return *this;
    }
    Record& C(std::size_t at, char value)
    {
        bytes[at] = static_cast<unsigned char>(value);
        return *this;
    }
    // Copies the characters without a terminator. A text that fills its field therefore runs
    // straight into the next one, which the test of the longest names uses on purpose.
    Record& Text(std::size_t at, const std::string& text)
    {
        std::memcpy(bytes.data() + at, text.data(), text.size());
        return *this;
    }
};

void Append(Bytes& out, const Bytes& part)
{
    out.insert(out.end(), part.begin(), part.end());
}
void AppendInt(Bytes& out, std::int32_t value)
{
    Append(out, Record(4).I(0, value).bytes);
}

/// A property record: the 200-byte head and its payload as the version stores it.
Bytes PropsRecord(std::int32_t type, const std::string& name, TPoint3D origin, TPoint3D size,
                  const Bytes& payload, std::int32_t variant = 0,
                  std::array<float, 3> orientation = {1, 2, 3})
{
    // The type is at 0, the name in bytes 4 to 103, the origin from 104 and the size from 128. The
    // payload follows the 200 bytes directly, and its length depends on the type and the version.
    Record head(200);
    head.I(0, type).Text(4, name);
    head.F(104, static_cast<float>(origin.x))
        .F(108, static_cast<float>(origin.y))
        .F(112, static_cast<float>(origin.z));
    head.F(128, static_cast<float>(size.x))
        .F(132, static_cast<float>(size.y))
        .F(136, static_cast<float>(size.z));
    head.F(140, 0.002f);
    // Entry i names, counted from 1 and with a sign, the local axis that lies along parent axis i.
    // {1, 2, 3} is not turned; in {2, -1, 3} the second entry puts the local x axis along the
    // parent's -y.
    for (int i = 0; i < 3; ++i)
    {
        head.F(144 + 4 * i, orientation[i]);
        head.F(156 + 4 * i, static_cast<float>(i + 1));
    }
    head.I(192, variant);
    Bytes out = head.bytes;
    Append(out, payload);
    return out;
}

// With one property record the object becomes a single component that takes its name from that
// record. With two it becomes a group with this name and origin. The flags choose where it goes:
// by default into the interior, with `inEnclosure` 0 among the loose components.
struct OldObject
{
    std::string name;
    TPoint3D origin;
    std::vector<Bytes> props;
    std::int32_t inEnclosure = 1;
    std::int32_t onSide = 0;
};

Bytes ObjectRecord(const OldObject& object)
{
    // The name has 64 bytes, the origin 12, and 12 more stay zero, so the property count appended
    // next is at offset 88 of the object.
    Record head(64 + 12 + 12);
    head.Text(0, object.name);
    head.F(64, static_cast<float>(object.origin.x))
        .F(68, static_cast<float>(object.origin.y))
        .F(72, static_cast<float>(object.origin.z));
    Bytes out = head.bytes;
    AppendInt(out, static_cast<std::int32_t>(object.props.size()));
    for (const Bytes& props : object.props)
        Append(out, props);
    // These three integers come after the property records, so their position depends on the
    // number and size of those. A reader that gets one payload size wrong reads the flags from the
    // wrong place.
    AppendInt(out, 0);
    AppendInt(out, object.inEnclosure);
    AppendInt(out, object.onSide);
    return out;
}

// Indexed by version, as is the table below. Both have eight entries, so a further version needs
// one in each before the loops up to `kOldVersionCount` may reach it.
constexpr std::size_t kGlobalSizes[8] = {332, 348, 348, 352, 352, 352, 356, 360};
// From index 4 on a solid has 12 bytes more, the three separate conductivities at 36, 40 and 44.
constexpr std::size_t kSolidPayload[8] = {36, 36, 36, 36, 48, 48, 48, 48};

/// A whole file of version index `index` with the given objects.
Bytes OldFile(int index, const std::vector<OldObject>& objects, float timeStep = 0.0f)
{
    // Index 0 gives "0.878" and index 4 "1.004". The whole text is 17 characters long, and the
    // zero filling of the header supplies the terminator in byte 17.
    Record header(80);
    const std::string text =
        std::string("ZUZ Version ") + (index == 0 ? "0.878" : "1.00" + std::to_string(index));
    header.Text(0, text);
    Bytes out = header.bytes;
    // The enclosure: 2 x 1 x 0.5.
    Append(out, PropsRecord(0, "Enclosure", {0, 0, 0}, {2, 1, 0.5}, {}));
    // Six records of 52 bytes in the file's own order, which is not that of the enclosure: record
    // 4 is read back below as side 3.
    for (int s = 0; s < 6; ++s)
    {
        Record side(52);
        // Side 1 of y (record 4) is an opening at 100 Pa above the reference pressure.
        side.I(12, s == 4 ? 1 : 0).F(4, 300.0f).F(28, 101425.0f).F(0, 5.0f).I(8, 2);
        Append(out, side.bytes);
    }
    Append(out, Bytes(28, 0));
    Record global(kGlobalSizes[index]);
    // The iteration count is at 8, the time step at 40, the reference pressure at 104 and the flow
    // code at 124. The loading test looks for these values again. A time step of 0 is passed by
    // default to exercise the replacement value.
    global.C(33, 'F').I(8, 321).F(24, 0.001f).F(40, timeStep).F(104, 101325.0f);
    global.F(108, 300.0f).I(124, 3).F(112, 0.0f).F(116, -9.81f);
    // The record of version 0 ends at 332 bytes, so a write at 340 would run past its buffer. This
    // is also why that version has no density to load.
    if (global.bytes.size() >= 348)
        global.F(340, 1.25f);
    Append(out, global.bytes);
    // Count first, then the objects one after another without padding. For index 4 this count is
    // at offset 972, which the test of damaged counts works out again.
    AppendInt(out, static_cast<std::int32_t>(objects.size()));
    for (const OldObject& object : objects)
        Append(out, ObjectRecord(object));
    // List planes: one plane on x and two on z; two skipped ints on y.
    for (const std::int32_t n : {1, 0, 2, 0, 2, 0})
        AppendInt(out, n);
    // The first three counts are 1, 0 and 2, so plane 4 belongs to x and planes 7 and 9 to z. The
    // other three counts are 0, 2 and 0, and the eight zero bytes appended next are the two
    // integers they announce.
    for (const std::int32_t plane : {4, 7, 9})
        AppendInt(out, plane);
    Append(out, Bytes(8, 0));
    // For each axis a count of 2, held in the first two of four bytes, and then two grid lines of
    // 12 bytes, 28 bytes in all.
    for (int k = 0; k < 3; ++k)
    {
        Append(out, Bytes{2, 0, 0, 0});
        Append(out, Record(12).F(0, 0.1f).I(8, 0).bytes);
        Append(out, Record(12).F(0, 0.2f).I(8, 1).bytes);
    }
    Append(out, Bytes(44, 0));
    return out;
}

Bytes SolidPayload(int index)
{
    // Built at the longest size and cut to that of the version. At 36 bytes the last three
    // conductivities fall away and the 10 at offset 0 is left; the longer versions are expected to
    // give 11, 12 and 13 instead.
    Record payload(48);
    payload.F(0, 10.0f).F(4, 7800.0f).F(8, 460.0f).F(12, 310.0f).F(20, 2.5f);
    payload.F(36, 11.0f).F(40, 12.0f).F(44, 13.0f);
    payload.bytes.resize(kSolidPayload[index]);
    return payload.bytes;
}

/// The standard objects: a solid block alone, a group of two, a loose component outside the
/// enclosure, a heat source on the bottom side and one flagged as on a side but lying on none.
std::vector<OldObject> StandardObjects(int index)
{
    const Bytes solid = SolidPayload(index);
    // The payload of the heat source has 48 bytes for every index, unlike that of the solid.
    const Bytes source = Record(48).F(0, 4.0f).bytes;
    return {
        {"Block", {}, {PropsRecord(1, "Block", {0.1, 0.2, 0.1}, {0.3, 0.2, 0.1}, solid)}},
        {"Pair",
         {0.5, 0.5, 0.1},
         {PropsRecord(1, "First", {0, 0, 0}, {0.1, 0.1, 0.1}, solid),
          PropsRecord(1, "Second", {0.1, 0, 0}, {0.1, 0.1, 0.1}, solid)}},
        {"Loose", {}, {PropsRecord(1, "Loose", {0, 0, 0}, {0.1, 0.1, 0.1}, solid)}, 0, 0},
        {"Floor", {}, {PropsRecord(8, "Floor", {0.5, 0.5, 0}, {0.2, 0.2, 0}, source)}, 1, 1},
        {"Astray", {}, {PropsRecord(8, "Astray", {0.5, 0.5, 0.2}, {0.2, 0.2, 0.1}, source)}, 1, 1},
    };
}

class OldProjectFileTest : public ::testing::Test
{
protected:
    void SetUp() override { m_folder = m_testFolder.Path(); }

    std::string Write(const Bytes& bytes, const char* name = "old.zuz") const
    {
        const std::string path = (m_folder / name).string();
        // An existing file is emptied first. The loops write different lengths under the same
        // name, and the tail of a longer predecessor must not remain. The stream closes on return,
        // before the caller opens the path.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static double Si(const CSorvikDoc& doc, int quantity, double value)
    {
        // The file holds floats, and 0.3 read from a float is about 0.300000012. Rounding to seven
        // digits makes it 0.3 again, so the tests can ask for equality or for 1e-12, far less than
        // the error of a float.
        return RoundToSignificant(doc.GetUnitsTable().FromDisplay(quantity, value, false), 7);
    }

    /// Loading fails with nothing of the file in the document.
    void ExpectRefused(const Bytes& bytes)
    {
        const std::string path = Write(bytes, "bad.zuz");
        // The low-level read and the opening of a document are tried on separate documents, so the
        // second result cannot depend on what the first attempt left behind.
        CQuietDoc doc;
        EXPECT_EQ(doc.ReadFromFile(path.c_str()), 0);
        EXPECT_EQ(doc.GetPackageRoot(), nullptr);
        EXPECT_EQ(doc.GetGlobalSettingsObject(), nullptr);
        CQuietDoc opened;
        EXPECT_FALSE(opened.OpenDocumentFile(path.c_str()));
        EXPECT_EQ(opened.GetPackageRoot(), nullptr);
    }

    TempFolder m_testFolder{"sorvik-oldfile"};
    fs::path m_folder;
};

const CNodeObj* ChildNamed(const CGroupObj* group, const char* name)
{
    // A null group gives a null result, so the outcome of a failed cast may be passed in. Children
    // of children are not searched, and the first of several equal names is returned.
    for (int i = 0; group && i < group->GetChildCount(); ++i)
        if (group->GetChild(i)->GetName() == name)
            return group->GetChild(i);
    return nullptr;
}

TEST_F(OldProjectFileTest, EveryVersionLoadsWithItsRecordSizes)
{
    for (int index = 0; index < kOldVersionCount; ++index)
    {
        SCOPED_TRACE(index);
        const std::string path = Write(OldFile(index, StandardObjects(index)));
        CQuietDoc doc;
        ASSERT_TRUE(doc.OpenDocumentFile(path.c_str()));
        // The old version texts are mapped to 2.0 with the index as the last part, so index 7
        // becomes 2.0.7 and ranks before the program's present version.
        EXPECT_EQ(doc.GetFileVersion(), MakePackedVersion(2, 0, index));
        EXPECT_EQ(doc.GetDocVersion(), MakePackedVersion(2, 0, index));

        const CSolverSettings& solver = *doc.GetSolverSettings();
        EXPECT_EQ(solver.nMaxIterations, 321);
        EXPECT_EQ(solver.nTemporalMode, 1);
        // A time step of 0 stands for 0.01 s.
        EXPECT_DOUBLE_EQ(solver.depTimeStep.GetIndependentValue(), 0.01);
        // The interval is a hundred time steps: 1 s for the step of 0.01 s here, 50 s for the step
        // of 0.5 s in a later test.
        EXPECT_DOUBLE_EQ(solver.fTimeInterval, 1.0);
        EXPECT_EQ(solver.bSaveRestart, 1);
        ASSERT_EQ(solver.ListPlanesX.GetSize(), 1);
        EXPECT_EQ(solver.ListPlanesX[0], 4);
        EXPECT_EQ(solver.ListPlanesY.GetSize(), 0);
        ASSERT_EQ(solver.ListPlanesZ.GetSize(), 2);
        EXPECT_EQ(solver.ListPlanesZ[1], 9);
        // The values no longer set by the user get theirs, as in every project loaded.
        EXPECT_DOUBLE_EQ(solver.fHeatPrec, solver.fConvergPrec);
        EXPECT_DOUBLE_EQ(solver.fIntIterPrec, 0.1 * solver.fConvergPrec);
        EXPECT_EQ(solver.nCheckMethod, 0);

        const CGlobalSettings& global = *doc.GetGlobalSettingsObject();
        EXPECT_DOUBLE_EQ(global.fTemperature, Si(doc, kQTemperature, 300.0));
        EXPECT_EQ(global.nFlowMode, 1);
        // Flow code 3 is the model without wall functions, which projects no longer get.
        EXPECT_EQ(global.nTurbModel, 3);
        // Version 0 stored no density: 1000 in the user's unit.
        EXPECT_DOUBLE_EQ(global.Liq_fDensity, Si(doc, kQDensity, index == 0 ? 1000.0 : 1.25));
        EXPECT_FALSE(global.depLiq_fDensity.IsDependent());

        const CPackageObj* package = doc.GetPackageRoot();
        EXPECT_NEAR(package->GetSize().x, Si(doc, kQLength, 2.0), 1e-12);
        EXPECT_NEAR(package->GetSize().z, Si(doc, kQLength, 0.5), 1e-12);

        const CInteriorObj* interior = package->GetInterior();
        const auto* block = dynamic_cast<const CCompObj*>(ChildNamed(interior, "Block"));
        ASSERT_NE(block, nullptr);
        const auto* solid = dynamic_cast<const CProps_SBL*>(block->GetProps());
        // The index marks the same border as the payload table: up to 3 the record has 36 bytes
        // and the value 10 must appear on every axis.
        ASSERT_NE(solid, nullptr);
        // Versions before 1.004 stored one conductivity for all three axes.
        const bool oneConductivity = index <= 3;
        EXPECT_DOUBLE_EQ(solid->GetConductivity(0),
                         Si(doc, kQConductivity, oneConductivity ? 10.0 : 11.0));
        EXPECT_DOUBLE_EQ(solid->GetConductivity(2),
                         Si(doc, kQConductivity, oneConductivity ? 10.0 : 13.0));
        EXPECT_DOUBLE_EQ(solid->GetDensity().GetIndependentValue(), Si(doc, kQDensity, 7800.0));
        EXPECT_DOUBLE_EQ(solid->GetInitialTemperature(), Si(doc, kQTemperature, 310.0));
        EXPECT_NEAR(block->GetTransform().GetTranslation().y, Si(doc, kQLength, 0.2), 1e-12);
        EXPECT_NEAR(block->GetSize().x, Si(doc, kQLength, 0.3), 1e-12);

        const auto* pair = dynamic_cast<const CGroupObj*>(ChildNamed(interior, "Pair"));
        ASSERT_NE(pair, nullptr);
        EXPECT_EQ(pair->GetChildCount(), 2);
        // This object has `inEnclosure` 0 and must land among the project's components, not in the
        // package.
        EXPECT_NE(ChildNamed(doc.GetComponentsRoot(), "Loose"), nullptr);
        // The box of "Astray" lies inside the enclosure, yet its flag says it is on a side and no
        // side's plane holds it. It is not put into the interior instead. "Floor" is missing there
        // for another reason: it is mounted on the side checked next.
        EXPECT_EQ(ChildNamed(interior, "Astray"), nullptr);
        EXPECT_EQ(ChildNamed(interior, "Floor"), nullptr);

        // The flat heat source lies in the bottom side's plane: it is mounted there, planar.
        const CESideObj* bottom = package->GetEnclosure()->GetSide(4);
        const auto* floor = dynamic_cast<const CCompObj*>(ChildNamed(bottom, "Floor"));
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(floor->GetProps()->GetTypeCode(), PROPS_HS2);
        TObjRef<IDependentPropConst> power;
        ASSERT_TRUE(floor->GetProps()->GetHeatPowerProp(power));
        EXPECT_DOUBLE_EQ(power->GetIndependentValue(), Si(doc, kQPower, 4.0));

        // Side record 4 is side 1 of y: enclosure side 3, an opening.
        const CESideObj* top = package->GetEnclosure()->GetSide(3);
        EXPECT_EQ(top->GetSideKind(), PROPS_EOP);
        const auto* opening = dynamic_cast<const CProps_EOP*>(top->FindSideProps(PROPS_EOP));
        EXPECT_NEAR(opening->Values().m_gaugePressure.GetIndependentValue(),
                    Si(doc, kQPressure, 101425.0) - Si(doc, kQPressure, 101325.0), 1e-6);
        // Marked, so that no later update makes it relative a second time.
        EXPECT_NE(opening->GetPropsFlags() & CModelProps::kGaugePressureRelative, 0);
        // The other side records have type 0, which stands for a wall.
        EXPECT_EQ(package->GetEnclosure()->GetSide(0)->GetSideKind(), PROPS_EWP);
    }
}

TEST_F(OldProjectFileTest, HeaderTextsMustMatchWithTheirTerminator)
{
    // The refused texts differ from a valid one by an extra digit, an unknown number or the letter
    // case. The records behind the header are valid, so the text alone decides.
    struct Case
    {
        const char* text;
        /// The version whose record sizes the file has.
        int index;
        bool accepted;
    };
    const Case cases[] = {
        {"ZUZ Version 1.007", 7, true},   {"ZUZ Version 0.878", 0, true},
        {"ZUZ Version 1.0071", 7, false}, {"ZUZ Version 1.008", 7, false},
        {"ZUZ Version 1.000", 1, false},  {"zuz Version 1.001", 1, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.text);
        Bytes bytes = OldFile(test.index, StandardObjects(test.index));
        // Clears the 17 characters and the terminator of the text that `OldFile` wrote. The
        // six-character number needs 18 bytes and so puts a digit where the terminator is
        // expected.
        std::memset(bytes.data(), 0, 18);
        std::memcpy(bytes.data(), test.text, std::strlen(test.text));
        const std::string path = Write(bytes);
        CQuietDoc doc;
        EXPECT_EQ(doc.ReadFromFile(path.c_str()), test.accepted ? 1 : 0);
        EXPECT_EQ(doc.GetPackageRoot() != nullptr, test.accepted);
    }
}

TEST_F(OldProjectFileTest, EveryShortCopyIsRefusedWithNothingLoaded)
{
    // Index 4 is the first version with the long solid payload, so cuts inside the three added
    // conductivities are covered as well.
    const Bytes whole = OldFile(4, StandardObjects(4));
    // Every cut in the header and in the closing records, and a cut in every 7 bytes between
    // (so that every field longer than that is cut somewhere).
    std::vector<std::size_t> lengths;
    // Takes the lengths 0 to 100, the last 100 before the full size and the multiples of 7 between
    // them. The full size itself is excluded, as that file is valid.
    for (std::size_t length = 0; length < whole.size(); ++length)
        if (length <= 100 || length + 100 >= whole.size() || length % 7 == 0)
            lengths.push_back(length);
    for (const std::size_t length : lengths)
    {
        SCOPED_TRACE(length);
        const std::string path = Write(Bytes(whole.begin(), whole.begin() + length), "cut.zuz");
        CQuietDoc doc;
        // An empty file is the exception: reading it reports success, though it loads no package
        // either. Every other length must report failure.
        ASSERT_EQ(doc.ReadFromFile(path.c_str()), length == 0 ? 1 : 0);
        EXPECT_EQ(doc.GetPackageRoot(), nullptr);
    }
}

TEST_F(OldProjectFileTest, CountsBeyondTheBytesLeftAreRefused)
{
    const Bytes whole = OldFile(4, {});
    // Offsets of the counts in a file without objects.
    const std::size_t objects = 80 + 200 + 6 * 52 + 28 + 352;
    const std::size_t planes = objects + 4;
    const std::size_t gridX = planes + 24 + 3 * 4 + 8;
    struct Case
    {
        const char* what;
        std::size_t at;
        std::int32_t value;
        int bytes;
    };
    const Case cases[] = {
        {"objects", objects, 0x7FFFFFFF, 4},
        {"negative objects", objects, -1, 4},
        {"list planes", planes, 0x40000000, 4},
        {"negative list planes", planes + 4, -2, 4},
        {"skipped planes", planes + 12, 0x7FFFFFFF, 4},
        {"grid lines", gridX, 0x7FFF, 2},
        {"negative grid lines", gridX, -1, 2},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        Bytes bytes = whole;
        // Overwrites the count alone and leaves the file at its length. For the grid lines two
        // bytes are copied, the low half of the value, so 0x7FFF is stored as FF 7F.
        std::memcpy(bytes.data() + test.at, &test.value, test.bytes);
        ExpectRefused(bytes);
    }
    // A property count the object's bytes cannot hold.
    OldObject object{"Huge", {}, {}};
    Bytes bytes = OldFile(4, {object});
    const std::int32_t huge = 0x01000000;
    // Passes over the object count and the 88 bytes of name, origin and zeros to reach the
    // property count. At 200 bytes a head, 0x01000000 properties would take 3,355,443,200 bytes,
    // which is also more than a signed 32-bit number can hold.
    std::memcpy(bytes.data() + objects + 4 + 64 + 24, &huge, 4);
    ExpectRefused(bytes);
}

TEST_F(OldProjectFileTest, NamesFillingTheirFieldAreReadWithinIt)
{
    // A name of 100 characters fills bytes 4 to 103 of the property record, and one of 64 fills
    // the object's name field. No terminator fits, and the origin behind each is not zero, so a
    // reader looking for a terminator would pick up stray characters.
    const std::string longName(100, 'n');
    const std::string longGroup(64, 'g');
    const Bytes solid = SolidPayload(7);
    const std::vector<OldObject> objects = {
        // The fields are followed by non-zero origins.
        {"Single", {}, {PropsRecord(1, longName, {0.1, 0.1, 0.1}, {0.1, 0.1, 0.1}, solid)}},
        {longGroup,
         {0.5, 0.5, 0.5},
         {PropsRecord(1, "a", {0, 0, 0}, {0.1, 0.1, 0.1}, solid),
          PropsRecord(1, "b", {0, 0, 0}, {0.1, 0.1, 0.1}, solid)}},
    };
    const std::string path = Write(OldFile(7, objects));
    CQuietDoc doc;
    ASSERT_EQ(doc.ReadFromFile(path.c_str()), 1);
    const CInteriorObj* interior = doc.GetPackageRoot()->GetInterior();
    ASSERT_EQ(interior->GetChildCount(), 2);
    // Equality with the whole string shows two things: no character was lost at the end of the
    // field, and none was taken from the origin.
    EXPECT_EQ(interior->GetChild(0)->GetName().str(), longName);
    EXPECT_EQ(interior->GetChild(1)->GetName().str(), longGroup);
}

TEST_F(OldProjectFileTest, TimeStepAndGroupPlacementAreTaken)
{
    const Bytes solid = SolidPayload(7);
    // The origins of the members are relative to the group, whose own origin must end up in the
    // group's transform. The second member also carries a turned orientation, to be checked
    // through its transform.
    OldObject pair{"Pair",
                   {0.5, 0.25, 0.1},
                   {PropsRecord(1, "a", {0, 0, 0}, {0.1, 0.1, 0.1}, solid),
                    PropsRecord(1, "b", {0.2, 0, 0}, {0.1, 0.1, 0.1}, solid, 0, {2, -1, 3})}};
    const std::string path = Write(OldFile(7, {pair}, 0.5f));
    CQuietDoc doc;
    ASSERT_EQ(doc.ReadFromFile(path.c_str()), 1);
    EXPECT_DOUBLE_EQ(doc.GetSolverSettings()->depTimeStep.GetIndependentValue(), 0.5);
    EXPECT_DOUBLE_EQ(doc.GetSolverSettings()->fTimeInterval, 50.0);
    const auto* group =
        dynamic_cast<const CGroupObj*>(doc.GetPackageRoot()->GetInterior()->GetChild(0));
    ASSERT_NE(group, nullptr);
    EXPECT_NEAR(group->GetTransform().GetTranslation().y, Si(doc, kQLength, 0.25), 1e-12);
    // The second member is turned: its local x lies along the parent's -y.
    const CNodeObj* turned = group->GetChild(1);
    // Subtracting the transformed origin removes the translation and leaves the direction of the
    // local x axis. Its y part must be -1.
    TPoint3D axis = turned->GetTransform().TransformPoint({1, 0, 0});
    const TPoint3D origin = turned->GetTransform().TransformPoint({0, 0, 0});
    EXPECT_NEAR(axis.y - origin.y, -1.0, 1e-12);
}

TEST_F(OldProjectFileTest, ConvertedProjectSavesAndOpensAsACurrentFile)
{
    const std::string path = Write(OldFile(7, StandardObjects(7)));
    CQuietDoc doc;
    ASSERT_TRUE(doc.OpenDocumentFile(path.c_str()));
    const std::string saved = (m_folder / "converted.hcc").string();
    ASSERT_TRUE(doc.DoSave(saved.c_str()));
    CQuietDoc again;
    ASSERT_TRUE(again.OpenDocumentFile(saved.c_str()));
    // The saved copy bears the program's version and no longer the 2.0 number of the converted
    // file, so opening it again takes the path of current files.
    EXPECT_EQ(again.GetFileVersion(), kProgramVersion);
    EXPECT_EQ(again.GetPackageRoot()->GetInterior()->GetChildCount(),
              doc.GetPackageRoot()->GetInterior()->GetChildCount());
    // "Loose" is the one object outside the enclosure, so a second component here would mean that
    // saving had moved or doubled something.
    EXPECT_EQ(again.GetComponentsRoot()->GetChildCount(), 1);
    EXPECT_EQ(again.GetSolverSettings()->nMaxIterations, 321);
}

TEST_F(OldProjectFileTest, SettingsStayAsTheyAreThroughSaveAndReopen)
{
    // Runs through all versions because their settings differ in size and content; version 0, for
    // instance, gets a substituted density. What the conversion filled in must be final, so that
    // opening the saved file does not adjust it again.
    for (int index = 0; index < kOldVersionCount; ++index)
    {
        SCOPED_TRACE(index);
        const std::string path = Write(OldFile(index, StandardObjects(index)));
        CQuietDoc doc;
        ASSERT_TRUE(doc.OpenDocumentFile(path.c_str()));
        const std::string saved = (m_folder / "converted.hcc").string();
        ASSERT_TRUE(doc.DoSave(saved.c_str()));
        CQuietDoc again;
        ASSERT_TRUE(again.OpenDocumentFile(saved.c_str()));
        // Compared with the converted document and not with fixed numbers, so a setting the other
        // tests do not mention is covered too, as far as `IsEqual` looks at it.
        EXPECT_TRUE(again.GetGlobalSettingsObject()->IsEqual(*doc.GetGlobalSettingsObject()));
        EXPECT_TRUE(again.GetSolverSettings()->IsEqual(*doc.GetSolverSettings()));
    }
}
} // namespace
