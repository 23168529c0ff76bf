// DxfGroupFilter: the DXF text that the artwork hands to dxflib. Only the groups of what the
// artwork collects pass (the sections and their header, LAYER table entries, blocks,
// polylines with their vertices, lightweight polylines, solids and inserts); every other
// object is left out before dxflib sees it, so that none of dxflib's readers of counted lists
// (splines, hatches, leaders, line types) meets counts that outside bytes made up. A
// lightweight polyline's vertex count is set to the vertices it really holds, and lines are
// cut to a length dxflib reads whole.
#pragma once

#include <string>
#include <string_view>

/// Lines longer than this are cut to it.
inline constexpr std::size_t kDxfMaxLineLength = 1000;

/// The groups of `text` that the artwork reads, each as a code line (the code as a plain
/// number) and a value line (without trailing blanks), ended by "\n".
std::string FilterArtworkDxf(std::string_view text);

/// Reads the groups of filtered text one after another.
class CDxfGroupCursor
{
public:
    explicit CDxfGroupCursor(std::string_view text) : m_text(text) {}
    /// The next group; false at the end.
    bool Next(int& code, std::string_view& value);

private:
    bool NextLine(std::string_view& line);

    std::string_view m_text;
    std::size_t m_pos = 0;
};
