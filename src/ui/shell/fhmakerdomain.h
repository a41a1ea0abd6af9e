#pragma once
// The maker's web domain: the organisation domain of the settings in both
// start-ups. A value of the build, in one place.

namespace FhMakerDomain {
inline constexpr char domain[] = "halvora.example";
} // namespace FhMakerDomain
