#pragma once
// The program's own resource bundles built from resources/: the interface
// translations (":/translations") and the application's files under
// ":/resources/" (the configuration document, the symbol font, the script
// libraries of tours under ":/resources/3rdparty"). They live in
// a static library, so whoever reads them calls this first; it is cheap and
// may be called any number of times.

void initHalvoraResources();
