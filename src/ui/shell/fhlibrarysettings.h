#pragma once
// The one reader of the stored settings that steer the headless libraries:
// the outside tools and services they call, the data folders, the codecs,
// the remapping threads, the tiler, the tile cache, the project model and
// its image loading, the tour writers, the controller's questions and
// dialogs, the publishing clients (their services' addresses and the tokens
// earlier versions stored). The window and the console call apply() once at start, and the
// window again whenever it stores one of them (the preferences, a "Do not
// show this message again" box); the libraries take the values installed.

namespace FhLibrarySettings {
// Reads every such setting (keys and defaults as the preferences store them)
// and installs the values, and the controller's store in the settings.
void apply();
} // namespace FhLibrarySettings
