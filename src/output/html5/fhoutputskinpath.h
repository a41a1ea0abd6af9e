#pragma once
// Where an output's stored skin name points: "\" read as "/", variables
// expanded with the node (else the project), a relative name taken from the
// skin (or VR skin) folder, ".fhsk" added when the name has no suffix. The
// skin step and the translations processor both resolve through it, so the
// catalogues read are the ones beside the skin that is generated.

#include <QSharedPointer>
#include <QString>

class FhPanoramaNode;
class HlvPanoramaProject;

QString fhOutputSkinPath(const QSharedPointer<HlvPanoramaProject> &project,
                         const QSharedPointer<FhPanoramaNode> &node, const QString &stored, bool vr);
