// CPlotFileWriter: the plot file's encoding.
#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CFileReplacement.h"
#include "platform/Cp1252.h"

#include <bit>
#include <cstring>

// The encoder copies numbers as they lie in memory, so on a big-endian machine every integer and
// float would come out reversed.
static_assert(std::endian::native == std::endian::little, "plot files are little-endian");

namespace
{

// Appends to a string owned by the caller, which must outlive the encoder. Only Bytes and String
// write a length; after Raw or Floats a reader has to know the size from elsewhere.
class CEncoder
{
public:
    explicit CEncoder(std::string& out) : m_out(out) {}

    void Int(std::int32_t value) { Raw(&value, sizeof value); }
    void Float(float value) { Raw(&value, sizeof value); }
    void Floats(const float* values, std::size_t count) { Raw(values, count * sizeof(float)); }
    void Raw(const void* bytes, std::size_t count)
    {
        m_out.append(static_cast<const char*>(bytes), count);
    }
    // The outer remainder keeps a length that is already a multiple of four from getting four more
    // bytes: 5 gives 3 zeros, 8 gives none.
    void Padding(std::size_t length) { m_out.append((4 - length % 4) % 4, '\0'); }
    /// A count, the bytes, then padding to a multiple of four.
    void Bytes(const std::string& bytes)
    {
        // The count is the length before padding: "abc" is written as 3, its three bytes and one
        // zero, eight bytes in all.
        Int(static_cast<std::int32_t>(bytes.size()));
        m_out += bytes;
        Padding(bytes.size());
    }
    // Converted before it is measured, so the count is in Windows-1252 bytes: "é" has two bytes in
    // UTF-8 but counts as one here, followed by three zeros.
    void String(const std::string& utf8) { Bytes(Cp1252FromUtf8(utf8)); }

private:
    std::string& m_out;
};

void EncodeHeader(CEncoder& out, const TPlotFileModel& model)
{
    out.Raw(CPlotFileWriter::kMagic, sizeof CPlotFileWriter::kMagic);
    out.Int(CPlotFileWriter::kByteOrder);
    // The version comes before all that depends on it. The tests against it here and in the
    // functions below decide which items exist, so a changed test changes the layout of files of
    // that version.
    out.Int(model.version);
    if (model.version >= 11)
        out.String(model.title);
    if (model.version >= 9)
    {
        out.Int(static_cast<std::int32_t>(model.reserved.size()));
        out.Raw(model.reserved.data(), model.reserved.size());
    }
}

void EncodeVariables(CEncoder& out, const TPlotFileModel& model)
{
    out.Int(static_cast<std::int32_t>(model.variables.size()));
    for (const TPlotVariable& variable : model.variables)
    {
        out.String(variable.name);
        out.String(variable.text);
        out.Int(variable.flags);
        out.Int(variable.kind);
        // Only vectors carry component indices. The count written is the model's own field, not
        // the size of the list that follows, so the model has to keep the two in agreement.
        if (variable.kind == static_cast<std::int32_t>(EPlotVariableKind::kVector))
        {
            out.Int(variable.componentCount);
            for (const std::int32_t index : variable.components)
                out.Int(index);
        }
    }
}

void EncodeGrids(CEncoder& out, const TPlotFileModel& model)
{
    // From version 7 the grids are counted and named by id. Before that, the axes of the first
    // grid stand alone, with neither count nor ids, and further grids in the model are left out.
    const bool ids = model.version >= 7;
    if (ids)
        out.Int(static_cast<std::int32_t>(model.grids.size()));
    for (const TPlotGrid& grid : model.grids)
    {
        if (ids)
        {
            out.Int(grid.id);
            out.Int(grid.parentId);
        }
        for (const std::vector<float>& axis : grid.axes)
        {
            out.Int(static_cast<std::int32_t>(axis.size()));
            out.Floats(axis.data(), axis.size());
        }
        if (!ids)
            break; // older files hold the one grid
    }
}

void EncodeComponents(CEncoder& out, const TPlotFileModel& model)
{
    out.Int(static_cast<std::int32_t>(model.components.size()));
    for (const TPlotComponentRecord& component : model.components)
    {
        out.Int(component.fileType);
        if (model.version >= 4)
            out.Int(component.shapeCode);
        out.String(component.name);
        out.String(component.link);
        if (model.version >= 7)
            out.Int(component.gridId);
        for (const std::int32_t line : component.box)
            out.Int(line);
        out.Int(component.deviceParamCount);
        out.Int(component.surfaceVariableCount);
        // Only components of file type 20 carry triangles and, from version 14, edges. For the
        // others the record ends with the two counts above.
        if (component.fileType != 20)
            continue;
        // A triangle takes 12 floats, an edge 6. The count is rounded down and the same whole
        // number is written, so count and data agree: 30 floats give 2 triangles and 24 floats,
        // and the last 6 are dropped.
        out.Int(static_cast<std::int32_t>(component.triangles.size() / 12));
        out.Floats(component.triangles.data(), component.triangles.size() / 12 * 12);
        if (model.version >= 14)
        {
            out.Int(static_cast<std::int32_t>(component.edges.size() / 6));
            out.Floats(component.edges.data(), component.edges.size() / 6 * 6);
        }
    }
}

void EncodeStep(CEncoder& out, const TPlotFileModel& model, const TPlotStep& step)
{
    out.Float(step.time);
    if (model.version >= 5)
    {
        out.Int(static_cast<std::int32_t>(step.params.size()));
        for (const TPlotModelParam& param : step.params)
        {
            // The kind is written before the value because it tells a reader which form follows:
            // one float, one integer, three floats or a string.
            out.String(param.name);
            out.String(param.quantity);
            out.Int(param.kind);
            switch (param.kind)
            {
            case 0:
                out.Float(param.real);
                break;
            case 1:
                out.Int(param.integer);
                break;
            case 2:
                out.Floats(param.vector.data(), 3);
                break;
            case 3:
                out.String(param.text);
                break;
            default:
                break; // an unknown kind has no value a reader could find
            }
        }
    }
    out.Int(static_cast<std::int32_t>(step.fields.size()));
    for (const TPlotField& field : step.fields)
    {
        out.Int(field.variableIndex);
        if (model.version >= 7)
            out.Int(static_cast<std::int32_t>(field.blocks.size()));
        // Before version 7 only the first block is written, with no block count or grid id. The
        // values have no count of their own in any version.
        for (const TPlotFieldBlock& block : field.blocks)
        {
            if (model.version >= 7)
                out.Int(block.gridId);
            out.Floats(block.values.data(), block.values.size());
            if (model.version < 7)
                break;
        }
    }
    // Neither these records nor the device parameters below are preceded by a count. The counts in
    // the file are surfaceVariableCount and deviceParamCount, written by EncodeComponents, so the
    // records of each step must match them in number and order.
    for (const std::vector<TPlotSurfaceRecord>& records : step.surfaceValues)
        for (const TPlotSurfaceRecord& record : records)
        {
            out.Int(record.variableIndex);
            out.Floats(record.values.data(), record.values.size());
        }
    for (const std::vector<TPlotDeviceRecord>& records : step.deviceParams)
        for (const TPlotDeviceRecord& record : records)
        {
            if (model.version >= 3)
                out.Int(record.code);
            out.Float(record.value);
        }
    if (model.version >= 13)
    {
        out.Int(static_cast<std::int32_t>(step.monitorPoints.size()));
        for (const TPlotMonitorRecord& point : step.monitorPoints)
        {
            out.String(point.name);
            out.Floats(point.position.data(), 3);
            out.Floats(point.values.data(), 3);
        }
    }
}

} // namespace

// Builds the whole file in memory, section after section. There is no table of offsets: a reader
// finds each section only by reading the ones before it, so the order of these calls is part of
// the format.
std::string CPlotFileWriter::Encode(const TPlotFileModel& model)
{
    std::string bytes;
    CEncoder out(bytes);
    EncodeHeader(out, model);
    EncodeVariables(out, model);
    EncodeGrids(out, model);
    EncodeComponents(out, model);
    // Already encoded bytes, so they get a length and padding but no character conversion.
    out.Bytes(model.componentData);
    if (model.version >= 8)
        out.Bytes(model.report);
    out.Int(static_cast<std::int32_t>(model.steps.size()));
    for (const TPlotStep& step : model.steps)
        EncodeStep(out, model, step);
    return bytes;
}

bool CPlotFileWriter::Write(const std::string& path, const TPlotFileModel& model,
                            std::string& cause)
{
    // The encoding is finished before the replacement begins, so the model's contents are complete
    // in memory when the disk is first touched.
    return WriteFileReplacing(path, Encode(model), cause);
}
