#pragma once
// The factors between degrees and radians, written once: a copy in each file
// collides with the next one when files are compiled together.

namespace FhAngles {

inline constexpr double pi = 3.14159265358979323846;
inline constexpr double degToRad = 0.017453292519943295;
inline constexpr double radToDeg = 57.29577951308232;

} // namespace FhAngles
