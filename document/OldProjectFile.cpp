// Reading and converting the old project files: the records are read as stored into a
// temporary model (each record filled up to the size of the newest version that wrote it), and
// the model is converted only once the whole file has been read.
#include "document/OldProjectFile.h"

#include "document/CGlobalSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"

#include "model/props/CModelProps.h"
#include "model/props/CProps_EFN.h"
#include "model/props/CProps_EOP.h"
#include "model/props/CProps_EVT.h"
#include "model/props/CProps_EWP.h"
#include "model/props/CProps_FAN.h"
#include "model/props/CProps_HSx.h"
#include "model/props/CProps_PLT.h"
#include "model/props/CProps_PPR.h"
#include "model/props/CProps_PVR.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PorousLossCoefficients.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CTransform.h"
#include "foundation/CUnitsTable.h"
#include "foundation/ObjRefHolder.h"
#include "foundation/TBox3D.h"
#include "foundation/TPoint3D.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/Cp1252.h"
#include "platform/Version.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace
{
// The position in this table is the version index that the reader's size tables and comparisons
// use, so the order is fixed: index 0 is 0.878 and index 7 is 1.007.
constexpr const char* kOldVersionTexts[kOldVersionCount] = {
    "ZUZ Version 0.878", "ZUZ Version 1.001", "ZUZ Version 1.002", "ZUZ Version 1.003",
    "ZUZ Version 1.004", "ZUZ Version 1.005", "ZUZ Version 1.006", "ZUZ Version 1.007"};
/// The version text and its terminating zero byte.
constexpr std::size_t kVersionTextBytes = 18;

// Every property record starts with this many bytes, laid out alike for all types: the type at 0,
// the name at 4, two origins at 104 and 116, the size at 128. The payload that follows depends on
// the type.
constexpr std::size_t kPropsHeadSize = 200;
constexpr std::size_t kPropsNameSize = 100;
constexpr std::size_t kSideRecordSize = 52;
constexpr std::size_t kGlobalRecordSize = 360;
constexpr std::size_t kObjectNameSize = 64;
/// An object record without property records: name, origin, 12 bytes, count, three ints.
constexpr std::uint64_t kMinObjectRecord = kObjectNameSize + 12 + 12 + 4 + 12;
/// What follows the object records at the least: six counts, three grid-line headers and the
/// closing 44 bytes.
constexpr std::uint64_t kMinTail = 24 + 3 * 4 + 44;
// A line has its position as a float at 0 and its flags at 8.
constexpr std::size_t kGridLineRecord = 12;
constexpr int kSideCount = 6;

// Indices of the quantities in the units table.
constexpr int kAcceleration = 0;
constexpr int kDensity = 4;
constexpr int kHeatCapacity = 5;
constexpr int kHeatFlux = 6;
constexpr int kHeatTransferCoefficient = 7;
constexpr int kInertialResistance = 8;
constexpr int kLength = 9;
constexpr int kMolecularMass = 12;
constexpr int kPermeability = 13;
constexpr int kPower = 14;
constexpr int kPressure = 15;
constexpr int kSurfaceRoughness = 18;
constexpr int kTemperature = 19;
constexpr int kConductivity = 20;
constexpr int kViscosityDynamic = 26;
constexpr int kViscosityKinematic = 27;

using Bytes = std::vector<unsigned char>;

// One property record as raw bytes, still in the file's byte order and the user's display units.
struct TOldProps
{
    std::array<unsigned char, kPropsHeadSize> head{};
    /// Filled up to the newest version's size of its type.
    Bytes payload;
};

struct TOldObject
{
    std::string name;
    float origin[3] = {};
    std::vector<TOldProps> props;
    // Non-zero puts the object inside the enclosure or on one of its sides; zero puts it under the
    // components root.
    std::int32_t inEnclosure = 0;
    // Looked at only when inEnclosure is non-zero.
    std::int32_t onSide = 0;
};

// The file's contents before any conversion. The reader fills it completely and the converter then
// works from it through a const reference, so nothing here may depend on the document.
struct TOldModel
{
    TOldProps enclosure;
    // Three records for the first side of each axis, then three for the second side;
    // ConvertEnclosure maps them to the side numbers of the enclosure.
    std::array<std::array<unsigned char, kSideRecordSize>, kSideCount> sides{};
    std::array<unsigned char, kGlobalRecordSize> global{};
    std::vector<TOldObject> objects;
    std::array<std::vector<std::int32_t>, 3> listPlanes;
    std::array<std::vector<float>, 3> gridLines;
};

// There is no bounds check here or in the three helpers below: the caller must keep offset + 4
// within the record.
float FloatAt(const unsigned char* bytes, std::size_t offset)
{
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | bytes[offset + i];
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::int32_t IntAt(const unsigned char* bytes, std::size_t offset)
{
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | bytes[offset + i];
    return static_cast<std::int32_t>(bits);
}

// Writes in the file's byte order, so that FloatAt reads a filled-in field just like a stored one.
void PutFloat(unsigned char* bytes, std::size_t offset, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<unsigned char>(bits >> (8 * i));
}

void PutInt(unsigned char* bytes, std::size_t offset, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<unsigned char>(bits >> (8 * i));
}

/// A name field: the bytes up to the first zero byte, or the whole field when it has none.
std::string NameOf(const unsigned char* field, std::size_t size)
{
    // The search is bounded by the field size, because a name that fills its field has no
    // terminating zero.
    const auto* text = reinterpret_cast<const char*>(field);
    const auto* end = static_cast<const char*>(std::memchr(text, 0, size));
    return Cp1252ToUtf8(std::string_view(text, end ? static_cast<std::size_t>(end - text) : size));
}

/// Reads the old layout. Every failure is the generic archive error, as the file is not one
/// of ours in any useful sense once a record is cut.
class COldReader
{
public:
    // `index` must be a valid position in kOldVersionTexts, as it is used unchecked to look up the
    // size of the global record. The archive must stand just behind the version header.
    COldReader(CArchive& ar, int index) : m_ar(ar), m_index(index) {}

    void ReadExact(void* buffer, std::size_t size)
    {
        // A record of unknown type has an empty payload, whose data pointer may be null.
        if (size == 0)
            return;
        if (m_ar.Read(buffer, static_cast<unsigned int>(size)) != size)
            Fail();
    }
    std::int32_t ReadInt()
    {
        unsigned char bytes[4];
        ReadExact(bytes, 4);
        return IntAt(bytes, 0);
    }
    float ReadFloat()
    {
        unsigned char bytes[4];
        ReadExact(bytes, 4);
        return FloatAt(bytes, 0);
    }
    // Reads the bytes instead of seeking past them, so a file that ends inside a skipped part
    // fails like any other cut record.
    void Skip(std::uint64_t size)
    {
        unsigned char chunk[256];
        while (size > 0)
        {
            const std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(size, 256));
            ReadExact(chunk, part);
            size -= part;
        }
    }
    /// A stored count must be non-negative and its records of at least `each` bytes, with at
    /// least `after` bytes behind them, must fit in what is left of the file.
    std::uint64_t CheckCount(std::int64_t count, std::uint64_t each, std::uint64_t after)
    {
        if (count < 0)
            Fail();
        // When the archive reports UINT64_MAX, the size check is left out and only the sign is
        // tested.
        const std::uint64_t left = m_ar.GetRemainingLength();
        if (left != UINT64_MAX)
        {
            const auto n = static_cast<std::uint64_t>(count);
            // Testing `after` first keeps the subtraction from wrapping, and the division avoids
            // an overflowing product. With 1000 bytes left, records of 104 bytes and 80 bytes
            // behind them, at most 920 / 104 = 8 records pass.
            if (after > left || (each != 0 && n > (left - after) / each))
                Fail();
        }
        return static_cast<std::uint64_t>(count);
    }
    [[noreturn]] void Fail() const { m_ar.ThrowException(CArchiveException::genericException); }

    // `full` is the payload size of the newest version and `stored` the size that this file's
    // version wrote. The payload is allocated at full size with zeros, the stored part is read
    // over it, and the fields the version lacked then get their values, so the converter can use
    // one layout for every version.
    void ReadProps(TOldProps& props)
    {
        ReadExact(props.head.data(), props.head.size());
        const std::int32_t type = IntAt(props.head.data(), 0);
        std::size_t full = 0;
        std::size_t stored = 0;
        switch (type)
        {
        case 1:
            full = 48;
            stored = m_index <= 3 ? 36 : 48;
            break;
        case 2:
            full = 44;
            // Plates grew twice: 24 bytes at index 0, 32 bytes for indices 1 to 3 and 44 bytes
            // from index 4 on.
            stored = m_index == 0 ? 24 : (m_index <= 3 ? 32 : 44);
            break;
        case 3:
            full = stored = 24;
            break;
        case 4:
            full = stored = 60;
            break;
        case 5:
            full = 36;
            stored = m_index <= 4 ? 28 : 36;
            break;
        case 6:
            full = 428;
            stored = m_index == 0 ? 424 : 428;
            break;
        case 7:
            full = stored = 16;
            break;
        case 8:
            full = stored = 48;
            break;
        // An unknown type has no payload: reading goes on right behind its head, and MakeProps
        // later returns no property set for it.
        default:
            break;
        }
        props.payload.assign(full, 0);
        ReadExact(props.payload.data(), stored);
        unsigned char* p = props.payload.data();
        switch (type)
        {
        case 1:
            // The oldest solid blocks had one conductivity for all three axes.
            if (stored < full)
                for (const std::size_t at : {36u, 40u, 44u})
                    PutFloat(p, at, FloatAt(p, 0));
            break;
        case 2:
            // Plates also had a single conductivity, at 0, which is copied to the three axis
            // values.
            if (stored < full)
                for (const std::size_t at : {32u, 36u, 40u})
                    PutFloat(p, at, FloatAt(p, 0));
            if (m_index == 0)
            {
                // A 24-byte plate ends before these two fields. The converter reads the switch at
                // 24 inverted, so zero turns emissivity on; the value at 28 becomes the fixed
                // temperature.
                PutInt(p, 24, 0);
                PutFloat(p, 28, 293.0f);
            }
            break;
        case 5:
            if (stored < full)
            {
                // The shorter record ends before the two turbulence values that the converter
                // reads at 28 and 32.
                PutFloat(p, 28, 1.5e-4f);
                PutFloat(p, 32, 0.01f);
            }
            break;
        // A record of index 0 ends at byte 424, so its speed stays zero. For index 1 the factor 30
        // / pi turns radians per second into revolutions per minute: 104.72 becomes about 1000.
        case 6:
            // Version 1 stored the fan's speed in radians per second.
            if (m_index == 1)
                PutFloat(p, 424, FloatAt(p, 424) * static_cast<float>(30.0 / std::numbers::pi));
            break;
        default:
            break;
        }
    }

    // Reads the parts in file order: name, origin, 12 unused bytes, the property records, 4 unused
    // bytes and the two placement flags.
    void ReadObject(TOldObject& object)
    {
        unsigned char name[kObjectNameSize];
        ReadExact(name, sizeof name);
        object.name = NameOf(name, sizeof name);
        for (float& v : object.origin)
            v = ReadFloat();
        Skip(12);
        // A property record takes at least its head of 200 bytes. Behind the records must follow
        // 12 bytes of this object, the 4 skipped and the two flags, and then the smallest possible
        // tail of the file.
        const std::uint64_t count = CheckCount(ReadInt(), kPropsHeadSize, 12 + kMinTail);
        object.props.resize(static_cast<std::size_t>(count));
        for (TOldProps& props : object.props)
            ReadProps(props);
        Skip(4);
        object.inEnclosure = ReadInt();
        object.onSide = ReadInt();
    }

    // Follows the file from front to back; since no part has a stored offset, a wrong size
    // anywhere shifts everything behind it. The skipped parts still have to be passed over at
    // their exact length.
    void ReadModel(TOldModel& model)
    {
        ReadProps(model.enclosure);
        for (auto& side : model.sides)
            ReadExact(side.data(), side.size());
        Skip(12 + 12 + 4);
        // The global record grew with the versions. This table gives the bytes to read for each
        // version index, and the fields behind them are filled in below.
        static constexpr std::size_t kGlobalSizes[kOldVersionCount] = {332, 348, 348, 352,
                                                                       352, 352, 356, 360};
        unsigned char* g = model.global.data();
        ReadExact(g, kGlobalSizes[m_index]);
        // The 332 bytes of index 0 end before the medium type, the liquid density at 340 and the
        // liquid's beta at 344.
        if (m_index == 0)
        {
            std::memset(g + 332, 0, 8);
            PutFloat(g, 340, 1000.0f);
            PutFloat(g, 344, 3e8f);
        }
        // Up to index 6 these three fields get fixed values, whatever the record held there. The
        // -1 makes ConvertSolver choose automatic heat scaling. The heat precision becomes a tenth
        // of the convergence precision at 24, so 1e-4 gives 1e-5.
        if (m_index <= 6)
        {
            PutFloat(g, 348, 1.0f);
            PutInt(g, 352, -1);
            PutFloat(g, 356, 0.1f * FloatAt(g, 24));
        }

        const std::uint64_t objects = CheckCount(ReadInt(), kMinObjectRecord, kMinTail);
        // Grown as records arrive, not reserved from the stored count.
        for (std::uint64_t i = 0; i < objects; ++i)
        {
            TOldObject object;
            ReadObject(object);
            model.objects.push_back(std::move(object));
        }

        // Held in 64 bits because the six counts are added up below, and the sum of 32-bit values
        // could overflow.
        std::int64_t planes[3];
        std::int64_t skipped[3];
        for (std::int64_t& n : planes)
            n = ReadInt();
        for (std::int64_t& n : skipped)
            n = ReadInt();
        // Each count is checked alone first: a negative one could otherwise be hidden in the sum
        // by a large positive one. The check of the sum afterwards makes sure that all six lists
        // fit together, with the three grid-line headers and the closing 44 bytes behind them.
        for (int k = 0; k < 3; ++k)
        {
            CheckCount(planes[k], 4, 3 * 4 + 44);
            CheckCount(skipped[k], 4, 3 * 4 + 44);
        }
        CheckCount(planes[0] + planes[1] + planes[2] + skipped[0] + skipped[1] + skipped[2], 4,
                   3 * 4 + 44);
        for (int k = 0; k < 3; ++k)
            for (std::int64_t i = 0; i < planes[k]; ++i)
                model.listPlanes[k].push_back(ReadInt());
        // The second set of three lists has no use here; its entries are 4 bytes each, like those
        // of the first set.
        Skip(4 * static_cast<std::uint64_t>(skipped[0] + skipped[1] + skipped[2]));

        for (int k = 0; k < 3; ++k)
        {
            unsigned char head[4];
            ReadExact(head, 4);
            // The count is the low 16 bits of a 4-byte header, and the upper two bytes are
            // ignored. It is signed, so a header with bit 15 set gives a negative count that
            // CheckCount refuses.
            const std::int16_t n = static_cast<std::int16_t>(head[0] | (head[1] << 8));
            // Behind the lines of this axis come the headers of the axes still to be read and the
            // closing bytes: 52 bytes for the first axis, 48 for the second, 44 for the last.
            CheckCount(n, kGridLineRecord, (2 - k) * 4 + 44);
            for (std::int16_t i = 0; i < n; ++i)
            {
                unsigned char line[kGridLineRecord];
                ReadExact(line, sizeof line);
                // Lines whose flags have bit 0 set were not the user's.
                if ((IntAt(line, 8) & 1) == 0)
                    model.gridLines[k].push_back(FloatAt(line, 0));
            }
        }
        // The closing bytes are not used, but reading them makes a file that was cut here fail
        // before the document is changed.
        Skip(20 + 12 + 12);
    }

private:
    CArchive& m_ar;
    int m_index;
};

/// Converts the values of the temporary model into the document's objects.
class COldConverter
{
public:
    // Keeps references to the document, the temporary model and the document's units table, so all
    // three must outlive the converter. The units table in force at this moment decides how the
    // stored numbers are read.
    COldConverter(CSorvikDoc& doc, const TOldModel& model)
        : m_doc(doc), m_model(model), m_units(doc.GetUnitsTable())
    {
    }

    /// A value shown in the user's unit of `quantity`, in SI, to 7 significant digits.
    double Si(int quantity, double value) const
    {
        // The file holds 32-bit floats, which carry about 7 digits. Rounding removes the noise of
        // the widening to double: a stored 0.1 becomes 0.1 and not 0.10000000149.
        return RoundToSignificant(m_units.FromDisplay(quantity, value, false), 7);
    }
    // For values without a unit and those already stored in SI.
    static double Plain(double value) { return RoundToSignificant(value, 7); }
    double SiAt(int quantity, const unsigned char* bytes, std::size_t offset) const
    {
        return Si(quantity, FloatAt(bytes, offset));
    }
    static double PlainAt(const unsigned char* bytes, std::size_t offset)
    {
        return Plain(FloatAt(bytes, offset));
    }
    TPoint3D LengthsAt(const unsigned char* bytes, std::size_t offset) const
    {
        return {SiAt(kLength, bytes, offset), SiAt(kLength, bytes, offset + 4),
                SiAt(kLength, bytes, offset + 8)};
    }
    /// Gauge pressures are kept relative to the reference pressure. The set is marked as
    /// made relative, so that the update of older projects does not subtract it again.
    double GaugeAt(CModelProps& props, const unsigned char* bytes, std::size_t offset) const
    {
        props.SetPropsFlags(props.GetPropsFlags() | CModelProps::kGaugePressureRelative);
        // The stored pressure is absolute, so ConvertGlobal must have set the reference pressure
        // before this runs. A stored 101425 Pa with a reference of 101325 Pa gives 100 Pa.
        return SiAt(kPressure, bytes, offset) - m_referencePressure;
    }

    // The order matters. The global settings come first because every gauge pressure needs their
    // reference pressure. The enclosure comes before the objects because it sets the package size
    // and collects the sides and placements that PutOnSide searches.
    void Convert()
    {
        ConvertGlobal();
        ConvertSolver();
        // What a load of any other form ends with, so that the settings do not change when
        // the converted project is saved and opened again.
        m_doc.GetGlobalSettingsObject()->ApplyLoadRules();
        m_doc.GetSolverSettings()->ApplyLoadRules();
        ConvertEnclosure();
        for (const TOldObject& object : m_model.objects)
            ConvertObject(object);
    }

private:
    // Switches are stored as letters. The two tests differ for any byte that is neither 'T' nor
    // 'F': IsT takes it as off and NotF as on, so they cannot be exchanged for each other.
    static bool IsT(const unsigned char* g, std::size_t at) { return g[at] == 'T'; }
    static bool NotF(const unsigned char* g, std::size_t at) { return g[at] != 'F'; }

    void ConvertGlobal()
    {
        CGlobalSettings& gs = *m_doc.GetGlobalSettingsObject();
        const unsigned char* g = m_model.global.data();
        gs.Gas_fMolecularMass = SiAt(kMolecularMass, g, 88);
        gs.Liq_fDynViscosity = SiAt(kViscosityDynamic, g, 92);
        gs.Liq_fConductivity = SiAt(kConductivity, g, 96);
        gs.Gas_fHeatCapacity = SiAt(kHeatCapacity, g, 100);
        // The record has one heat capacity, which serves both the gas and the liquid.
        gs.Liq_fHeatCapacity = gs.Gas_fHeatCapacity;
        gs.fPressure = SiAt(kPressure, g, 104);
        gs.fTemperature = SiAt(kTemperature, g, 108);
        gs.fGVector0 = SiAt(kAcceleration, g, 112);
        gs.fGVector1 = SiAt(kAcceleration, g, 116);
        gs.fGVector2 = SiAt(kAcceleration, g, 120);
        const std::int32_t flow = IntAt(g, 124);
        gs.nFlowMode = flow != 0 ? 1 : 0;
        // Flow 0 and 1 both select turbulence model 0, and 2, 3 and 4 select models 1, 2 and 3.
        // Any other number leaves the model at the document's default.
        if (flow >= 0 && flow <= 4)
            gs.nTurbModel = flow <= 1 ? 0 : flow - 1;
        gs.fPrandtlNum = PlainAt(g, 128);
        gs.fConstantC = PlainAt(g, 136);
        gs.fUrelaxFactor = PlainAt(g, 144);
        gs.fTurbulence = PlainAt(g, 148);
        gs.fTurbulenceDM = PlainAt(g, 152);
        // Two bits with opposite senses: bit 1 switches heat transfer off and bit 0 switches
        // radiation on. A value of 0 means heat transfer without radiation, 3 the reverse.
        const std::int32_t heat = IntAt(g, 328);
        gs.bEnableHeatTransfer = (heat & 2) ? 0 : 1;
        gs.bEnableRadiation = (heat & 1) ? 1 : 0;
        gs.nMediumType = IntAt(g, 332);
        gs.Liq_fDensity = SiAt(kDensity, g, 340);
        gs.Liq_fBeta = PlainAt(g, 344);
        // Viscosity and density exist both as plain numbers and as dependent properties; both are
        // set so that they agree.
        gs.depLiq_fDynViscosity.SetIndependentValue(gs.Liq_fDynViscosity);
        gs.depLiq_fDensity.SetIndependentValue(gs.Liq_fDensity);
        // Kept for GaugeAt, which subtracts it from the pressures of sides and components.
        m_referencePressure = gs.fPressure;
    }

    void ConvertSolver()
    {
        CSolverSettings& ss = *m_doc.GetSolverSettings();
        const unsigned char* g = m_model.global.data();
        ss.bSaveListing = IsT(g, 2) ? 1 : 0;
        ss.bSavePlot = IsT(g, 3) ? 1 : 0;
        ss.nMaxIterations = IntAt(g, 8);
        // The stored value has the opposite sense: zero selects method 1 and anything else method
        // 0.
        ss.nCheckMethod = IntAt(g, 20) == 0 ? 1 : 0;
        ss.fConvergPrec = PlainAt(g, 24);
        ss.fIntIterPrec = PlainAt(g, 28);
        const bool steady = IsT(g, 33);
        ss.nTemporalMode = steady ? 0 : 1;
        // Stored in seconds whatever the user's unit of time.
        double step = Plain(FloatAt(g, 40));
        // A stored step of zero is replaced by 0.01 s, and the interval of 100 steps then comes to
        // 1 s.
        if (step == 0.0)
            step = 0.01;
        ss.depTimeStep.SetIndependentValue(step);
        ss.fTimeInterval = Plain(100.0 * step);
        const double courant = FloatAt(g, 52);
        // -1e5 marks an unset number. It is a whole number that a float holds exactly, so the
        // comparison is reliable; the current settings use -1 for the same state.
        ss.fCourantNumber = courant == -1e5f ? -1.0 : Plain(courant);
        // Local time stepping needs both a steady run and its own switch, so a transient project
        // gets 0 whatever byte 68 holds.
        ss.bLocalTimeStepping = steady && NotF(g, 68) ? 1 : 0;
        ss.bSecondOrder = NotF(g, 69) ? 1 : 0;
        ss.bProject = NotF(g, 72) ? 1 : 0;
        // The number at 76 has two uses, chosen by byte 72. With 'T' it is the fan relaxation,
        // accepted above 0 and up to 1, so that 1.5 is replaced by 0.2. Otherwise its raw bytes
        // are kept in the reserved field, which must not be larger than a double.
        const double relax = PlainAt(g, 76);
        if (IsT(g, 72))
            ss.fFanUrelax = relax > 0.0 && relax <= 1.0 ? relax : 0.2;
        else
            std::memcpy(ss.reserved, &relax, sizeof ss.reserved);
        ss.fBMult = PlainAt(g, 80);
        ss.fVScale = PlainAt(g, 84);
        // Cell variables are P, T, Vt, k, Vx, Vy, Vz; the old order is P, Vx, Vy, Vz, T, k, Vt.
        static constexpr int kCellOf[7] = {0, 4, 5, 6, 1, 3, 2};
        // The loop runs over the old order and kCellOf gives the new slot: i = 1, the old Vx at
        // byte 177, goes to slot 4.
        for (int i = 0; i < 7; ++i)
            ss.ListCellVars[kCellOf[i]] = NotF(g, 176 + i) ? 1 : 0;
        ss.ListFaceVars[2] = NotF(g, 183) ? 1 : 0;
        // Plot variables are P, T, Vt, k, V, q, h, y+.
        static constexpr std::pair<std::size_t, int> kPlotOf[] = {{226, 0}, {227, 4}, {230, 1},
                                                                  {231, 3}, {232, 2}, {233, 5}};
        // Each pair is a byte offset and a plot slot. Plot slots without a pair keep their
        // default.
        for (const auto& [at, slot] : kPlotOf)
            ss.PlotVars[slot] = NotF(g, at) ? 1 : 0;
        ss.nListingType = IntAt(g, 324) == 0 ? 1 : 0;
        ss.fHeatBlockIterMult = PlainAt(g, 348);
        // Negative selects automatic scaling and positive selects heat option 1; zero leaves both
        // settings as they were.
        const std::int32_t heatScale = IntAt(g, 352);
        if (heatScale < 0)
            ss.bAutoHeatScale = 1;
        else if (heatScale > 0)
            ss.nHeatOption = 1;
        ss.fHeatPrec = PlainAt(g, 356);
        ss.bSaveRestart = 1;
        Array<int>* planes[3] = {&ss.ListPlanesX, &ss.ListPlanesY, &ss.ListPlanesZ};
        for (int k = 0; k < 3; ++k)
        {
            // The lists are emptied first so that no earlier entries mix with the planes of the
            // file.
            planes[k]->RemoveAll();
            for (const std::int32_t plane : m_model.listPlanes[k])
                planes[k]->Add(plane);
        }
    }

    // Modes 0 and 1 of the file, and any negative number, become 0; 2 becomes 1; everything above
    // becomes 2.
    static int WallMode(std::int32_t index) { return index <= 1 ? 0 : (index == 2 ? 1 : 2); }

    void ConvertEnclosure()
    {
        CPackageObj* package = m_doc.GetPackageRoot();
        const TPoint3D size = LengthsAt(m_model.enclosure.head.data(), 128);
        // A record without any positive extent leaves the package at its default size.
        if (std::max({size.x, size.y, size.z}) > 0.0)
            package->SetSize(size);
        CEnclosureObj* enclosure = package->GetEnclosure();
        for (int j = 0; j < 2; ++j)
        {
            for (int k = 0; k < 3; ++k)
            {
                // The file runs through the axes within each end, while the enclosure numbers its
                // sides in pairs per axis. Record 4 (j = 1, k = 1) therefore belongs to side 2 * 1
                // + 1 = 3.
                const unsigned char* r = m_model.sides[3 * j + k].data();
                CESideObj* side = enclosure ? enclosure->GetSide(2 * k + j) : nullptr;
                if (side)
                    ConvertSide(*side, r);
            }
        }
        // The sides' placements in the package, for the objects mounted on them.
        for (int s = 0; s < kSideCount; ++s)
        {
            CESideObj* side = enclosure ? enclosure->GetSide(s) : nullptr;
            // A missing side is kept as null, and PutOnSide passes over it.
            m_sides[s] = side;
            if (side)
                m_sidePlacements[s] = PlacementInPackage(side);
        }
    }

    void ConvertSide(CESideObj& side, const unsigned char* r)
    {
        // The kind is set before the property set is looked up, because the lookup asks for the
        // set of exactly that kind. A stored kind other than 0, 1 or 2 leaves the side as the
        // defaults made it.
        switch (IntAt(r, 12))
        {
        case 0:
        {
            side.SetSideKind(PROPS_EWP);
            auto* wall = dynamic_cast<CProps_EWP*>(side.FindSideProps(PROPS_EWP));
            if (!wall)
                return;
            auto& v = wall->Values();
            v.m_nHeatMode = WallMode(IntAt(r, 8));
            v.m_dEmissivity = PlainAt(r, 48);
            // The record has a single temperature, which becomes both the wall's own and its
            // ambient temperature; the global ambient switch is cleared to go with it.
            const double temperature = SiAt(kTemperature, r, 4);
            v.m_temperature.SetIndependentValue(temperature);
            v.m_bGlobalAmbient = 0;
            v.m_ambTemperature.SetIndependentValue(temperature);
            v.m_heatFlux.SetIndependentValue(SiAt(kHeatFlux, r, 16));
            v.m_htcTCurve.SetIndependentValue(SiAt(kHeatTransferCoefficient, r, 0));
            break;
        }
        case 1:
        {
            side.SetSideKind(PROPS_EOP);
            auto* opening = dynamic_cast<CProps_EOP*>(side.FindSideProps(PROPS_EOP));
            if (!opening)
                return;
            auto& v = opening->Values();
            v.m_dTurbViscosity = PlainAt(r, 36);
            v.m_dEmissivity = PlainAt(r, 48);
            // Despite the name of the member, the stored number is converted as a kinematic
            // viscosity. The same holds for the opening components in MakeProps.
            v.m_dTurbIntensity = SiAt(kViscosityKinematic, r, 40);
            v.m_gaugePressure.SetIndependentValue(GaugeAt(*opening, r, 28));
            v.m_ambTemperature.SetIndependentValue(SiAt(kTemperature, r, 4));
            break;
        }
        case 2:
            side.SetSideKind(PROPS_ESW);
            break;
        default:
            break;
        }
    }

    // Climbs from the node to the package root, putting each parent's transform in front of what
    // has been gathered so far. The root's own transform is left out, so the result is in the
    // package's frame.
    CTransform PlacementInPackage(const CNodeObj* node) const
    {
        CTransform placement;
        const CNodeObj* root = m_doc.GetPackageRoot();
        for (; node && node != root; node = node->GetParent())
            placement.PreMultiply(node->GetTransform());
        return placement;
    }

    /// The property set of a record, of the kind its type and variant give; null for a type
    /// without one.
    ObjRefHolder<CModelProps> MakeProps(const TOldProps& record, TPoint3D& size,
                                        CTransform& placement) const
    {
        const unsigned char* h = record.head.data();
        const unsigned char* p = record.payload.data();
        const std::int32_t type = IntAt(h, 0);
        // Types 6, 7 and 8 stand for two kinds each, and this flag tells them apart. For the other
        // types it has no effect.
        const bool variant = IntAt(h, 192) != 0;
        int kind = -1;
        switch (type)
        {
        case 1:
            kind = PROPS_SBL;
            break;
        case 2:
            kind = PROPS_PLT;
            break;
        case 3:
            kind = PROPS_PPR;
            break;
        case 4:
            kind = PROPS_PVR;
            break;
        case 5:
            kind = PROPS_EVT;
            break;
        case 6:
            kind = variant ? PROPS_EFN : PROPS_FAN;
            break;
        case 7:
            kind = variant ? PROPS_EOP : PROPS_CUT;
            break;
        case 8:
            if (variant)
                kind = PROPS_EWP;
            else
            {
                kind = PROPS_HS3;
                // A heat source with an extent of exactly zero is a flat one and needs the planar
                // kind. Size and placement are changed here for the caller, which therefore must
                // not use them for the component before this function returns.
                if (size.x == 0.0 || size.y == 0.0 || size.z == 0.0)
                {
                    kind = PROPS_HS2;
                    // The flat extent goes along local z.
                    if (size.x == 0.0)
                        Reorient(placement, size, 1, 3);
                    else if (size.y == 0.0)
                        Reorient(placement, size, 0, 1);
                }
            }
            break;
        default:
            return {};
        }
        ObjRefHolder<CModelProps> props(CreateModelProps(kind));
        if (!props)
            return {};
        // Sheet-like kinds take their thickness from the head of the record, not from their box.
        const double thickness = SiAt(kLength, h, 140);
        switch (kind)
        {
        case PROPS_SBL:
        {
            auto& s = static_cast<CProps_SBL&>(*props);
            s.GetDensity().SetIndependentValue(SiAt(kDensity, p, 4));
            s.GetHeatCapacity().SetIndependentValue(SiAt(kHeatCapacity, p, 8));
            s.SetInitialTemperature(SiAt(kTemperature, p, 12));
            SetPower(*props, SiAt(kPower, p, 20));
            // The stored flag has the opposite sense: zero means that emissivity is enabled.
            s.SetEmissivityEnabled(IntAt(p, 28) == 0 ? 1 : 0);
            s.SetEmissivity(PlainAt(p, 32));
            // These bytes are valid for every version, since ReadProps copies the single old
            // conductivity into them.
            for (int a = 0; a < 3; ++a)
                s.SetConductivity(a, SiAt(kConductivity, p, 36 + 4 * a));
            break;
        }
        case PROPS_PLT:
        {
            auto& s = static_cast<CProps_PLT&>(*props);
            s.SetThickness(thickness);
            s.SetRoughnessPlus(SiAt(kSurfaceRoughness, p, 4));
            s.SetRoughnessMinus(SiAt(kSurfaceRoughness, p, 8));
            SetPower(*props, SiAt(kPower, p, 12));
            s.SetEmissivityPlus(PlainAt(p, 16));
            s.SetEmissivityMinus(PlainAt(p, 20));
            s.SetEmissivityEnabled(IntAt(p, 24) == 0 ? 1 : 0);
            s.GetFixedTemperature().SetIndependentValue(SiAt(kTemperature, p, 28));
            for (int a = 0; a < 3; ++a)
                s.SetConductivity(a, SiAt(kConductivity, p, 32 + 4 * a));
            break;
        }
        case PROPS_PPR:
        {
            auto& v = static_cast<CProps_PPR&>(*props).Values();
            v.thickness = thickness;
            v.conductivity = SiAt(kConductivity, p, 0);
            // The old files give the resistance as coefficients, so the type has to be set to
            // match the two values below.
            v.type = RESISTANCE_COEFFICIENTS;
            v.inertialResistance = SiAt(kInertialResistance, p, 4);
            v.permeability = SiAt(kPermeability, p, 8);
            v.expertOpenRatio = PlainAt(p, 12);
            SetPower(*props, SiAt(kPower, p, 16));
            v.emissivity = PlainAt(p, 20);
            break;
        }
        case PROPS_PVR:
        {
            auto& v = static_cast<CProps_PVR&>(*props).Values();
            for (int a = 0; a < 3; ++a)
                v.conductivity[a] = SiAt(kConductivity, p, 4 * a);
            v.density.SetIndependentValue(SiAt(kDensity, p, 12));
            v.heatCapacity.SetIndependentValue(SiAt(kHeatCapacity, p, 16));
            v.type = CProps_PVR::TYPE_COEFFICIENTS;
            v.inertialResistance = SiAt(kInertialResistance, p, 20);
            v.permeability = SiAt(kPermeability, p, 24);
            v.expertOpenRatio = PlainAt(p, 28);
            v.initialTemperature = SiAt(kTemperature, p, 32);
            SetPower(*props, SiAt(kPower, p, 44));
            v.emissivityEnabled = IntAt(p, 52) == 0 ? 1 : 0;
            v.emissivity = PlainAt(p, 56);
            break;
        }
        case PROPS_EVT:
        {
            auto& v = static_cast<CProps_EVT&>(*props).Values();
            v.thickness = thickness;
            v.conductivity = SiAt(kConductivity, p, 0);
            v.gaugePressure.SetIndependentValue(GaugeAt(*props, p, 4));
            v.type = RESISTANCE_COEFFICIENTS;
            v.inertialResistance = SiAt(kInertialResistance, p, 8);
            v.permeability = SiAt(kPermeability, p, 12);
            v.expertOpenRatio = PlainAt(p, 16);
            v.ambientTemperature.SetIndependentValue(SiAt(kTemperature, p, 20));
            v.emissivity = PlainAt(p, 24);
            v.turbulence = PlainAt(p, 28);
            v.turbulenceModel1 = SiAt(kViscosityKinematic, p, 32);
            break;
        }
        case PROPS_EFN:
        {
            auto& s = static_cast<CProps_EFN&>(*props);
            s.GetGaugePressure().SetIndependentValue(GaugeAt(*props, p, 0));
            s.GetAmbientTemperature().SetIndependentValue(SiAt(kTemperature, p, 4));
            break;
        }
        case PROPS_EOP:
        {
            auto& v = static_cast<CProps_EOP&>(*props).Values();
            v.m_gaugePressure.SetIndependentValue(GaugeAt(*props, p, 0));
            v.m_ambTemperature.SetIndependentValue(SiAt(kTemperature, p, 4));
            v.m_dTurbViscosity = PlainAt(p, 8);
            v.m_dTurbIntensity = SiAt(kViscosityKinematic, p, 12);
            break;
        }
        case PROPS_EWP:
        {
            auto& v = static_cast<CProps_EWP&>(*props).Values();
            v.m_htcTCurve.SetIndependentValue(SiAt(kHeatTransferCoefficient, p, 4));
            const double temperature = SiAt(kTemperature, p, 8);
            v.m_temperature.SetIndependentValue(temperature);
            v.m_bGlobalAmbient = 0;
            v.m_ambTemperature.SetIndependentValue(temperature);
            v.m_nHeatMode = WallMode(IntAt(p, 12));
            v.m_heatFlux.SetIndependentValue(SiAt(kHeatFlux, p, 20));
            v.m_dEmissivity = PlainAt(p, 44);
            break;
        }
        case PROPS_HS2:
        case PROPS_HS3:
            SetPower(*props, SiAt(kPower, p, 0));
            break;
        default:
            break;
        }
        return props;
    }

    // A property set that offers no power property is left as it is, without an error.
    static void SetPower(CModelProps& props, double power)
    {
        TObjRef<IDependentProp> prop;
        if (props.GetHeatPowerProp(prop))
            prop->SetIndependentValue(power);
    }

    /// Turns the placement by quarter turns about its local axis, keeping the box it covers:
    /// the size follows the turn.
    static void Reorient(CTransform& placement, TPoint3D& size, int axis, int turns)
    {
        // The covered box is taken in the parent's frame before the turn, as the reference that
        // PlaceBox restores afterwards. A source of 0 by 0.02 by 0.05 turned about local y gets
        // the size 0.05 by 0.02 by 0 and covers the same box.
        TBox3D box;
        placement.TransformBox(TBox3D({0, 0, 0}, size), box);
        placement.RotateQuarterTurns(axis, turns);
        PlaceBox(placement, size, box);
    }

    /// Sets the size and the translation so that the placement, with its orientation kept,
    /// covers `box` of the parent.
    static void PlaceBox(CTransform& placement, TPoint3D& size, const TBox3D& box)
    {
        // The inverse orientation, without translation, brings the box's extents into the local
        // axes. A turn can make them negative, hence the absolute values.
        CTransform inverse(TPoint3D{}, placement.GetOrientation());
        inverse.Invert();
        const TPoint3D local = inverse.TransformPoint(box.GetSize());
        size = {std::fabs(local.x), std::fabs(local.y), std::fabs(local.z)};
        // Shows where the turned box would lie without a translation. The shift then moves its
        // lowest corner onto that of `box`: a turned minimum of -0.05 and a wanted 0.1 give a
        // translation of 0.15.
        TBox3D turned;
        CTransform(TPoint3D{}, placement.GetOrientation())
            .TransformBox(TBox3D({0, 0, 0}, size), turned);
        placement.SetTranslation(
            {box.min.x - turned.min.x, box.min.y - turned.min.y, box.min.z - turned.min.z});
    }

    /// The component of a property record, placed in its parent's frame; empty for a record
    /// of no kind.
    ObjRefHolder<CCompObj> MakeComponent(const TOldProps& record) const
    {
        const unsigned char* h = record.head.data();
        // The head holds two origins, and the flag at 188 selects the one to use.
        const TPoint3D origin = LengthsAt(h, IntAt(h, 188) == 0 ? 104 : 116);
        TPoint3D size = LengthsAt(h, 128);
        CTransform placement;
        // Codes that are no signed permutation leave the component unturned.
        (void)placement.SetFromSignedAxes(FloatAt(h, 144), FloatAt(h, 148), FloatAt(h, 152));
        // The box [origin, origin + size] turned: the turned origin is one of its corners.
        placement.SetTranslation(
            CTransform(TPoint3D{}, placement.GetOrientation()).TransformPoint(origin));
        // Runs after the placement is complete, because a flat heat source is turned about the box
        // it covers at this point. Size and placement go to the component only afterwards, as this
        // call may change both.
        ObjRefHolder<CModelProps> props = MakeProps(record, size, placement);
        if (!props)
            return {};
        const int kind = props->GetTypeCode();
        // The shape must suit the kind: a planar kind gets a rectangle, the others a box.
        ObjRefHolder<CCompObj> component =
            CreateComponentWithProps(props.Get(), IsPlanarKind(kind) ? GEOM_RECT : GEOM_BOX, false);
        if (!component)
            return {};
        component->SetName(CString(NameOf(h + 4, kPropsNameSize)));
        component->SetSize(size);
        component->SetTransform(placement);
        return component;
    }

    /// Puts a component flagged as lying on the enclosure onto the first side in whose plane
    /// it lies, in that side's frame. False when it lies on none.
    bool PutOnSide(CCompObj& component) const
    {
        // The component's transform is taken as its placement in the package, the same frame that
        // m_sidePlacements uses.
        TBox3D box;
        component.GetTransform().TransformBox(TBox3D({0, 0, 0}, component.GetSize()), box);
        const double tolerance = m_doc.GetLengthTolerance();
        for (int s = 0; s < kSideCount; ++s)
        {
            if (!m_sides[s])
                continue;
            CTransform toSide = m_sidePlacements[s];
            toSide.Invert();
            TBox3D local;
            toSide.TransformBox(box, local);
            // In the side's frame its plane is z = 0, so both z limits must be within the
            // tolerance. A component with real depth fails on one of them for every side.
            if (std::fabs(local.min.z) > tolerance || std::fabs(local.max.z) > tolerance)
                continue;
            CTransform placement;
            // The component takes the side's orientation: its own turn is dropped, and the new
            // size is that of the box as seen in the side's frame. This keeps the covered area,
            // although width and height may change places.
            placement.SetTranslation(local.min);
            component.SetTransform(placement);
            component.SetSize(local.GetSize());
            m_sides[s]->AddChild(&component);
            return true;
        }
        return false;
    }

    void ConvertObject(const TOldObject& object)
    {
        if (object.props.empty())
            return;
        CGroupObj* interior = m_doc.GetPackageRoot()->GetInterior();
        CGroupObj* components = m_doc.GetComponentsRoot();
        const bool inEnclosure = object.inEnclosure != 0;
        const bool onSide = inEnclosure && object.onSide != 0;
        // Two or more records become a group, which takes the object's name and origin, with the
        // orientation from the codes at 156 of its first record. The components keep their own
        // placements within that group. A single record becomes a component by itself, named and
        // placed by its record alone.
        if (object.props.size() >= 2)
        {
            ObjRefHolder<CGroupObj> group(new CGroupObj);
            group->SetName(CString(object.name));
            const unsigned char* first = object.props.front().head.data();
            CTransform placement;
            (void)placement.SetFromSignedAxes(FloatAt(first, 156), FloatAt(first, 160),
                                              FloatAt(first, 164));
            placement.SetTranslation({Si(kLength, object.origin[0]), Si(kLength, object.origin[1]),
                                      Si(kLength, object.origin[2])});
            group->SetTransform(placement);
            for (const TOldProps& record : object.props)
            {
                // Records without a kind are left out, and the rest of the group is still made.
                if (ObjRefHolder<CCompObj> component = MakeComponent(record))
                    group->AddChild(component.Get());
            }
            // A group on an enclosure side has no place in the current model.
            if (!onSide)
                (inEnclosure ? interior : components)->AddChild(group.Get());
            return;
        }
        ObjRefHolder<CCompObj> component = MakeComponent(object.props.front());
        if (!component)
            return;
        // The flags choose the parent: the components root, the interior or an enclosure side. A
        // component meant for a side but lying in the plane of none is not added to the document.
        if (!inEnclosure)
            components->AddChild(component.Get());
        else if (!onSide)
            interior->AddChild(component.Get());
        else
            (void)PutOnSide(*component);
    }

    CSorvikDoc& m_doc;
    const TOldModel& m_model;
    const CUnitsTable& m_units;
    // In Pa; zero until ConvertGlobal has run.
    double m_referencePressure = 0.0;
    std::array<CESideObj*, kSideCount> m_sides{};
    std::array<CTransform, kSideCount> m_sidePlacements;
};
} // namespace

// Consumes the header from the archive whether or not it matches, so a caller that wants to try
// another format must go back to the start itself. On a match the archive stands where
// LoadOldProject begins to read.
bool IsOldProjectHeader(CArchive& ar, std::uint32_t& version)
{
    unsigned char header[kOldHeaderSize];
    if (ar.Read(header, kOldHeaderSize) != kOldHeaderSize)
        return false;
    for (int i = 0; i < kOldVersionCount; ++i)
    {
        // The terminating zero is part of the comparison, so a longer text that merely begins like
        // one of these does not match.
        if (std::memcmp(header, kOldVersionTexts[i], kVersionTextBytes) == 0)
        {
            // The version index goes into the lowest part of the packed number, under major
            // version 2; LoadOldProject takes it out again with the mask 0xFFFF.
            version = MakePackedVersion(2, 0, static_cast<unsigned>(i));
            return true;
        }
    }
    return false;
}

void LoadOldProject(CSorvikDoc& doc, CArchive& ar, std::uint32_t version)
{
    const int index = static_cast<int>(version & 0xFFFF);
    // Checked before the reader is made, since the index selects an entry of its size table.
    if ((version >> 24) != 2 || index >= kOldVersionCount)
        ar.ThrowException(CArchiveException::genericException);
    TOldModel model;
    // Throws on a cut or inconsistent file, at a point where the document has not been touched
    // yet.
    COldReader(ar, index).ReadModel(model);
    // The converter overwrites selected settings and relies on an existing package, so the
    // defaults must be in place first; whatever the file does not give keeps its default.
    doc.CreateDefaults();
    COldConverter(doc, model).Convert();
}
