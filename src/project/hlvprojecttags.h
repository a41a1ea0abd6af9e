#pragma once
// HlvProjectTags: the tags of a project: the user's tags of its nodes, the
// tags of the master's floor-plan images, and the tags muted in the master's
// user data. Reads the project it is made for; muting writes the master's
// user data only.

#include <QStringList>
#include <QVariantMap>

class HlvPanoramaProject;

class HlvProjectTags
{
public:
    explicit HlvProjectTags(const HlvPanoramaProject &project);

    // User tags of all nodes, each once, in node order.
    QStringList all() const;
    // Tags of the master's floor plan images, each once.
    QStringList floorplan() const;
    QStringList muted() const;
    // Mutes or unmutes the tag; false when it already was (nothing written).
    bool setMuted(const QString &tag, bool mute) const;
    // The automatic tags that are not muted, in table order.
    QStringList unmutedAuto() const;
    QVariantMap exportAuto() const;

private:
    const HlvPanoramaProject &m_project;
};
