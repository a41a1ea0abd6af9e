#pragma once
// Names of the application settings read by the project model, in one place
// so that writers (the preferences dialog) and readers agree.

namespace FhProjectSettingKeys {
inline constexpr char loadImagesImmediately[] = "general/loadimagesimmediately";
inline constexpr char cacheUnloadImages[] = "general/cacheunloadimages";
} // namespace FhProjectSettingKeys
