#pragma once
// Names of application settings read or written by the shared services, in
// one place so that writers and readers agree.

namespace FhSettingKeys {
inline constexpr char ffmpegExecutable[] = "ffmpeg/executable";
inline constexpr char youTubeApiKey[] = "services/youtubeapikey";
} // namespace FhSettingKeys
