#pragma once
// Names of the application settings that steer the project model, in one
// place so that writers (the preferences dialog) and the one reader agree.

namespace FhProjectSettingKeys {
inline constexpr char loadImagesImmediately[] = "general/loadimagesimmediately";
inline constexpr char cacheUnloadImages[] = "general/cacheunloadimages";
inline constexpr char autoReload[] = "general/autoreload";
inline constexpr char usePiOutput[] = "general/usepioutput";
} // namespace FhProjectSettingKeys
