#pragma once
// Fills the project window's seams with the real windows of the libraries
// above it: preferences, support package, web server window, cloud browser
// and sign-in commands, the skin editor's display-name loading, the Street
// View dock. Run once by the window start-up.

class HalvoraApplication;

void installWindowSeams(HalvoraApplication *app);
