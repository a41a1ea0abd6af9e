#pragma once
// Settings read and written when files become tour nodes, in one place so
// that the window, the preferences and the tests use the same names.

namespace FhNodeDropSettingKeys {
// False: one file dropped on the viewer replaces the first node's input.
inline constexpr char addNewNodeOnDrop[] = "input/addnewnodeondrop";
// The folder of the last folder scan; the file dialogs start there.
inline constexpr char lastPath[] = "general/lastpath";
} // namespace FhNodeDropSettingKeys
