#pragma once
// The program's identity, fixed at build time. One place, so that the version
// line, the project file and the generated outputs agree.

namespace FhBuildInfo {
inline constexpr char applicationName[] = "Halvora";
inline constexpr char organizationName[] = "FernhollowSoftware";
inline constexpr char version[] = "7.0.7";
inline constexpr char buildRevision[] = "20014";
inline constexpr char commitId[] = "466427f3";
inline constexpr char buildDate[] = __DATE__;
inline constexpr char buildTime[] = __TIME__;
} // namespace FhBuildInfo
