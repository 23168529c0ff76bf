// What the detailed package panels check across their pages: the shared messages and the span
// of one row of leads.
#pragma once

inline constexpr unsigned int kMoldTooWide = 5035;
inline constexpr unsigned int kLeadRowTooLong = 5036;
inline constexpr unsigned int kLeadTooWide = 5037;
inline constexpr unsigned int kPaddleTooLarge = 5038;
inline constexpr unsigned int kAttachTooThick = 5039;
inline constexpr unsigned int kLeadPitchTooSmall = 5040;
inline constexpr unsigned int kDieTooLarge = 4978;
/// The TO-220 leads run between the package's front edge and the seating plane.
inline constexpr unsigned int kNoRoomForLeads = 5098;

/// One row of `count` leads of the width on the pitch.
struct TLeadRow
{
    int count;
    double pitch;
    double width;

    /// From the first lead's outer edge to the last one's.
    double Span() const { return (count - 1) * pitch + width; }
};
