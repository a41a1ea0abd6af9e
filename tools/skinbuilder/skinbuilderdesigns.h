#pragma once
// The built-in designs, each a whole skin in the colours of a theme, and
// the themes of the built-in set.

#include "skinbuilderparts.h"

namespace FhSkinBuilder {

// Minimal: the node title and a few round buttons in a corner.
SkinSPtr minimal(const QDir &icons, const Theme &t);

// Full: title and description, thumbnails, floor plan with radar, popups and
// every player switch. `index` puts the thumbnails in a column on the left.
// The sound, language and floor-plan buttons show only on a tour that has
// what they open, and the row closes up behind them.
SkinSPtr full(const QDir &icons, const Theme &t, bool index);

// Phone first: a bar along the bottom with large touch targets and a
// scrolling strip of thumbnails above it.
SkinSPtr phone(const QDir &icons, const Theme &t);

// VR: hotspot markers large enough for controller rays and a node menu, a
// row of node pictures, that the player shows in front of the viewer.
SkinSPtr vr(const QDir &icons, const Theme &t);

// The colour schemes of the built-in set.
extern const Theme night, paper, slate, ink, dusk, leaf;

} // namespace FhSkinBuilder
