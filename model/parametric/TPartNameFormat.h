// TPartNameFormat: a part-name format with numbered slots ("pin-y%d-x%d", "C%03d") read once
// and filled many times. A generator that names thousands of parts spends more on printf's
// parsing than on anything else it does per part, so the plain integer slots are filled here
// and any other format goes to CString::Format as before.
#pragma once

#include "platform/CString.h"

#include <string>
#include <vector>

class TPartNameFormat
{
public:
    /// At most this many numbers fill a format.
    static constexpr int kMaxNumbers = 3;

    explicit TPartNameFormat(const CString& format);

    /// The format filled with the numbers in order, exactly as CString::Format gives it.
    CString Make(int first, int second = 0, int third = 0) const;

    /// Whether the format is filled here (only %d and %i slots with flags '-' or '0' and a
    /// width, and "%%"); otherwise every name goes through CString::Format, or, for a format
    /// that would read more than the three numbers or anything but ints, is the format's text.
    bool IsFilledDirectly() const { return m_direct; }

private:
    struct TSlot
    {
        /// The literal text before the slot.
        std::string text;
        int width = 0;
        bool zeroPad = false;
        bool leftAlign = false;
    };

    CString m_format;
    std::vector<TSlot> m_slots;
    /// The literal text after the last slot.
    std::string m_tail;
    bool m_direct = false;
    /// printf may fill the format with the three numbers.
    bool m_printable = false;
};
