#pragma once
// FhNodeSources: the files a node's picture is made of and the settings of
// its patches, as one list for every record of a file derived from the
// picture (tiles, preview strip, thumbnails, node images, cube faces).

#include <QStringList>

class FhPanoramaNode;

namespace FhNodeSources {

// The node's picture (or the six faces of its set; one face of a set stands
// for all six), then every picture a patch paints into it, the master
// node's patches too in a tour.
QStringList files(const FhPanoramaNode &node);
// One line per patch with every value that places or shapes it.
QStringList patchLines(const FhPanoramaNode &node);

} // namespace FhNodeSources
