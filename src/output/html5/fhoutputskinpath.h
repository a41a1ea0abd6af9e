#pragma once
// Where an output's stored skin name points, by the project's one resolution
// (resolveSkinFilename) with variables expanded by the node. The skin step
// and the translations processor both resolve through it, so the catalogues
// read are the ones beside the skin that is generated.

#include <QSharedPointer>
#include <QString>

class FhPanoramaNode;
class HlvPanoramaProject;

QString fhOutputSkinPath(const QSharedPointer<HlvPanoramaProject> &project,
                         const QSharedPointer<FhPanoramaNode> &node, const QString &stored, bool vr);
