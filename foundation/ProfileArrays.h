// The array forms kept in binary profile values and in archives: an int array is a 32-bit
// count and that many 32-bit values; a string array is a 32-bit count and each string in the
// archive's length-prefixed form. Readers check what is left before they trust a count, and
// keep what they read before a value stops decoding.
#pragma once

#include "platform/CString.h"

#include <cstdint>
#include <span>
#include <vector>

class CArchive;

/// Appends the array's values to `values`. Throws CArchiveException (writeOnly) for a storing
/// archive and (endOfFile) when the data ends early; the values read before stay appended.
void ReadIntArray(CArchive& ar, std::vector<int>& values);
/// Throws CArchiveException (readOnly) for a loading archive.
void WriteIntArray(CArchive& ar, std::span<const int> values);

std::vector<std::uint8_t> EncodeIntArray(std::span<const int> values);
std::vector<std::uint8_t> EncodeStringArray(std::span<const CString> values);

/// Appends the values of an int array value; false when it does not decode in full (too
/// short for its count), with the values before the fault appended.
bool DecodeIntArray(std::span<const std::uint8_t> bytes, std::vector<int>& values);
/// As DecodeIntArray for a string array value.
bool DecodeStringArray(std::span<const std::uint8_t> bytes, std::vector<CString>& values);
