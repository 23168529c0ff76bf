// Grid generation settings: defaults, generation types, and the archive form of every schema
// (older files lack later fields, which then take fixed values) and the JSON form.
#include "grid/lines/CGridGenSettings.h"

#include "foundation/ArchiveValues.h"
#include "foundation/JsonHelpers.h"

#include "platform/CArchive.h"

#include <nlohmann/json.hpp>

#include <cstdint>

// Keeps one set of grid generation parameters and moves it between memory, a binary archive and
// JSON. The archive has no field names, so writing and reading must agree on the order of values;
// storing writes only the newest layout, while loading walks through the layouts by schema number
// and fills what a record lacks. The JSON side goes by member names and changes only what it
// finds. Both forms store a per-axis value once when it is isotropic, and the read helpers spread
// it to all three axes again.
IMPLEMENT_SERIAL(CGridGenSettings, CObjBase, VERSIONABLE_SCHEMA | CGridGenSettings::kSchema)

namespace
{
constexpr double kDefaultATolerance = 1e-6;
constexpr double kSmallestATolerance = 1e-8;
constexpr double kDefaultETolerance = 0.001;
constexpr const char* kDataKeys[3] = {"Data0", "Data1", "Data2"};

void WriteDistrib(CArchive& ar, const TGridAxisDistrib& d)
{
    // ReadDistrib takes the four values in this same order. It differs from the member order used
    // for JSON, where order does not matter.
    ar << d.ChangeFactor << d.CellSize << d.ContextSensitivity << d.MaxNumCells;
}

void ReadDistrib(CArchive& ar, TGridAxisDistrib& d)
{
    ar >> d.ChangeFactor >> d.CellSize >> d.ContextSensitivity >> d.MaxNumCells;
}

/// Isotropic flag, Data0, and Data1 and Data2 only when not isotropic.
void WriteTolerance(CArchive& ar, const TGridAxisValues<double>& t)
{
    ar << static_cast<std::int32_t>(t.Isotropic) << t.Data[0];
    // The flag written first tells ReadTolerance whether one or three doubles follow, so the two
    // functions must change together.
    if (!t.Isotropic)
        ar << t.Data[1] << t.Data[2];
}

void ReadTolerance(CArchive& ar, TGridAxisValues<double>& t)
{
    t.Isotropic = ReadValue<std::int32_t>(ar);
    t.Data[0] = ReadValue<double>(ar);
    if (t.Isotropic)
    {
        // Filling the unused axes matters because the defaulted comparison looks at all three,
        // isotropic or not.
        t.Data[1] = t.Data[2] = t.Data[0];
    }
    else
    {
        t.Data[1] = ReadValue<double>(ar);
        t.Data[2] = ReadValue<double>(ar);
    }
}

void SetIsotropic(TGridAxisValues<double>& t, double value)
{
    t.Isotropic = 1;
    t.Data[0] = t.Data[1] = t.Data[2] = value;
}

void ReadJsonDistrib(const nlohmann::json& value, TGridAxisDistrib& d)
{
    JsonGetDouble(value, "CellSize", d.CellSize);
    JsonGetDouble(value, "ChangeFactor", d.ChangeFactor);
    JsonGetDouble(value, "ContextSensitivity", d.ContextSensitivity);
    JsonGetDouble(value, "MaxNumCells", d.MaxNumCells);
}

nlohmann::json WriteJsonDistrib(const TGridAxisDistrib& d)
{
    nlohmann::json value = nlohmann::json::object();
    JsonSetDouble(value, "CellSize", d.CellSize);
    JsonSetDouble(value, "ChangeFactor", d.ChangeFactor);
    JsonSetDouble(value, "ContextSensitivity", d.ContextSensitivity);
    JsonSetDouble(value, "MaxNumCells", d.MaxNumCells);
    return value;
}

/// {"Isotropic", "Data0", and "Data1", "Data2" only when not isotropic}; `write` makes the
/// JSON value of one datum.
template <class T, class Fn>
nlohmann::json WriteJsonAxisValues(const TGridAxisValues<T>& values, Fn&& write)
{
    nlohmann::json value = nlohmann::json::object();
    value["Isotropic"] = values.Isotropic;
    // An isotropic value writes Data0 alone; otherwise the loop runs over all three keys.
    for (int axis = 0; axis < (values.Isotropic ? 1 : 3); ++axis)
        value[kDataKeys[axis]] = write(values.Data[axis]);
    return value;
}

/// Isotropic set: Data0 for all three axes; otherwise Data0..Data2. `read` takes one datum
/// from its JSON member when the member is there.
template <class T, class Fn>
void ReadJsonAxisValues(const nlohmann::json& value, const char* name, TGridAxisValues<T>& values,
                        Fn&& read)
{
    const auto member = value.find(name);
    if (member == value.end() || !member->is_object())
        return;
    // Read before the data because the flag picks the keys below. When the member is absent, the
    // flag already in the object decides.
    JsonGetInt(*member, "Isotropic", values.Isotropic);
    for (int axis = 0; axis < 3; ++axis)
    {
        // With the flag set, every pass reads Data0: {"Isotropic": 1, "Data0": 0.5} gives 0.5,
        // 0.5, 0.5. With it clear, an axis whose key is missing keeps its old value.
        const char* key = kDataKeys[values.Isotropic ? 0 : axis];
        const auto datum = member->find(key);
        if (datum != member->end())
            read(*datum, values.Data[axis]);
    }
}
} // namespace

CGridGenSettings::CGridGenSettings(bool htc)
{
    GrdType = htc ? 1 : 0;
}

void CGridGenSettings::SetDefaults()
{
    MinCellsInChannels = 1;
    MinCellsInSolids = 1;
    MaxStretchRatio = 5.0;
    IsDefaultMaxStretchRatio = 1;
    MaxAspectRatio = 100.0;
    IsDefaultMaxAspectRatio = 1;
    // The empty braces bring back the member initialisers of the header: isotropic, 20 cells,
    // sensitivity 0.5. These are also the values SetGenType gives for type 1.
    NodesDistrib = {};
    SetIsotropic(ATolerance, kDefaultATolerance);
    SetIsotropic(ETolerance, kDefaultETolerance);
    PreserveChannels = 1;
    MinGCSRecalc = 1;
    GenType = 1;
    GrdType = 0;
    AutomaticGrid = 1;
}

void CGridGenSettings::SetGenType(int type)
{
    // Choosing the current type again keeps hand-made changes to the distribution, and a manual
    // grid stays manual.
    if (type == GenType)
        return;
    AutomaticGrid = 1;
    GenType = type;
    NodesDistrib.Isotropic = 1;
    double cellSize = 0.0;
    double sensitivity = 0.0;
    switch (type)
    {
    case 0:
        cellSize = 10.0;
        sensitivity = 0.75;
        break;
    case 1:
        cellSize = 20.0;
        sensitivity = 0.5;
        break;
    case 2:
        cellSize = 50.0;
        sensitivity = 0.25;
        break;
    // Any other type keeps the zeros set above. Stored and loaded again, such a distribution comes
    // back with a CellSize of 20, because SerializeLoad replaces counts of at most 1.
    default:
        break;
    }
    // All three records are filled although the distribution is isotropic, so clearing the flag
    // later starts from equal axes.
    for (TGridAxisDistrib& d : NodesDistrib.Data)
        d = {1.2, cellSize, sensitivity, 500.0};
}

bool CGridGenSettings::HasSameValues(const CGridGenSettings& other) const
{
    // Doubles are compared exactly, and the axis values with all three entries: two isotropic
    // records that differ only in Data[1] count as different.
    return MinCellsInChannels == other.MinCellsInChannels &&
           MinCellsInSolids == other.MinCellsInSolids && MaxStretchRatio == other.MaxStretchRatio &&
           IsDefaultMaxStretchRatio == other.IsDefaultMaxStretchRatio &&
           MaxAspectRatio == other.MaxAspectRatio &&
           IsDefaultMaxAspectRatio == other.IsDefaultMaxAspectRatio &&
           NodesDistrib == other.NodesDistrib && ATolerance == other.ATolerance &&
           ETolerance == other.ETolerance && PreserveChannels == other.PreserveChannels &&
           MinGCSRecalc == other.MinGCSRecalc && GenType == other.GenType &&
           GrdType == other.GrdType && AutomaticGrid == other.AutomaticGrid;
}

void CGridGenSettings::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // The casts fix the stored width at 32 bits whatever the size of int. The order here is
        // the one SerializeLoad expects for the newest schema; a new field needs a higher kSchema
        // and its own branch there.
        ar << static_cast<std::int32_t>(AutomaticGrid)
           << static_cast<std::int32_t>(MinCellsInChannels)
           << static_cast<std::int32_t>(MinCellsInSolids) << MaxAspectRatio;
        WriteTolerance(ar, ATolerance);
        ar << static_cast<std::int32_t>(PreserveChannels)
           << static_cast<std::int32_t>(NodesDistrib.Isotropic);
        WriteDistrib(ar, NodesDistrib.Data[0]);
        if (!NodesDistrib.Isotropic)
        {
            WriteDistrib(ar, NodesDistrib.Data[1]);
            WriteDistrib(ar, NodesDistrib.Data[2]);
        }
        ar << static_cast<std::int32_t>(MinGCSRecalc) << static_cast<std::int32_t>(GenType)
           << static_cast<std::int32_t>(GrdType)
           << static_cast<std::int32_t>(IsDefaultMaxStretchRatio) << MaxStretchRatio
           << static_cast<std::int32_t>(IsDefaultMaxAspectRatio);
        WriteTolerance(ar, ETolerance);
        return;
    }
    SerializeLoad(ar, ar.GetObjectSchema());
}

void CGridGenSettings::SerializeLoad(CArchive& ar, unsigned int schema)
{
    // No check against the newest schema: a newer record is read as the newest known one.
    const unsigned int s = schema == ~0u ? kSchema : schema;
    // Used for every schema below 8. For schemas 2 to 7 it also replaces the MaxAspectRatio
    // already read from the record, so it has to run after that read.
    auto setOldLimits = [this]
    {
        IsDefaultMaxStretchRatio = 1;
        MaxStretchRatio = 5.0;
        MaxAspectRatio = 100.0;
    };

    if (s <= 1)
    {
        // These records hold nothing but the distribution, so the other fields need values first.
        // The grid is then set to manual, against the default.
        SetDefaults();
        AutomaticGrid = 0;
        const std::int32_t isotropic = ReadValue<std::int32_t>(ar);
        // All three records are present here even when the flag is set, so all must be read to
        // leave the archive at the right place. Schema 0 has three values per axis, schema 1 a
        // fourth.
        for (TGridAxisDistrib& d : NodesDistrib.Data)
        {
            ar >> d.ChangeFactor >> d.CellSize >> d.ContextSensitivity;
            d.MaxNumCells = s == 1 ? ReadValue<double>(ar) : 500.0;
        }
        if (isotropic)
            NodesDistrib.Data[1] = NodesDistrib.Data[2] = NodesDistrib.Data[0];
        NodesDistrib.Isotropic = isotropic ? 1 : 0;
    }
    else
    {
        AutomaticGrid = ReadValue<std::int32_t>(ar);
        MinCellsInChannels = ReadValue<std::int32_t>(ar);
        MinCellsInSolids = ReadValue<std::int32_t>(ar);
        MaxAspectRatio = ReadValue<double>(ar);
        ReadTolerance(ar, ATolerance);
        PreserveChannels = ReadValue<std::int32_t>(ar);
        NodesDistrib.Isotropic = ReadValue<std::int32_t>(ar);
        ReadDistrib(ar, NodesDistrib.Data[0]);
        // From schema 2 on, an isotropic record stores one axis only; reading more would consume
        // the fields that follow.
        if (NodesDistrib.Isotropic)
        {
            NodesDistrib.Data[1] = NodesDistrib.Data[2] = NodesDistrib.Data[0];
        }
        else
        {
            ReadDistrib(ar, NodesDistrib.Data[1]);
            ReadDistrib(ar, NodesDistrib.Data[2]);
        }
        // A zero tolerance stood for the default; tinier ones are raised to the smallest.
        for (double& t : ATolerance.Data)
        {
            // For example 0 becomes 1e-6, 1e-9 becomes 1e-8, and 1e-5 stays. The exact comparison
            // with 0 must come first, or a zero would be raised to 1e-8 instead.
            const double fixed =
                t == 0.0 ? kDefaultATolerance : (t < kSmallestATolerance ? kSmallestATolerance : t);
            if (fixed != t)
            {
                t = fixed;
                ATolerance.Isotropic = 0;
            }
        }
    }
    // The value still has to be consumed, since MinGCSRecalc follows it directly in schemas 4 to
    // 6.
    if (s >= 3 && s <= 6)
        (void)ReadValue<double>(ar); // a value these schemas stored and nothing uses
    if (s <= 3)
    {
        // Nothing further is stored up to schema 3. The 3 lies outside the types SetGenType has
        // presets for, so a later choice of 0, 1 or 2 always takes effect.
        MinGCSRecalc = 0;
        GenType = 3;
        GrdType = 0;
        setOldLimits();
    }
    if (s >= 4)
    {
        MinGCSRecalc = ReadValue<std::int32_t>(ar);
        // Schema 4 ends after MinGCSRecalc, so its generation type is fixed here and not read.
        if (s == 4)
        {
            GenType = 3;
            GrdType = 0;
            setOldLimits();
        }
    }
    if (s >= 5)
    {
        GenType = ReadValue<std::int32_t>(ar);
        if (s >= 6)
            (void)ReadValue<std::int32_t>(ar); // the stored GrdType: the zone's kind is not taken from here
        GrdType = 0;
    }
    // Schemas below 5 have had these limits set in their own branches above; from 8 on the stored
    // ones count.
    if (s >= 5 && s <= 7)
        setOldLimits();
    if (s >= 8)
    {
        IsDefaultMaxStretchRatio = ReadValue<std::int32_t>(ar);
        MaxStretchRatio = ReadValue<double>(ar);
    }
    // Each later schema appends to the record: 8 the stretch limit, 9 the aspect flag, 10 the grid
    // threshold. Schema 11 is read just like 10.
    if (s >= 9)
    {
        IsDefaultMaxAspectRatio = ReadValue<std::int32_t>(ar);
        if (s >= 10)
            ReadTolerance(ar, ETolerance);
        else
            SetIsotropic(ETolerance, kDefaultETolerance);
    }
    else
    {
        IsDefaultMaxAspectRatio = 1;
        SetIsotropic(ETolerance, kDefaultETolerance);
    }

    // A cell count of at most one means the record never had a usable distribution.
    auto fixCellSize = [](TGridAxisDistrib& d)
    {
        // Written as a test for the good case, so that a NaN count is replaced as well. The growth
        // ratio and sensitivity of the record are kept.
        if (d.CellSize > 1.0)
            return false;
        d.CellSize = 20.0;
        d.MaxNumCells = 500.0;
        return true;
    };
    if (NodesDistrib.Isotropic)
    {
        // The other two axes are copies of the first by now, so they must follow its repair.
        if (fixCellSize(NodesDistrib.Data[0]))
            NodesDistrib.Data[1] = NodesDistrib.Data[2] = NodesDistrib.Data[0];
    }
    else
    {
        for (TGridAxisDistrib& d : NodesDistrib.Data)
            fixCellSize(d);
    }
}

bool CGridGenSettings::FromJson(const nlohmann::json& value)
{
    // Values are laid over the current ones, so a caller who wants defaults for absent members
    // must start from a fresh object. GrdType is taken here, unlike from an archive.
    JsonGetInt(value, "GenType", GenType);
    JsonGetInt(value, "GrdType", GrdType);
    JsonGetInt(value, "AutomaticGrid", AutomaticGrid);
    JsonGetInt(value, "MinCellsInChannels", MinCellsInChannels);
    JsonGetInt(value, "MinCellsInSolids", MinCellsInSolids);
    JsonGetDouble(value, "MaxAspectRatio", MaxAspectRatio);
    JsonGetInt(value, "PreserveChannels", PreserveChannels);
    JsonGetInt(value, "MinGCSRecalc", MinGCSRecalc);
    JsonGetInt(value, "IsDefaultMaxStretchRatio", IsDefaultMaxStretchRatio);
    JsonGetDouble(value, "MaxStretchRatio", MaxStretchRatio);
    JsonGetInt(value, "IsDefaultMaxAspectRatio", IsDefaultMaxAspectRatio);
    if (!value.is_object())
        return true;
    // The datum is itself the number, not an object holding it, hence the null name.
    const auto readDouble = [](const nlohmann::json& datum, double& out)
    { JsonGetDouble(datum, nullptr, out); };
    ReadJsonAxisValues(value, "ATolerance", ATolerance, readDouble);
    ReadJsonAxisValues(value, "ETolerance", ETolerance, readDouble);
    ReadJsonAxisValues(value, "NodesDistrib", NodesDistrib,
                       [](const nlohmann::json& datum, TGridAxisDistrib& out)
                       {
                           // A datum that is no object leaves the axis record as it was; inside an
                           // object each member is optional too.
                           if (datum.is_object())
                               ReadJsonDistrib(datum, out);
                       });
    return true;
}

void CGridGenSettings::ToJson(nlohmann::json& value) const
{
    // Indexing by name turns a null value into an object and keeps other members of an existing
    // one; nlohmann throws for an array or a plain value.
    value["GenType"] = GenType;
    value["GrdType"] = GrdType;
    value["AutomaticGrid"] = AutomaticGrid;
    value["MinCellsInChannels"] = MinCellsInChannels;
    value["MinCellsInSolids"] = MinCellsInSolids;
    JsonSetDouble(value, "MaxAspectRatio", MaxAspectRatio);
    value["PreserveChannels"] = PreserveChannels;
    value["MinGCSRecalc"] = MinGCSRecalc;
    value["IsDefaultMaxStretchRatio"] = IsDefaultMaxStretchRatio;
    JsonSetDouble(value, "MaxStretchRatio", MaxStretchRatio);
    value["IsDefaultMaxAspectRatio"] = IsDefaultMaxAspectRatio;
    const auto writeDouble = [](double datum) { return nlohmann::json(datum); };
    value["ATolerance"] = WriteJsonAxisValues(ATolerance, writeDouble);
    value["ETolerance"] = WriteJsonAxisValues(ETolerance, writeDouble);
    value["NodesDistrib"] = WriteJsonAxisValues(NodesDistrib, WriteJsonDistrib);
}
