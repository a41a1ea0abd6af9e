#pragma once
// The component library: packages of single elements and panels, icons with
// their "_o" and "_a" variants and Lottie animations, in category folders.

#include <QDir>

namespace FhSkinBuilder {

// Writes the library below `out` ("skincomponents/<category>/", with each
// category's "info.json"), after removing what an earlier run left there;
// the errors go to stderr. Returns the number of files that failed.
int writeComponents(const QDir &icons, const QDir &out);

} // namespace FhSkinBuilder
