#pragma once

#include "fhangles.h"

// Radians per degree, the factor the view code multiplies angles by; its
// files name it Deg or Rad.
namespace FhViewerAngles {

inline constexpr double Deg = FhAngles::degToRad;
inline constexpr double Rad = FhAngles::degToRad;

} // namespace FhViewerAngles
