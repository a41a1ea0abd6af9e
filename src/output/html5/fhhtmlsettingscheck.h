#pragma once
// FhHtmlSettingsCheck: the HTML5 writer's checks before anything is written:
// file name patterns that would give two nodes, faces, levels, tiles or
// smaller copies one file (the player would show the same picture for all of
// them), and levels too small to be written.

#include "fhhtmlpanorama.h"

#include <QHash>
#include <QPair>
#include <QString>

class FhHtmlSettingsCheck
{
public:
    explicit FhHtmlSettingsCheck(FhHtmlPanorama &writer);

    // Empty when the output can be written, else why not. Touches no file.
    QString refusedSettings();

private:
    // The refusals for one node. What the nodes before it use: patterns maps
    // a node-expanded tile pattern to its node's title, files a
    // single-resolution path to its node's id and file.
    QString refusedTileNames(const FhPanoramaNodeSPtr &node, QHash<QString, QString> &patterns);
    QString refusedFaceNames(const FhPanoramaNodeSPtr &node,
                             QHash<QString, QPair<QString, FhHtmlPanorama::FaceFile>> &files);

    FhHtmlPanorama &m_writer;
};
