#pragma once
// Names of the settings the project controller reads and writes, in one
// place so that the window and the tests use the same ones.

namespace FhControllerSettingKeys {
inline constexpr char recentFiles[] = "general/recentfiles";
inline constexpr char nativeDialogs[] = "general/nativedialogs";
// Set by the "Do not show this message again" box of the copy question.
inline constexpr char ignoreCopyToTour[] = "ignoremessage/copytotour";
inline constexpr char copyToTourMessageId[] = "copytotour";
// False once the user silenced the report after a copy to tour nodes.
inline constexpr char showCopyMessage[] = "general/showcopymessage";
} // namespace FhControllerSettingKeys
