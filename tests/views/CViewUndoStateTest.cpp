// The camera state record: its bytes against a hand-built record, the rotation of the oldest
// schema, and records that are cut or of a newer schema.
#include "views/CViewUndoState.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Builds a record byte by byte for comparison with what the archive writes. Each method returns
// the builder, so fields are chained in the order they are stored.
struct ByteBuilder
{
    Bytes bytes;
    // Appends the value's memory as it stands, so the number of bytes is the field's stored width:
    // 2 for a word, 4 for an int, 8 for a double.
    ByteBuilder& Raw(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
        return *this;
    }
    ByteBuilder& Word(std::uint16_t v) { return Raw(&v, 2); }
    ByteBuilder& Int(std::int32_t v) { return Raw(&v, 4); }
    ByteBuilder& Dbl(double v) { return Raw(&v, 8); }
    ByteBuilder& Dbls(std::initializer_list<double> values)
    {
        for (const double v : values)
            Dbl(v);
        return *this;
    }
    // Writes the header of a class met for the first time: the 0xFFFF tag, the schema, the name's
    // length and the name without a terminating zero. For "CViewUndoState" that is 6 + 14 = 20
    // bytes.
    ByteBuilder& NewClass(const char* name, std::uint16_t schema)
    {
        Word(0xFFFF).Word(schema).Word(static_cast<std::uint16_t>(std::strlen(name)));
        return Raw(name, std::strlen(name));
    }
    // Sixteen doubles with ones at 0, 5, 10 and 15, the diagonal of a 4 x 4 matrix.
    ByteBuilder& Identity()
    {
        for (int i = 0; i < 16; ++i)
            Dbl(i % 5 == 0 ? 1.0 : 0.0);
        return *this;
    }
};

/// The record of a state in which every field has its own value.
ByteBuilder Filled(std::uint16_t schema, bool angleAxis)
{
    ByteBuilder b;
    b.NewClass("CViewUndoState", schema).Int(3);
    // Values that count up let a test tell a shifted or swapped element from a right one: element
    // 15 must read 115.
    for (int i = 0; i < 16; ++i)
        b.Dbl(100.0 + i);
    b.Dbl(2.5);
    b.Dbls({-3.0, 3.0, -2.0, 2.0}); // full box: x0, x1, y0, y1
    b.Dbls({-1.5, 1.5, -0.5, 0.5});
    b.Int(1);
    // The two layouts differ here alone: an angle and an axis take 4 doubles, a full matrix 16.
    // The fields behind it therefore start 96 bytes earlier in the older record.
    if (angleAxis)
        b.Dbls({std::numbers::pi / 2, 0.0, 0.0, 2.0});
    else
        for (int i = 0; i < 16; ++i)
            b.Dbl(200.0 + i);
    // In order: two 3-D scroll values (4, 5), the look-at point (6 to 8), the model size (9), two
    // 2-D scroll values (10, 11), the 2-D zoom (12) and the 2-D pan (13, 14).
    b.Dbls({4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0, 13.0, 14.0});
    return b;
}

// Closes the archive before the file's length is read, because an archive may still hold bytes in
// its buffer until then.
Bytes Store(CViewUndoState& state)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&state);
        ar.Close();
    }
    Bytes bytes(static_cast<std::size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<unsigned int>(bytes.size()));
    return bytes;
}

// Reads one object back through the archive. The caller owns it; a refused record leaves as an
// exception and gives no object.
std::unique_ptr<CViewUndoState> Load(const Bytes& bytes)
{
    CMemFile file;
    file.Write(bytes.data(), static_cast<unsigned int>(bytes.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    return std::unique_ptr<CViewUndoState>(
        static_cast<CViewUndoState*>(ar.ReadObject(RUNTIME_CLASS(CViewUndoState))));
}

TEST(CViewUndoState, EmptyStateStoresItsInitialValues)
{
    CViewUndoState state;
    ByteBuilder expected;
    expected.NewClass("CViewUndoState", 1).Int(-1).Identity().Dbl(1.0);
    expected.Dbls({-1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0}).Int(0).Identity();
    // The initial values that are not zero are the model size, 2, in sixth place and the 2-D zoom,
    // 1, in ninth.
    expected.Dbls({0.0, 0.0, 0.0, 0.0, 0.0, 2.0, 0.0, 0.0, 1.0, 0.0, 0.0});
    EXPECT_EQ(Store(state), expected.bytes);
}

TEST(CViewUndoState, ReadsEveryFieldInItsPlace)
{
    const std::unique_ptr<CViewUndoState> state = Load(Filled(1, false).bytes);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->m_nViewKind, 3);
    EXPECT_EQ(state->m_zoomMatrix[15], 115.0);
    EXPECT_EQ(state->m_dZoomFactor, 2.5);
    // Boxes are stored x0, x1, y0, y1 and held x0, y0, x1, y1.
    EXPECT_EQ(state->m_fullBox[1], -2.0);
    EXPECT_EQ(state->m_fullBox[2], 3.0);
    EXPECT_EQ(state->m_zoomBox[3], 0.5);
    EXPECT_EQ(state->m_bZoomMatrix, 1);
    EXPECT_EQ(state->m_rotation[1], 201.0);
    EXPECT_EQ(state->m_scroll3D[1], 5.0);
    EXPECT_EQ(state->m_lookAt[2], 8.0);
    EXPECT_EQ(state->m_dModelSize, 9.0);
    EXPECT_EQ(state->m_scroll2D[0], 10.0);
    EXPECT_EQ(state->m_dZoom2D, 12.0);
    EXPECT_EQ(state->m_pan2D[1], 14.0);
    // Stored again, the same bytes.
    EXPECT_EQ(Store(*state), Filled(1, false).bytes);
}

TEST(CViewUndoState, OldestSchemaStoresTheRotationAsAngleAndAxis)
{
    // The record holds a quarter turn about (0, 0, 2). The axis is not of unit length, so the
    // expected matrix comes out only if the reader normalises it.
    const std::unique_ptr<CViewUndoState> state = Load(Filled(0, true).bytes);
    ASSERT_NE(state, nullptr);
    // A quarter turn about z: x goes to y, y to -x (column-major).
    const double expected[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(state->m_rotation[i], expected[i], 1e-15) << i;
    EXPECT_EQ(state->m_pan2D[1], 14.0);

    // No angle, or no axis: no turn.
    for (const auto& [angle, z] : {std::pair{0.0, 5.0}, std::pair{1.0, 0.0}})
    {
        Bytes bytes = Filled(0, true).bytes;
        // Offset of the angle: header 6, name 14, view kind 4, zoom matrix 128, zoom factor 8, two
        // boxes 64 and the flag 4, together 228. The axis follows the angle, so its z lies 24
        // bytes further on.
        const std::size_t at = 6 + 14 + 4 + 16 * 8 + 8 + 8 * 8 + 4;
        std::memcpy(bytes.data() + at, &angle, 8);
        std::memcpy(bytes.data() + at + 24, &z, 8);
        const std::unique_ptr<CViewUndoState> still = Load(bytes);
        // Compared exactly: an axis of zero length must give the identity, not the NaNs of a
        // division by zero.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(still->m_rotation[i], i % 5 == 0 ? 1.0 : 0.0);
    }
}

TEST(CViewUndoState, NewerSchemaAndCutRecordsAreRefused)
{
    EXPECT_THROW(Load(Filled(2, false).bytes), CArchiveException);
    const Bytes whole = Filled(1, false).bytes;
    // The cuts fall at 30 bytes, inside the first matrix element (24 to 31), at 222 of the 444
    // bytes, inside the last box value, and one byte before the end.
    for (const std::size_t length : {std::size_t{30}, whole.size() / 2, whole.size() - 1})
    {
        SCOPED_TRACE(length);
        EXPECT_THROW(Load(Bytes(whole.begin(), whole.begin() + length)), CArchiveException);
    }
}
} // namespace
