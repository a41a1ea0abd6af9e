#pragma once
// The diagnostics a directory and its entries print, spelt once for both.

namespace FhTiffIFDText {
inline constexpr char invalidFormatMessage[] = "Exif: Invalid format";
} // namespace FhTiffIFDText
