#pragma once

#include "fhanimationkeyframecurve.h"
#include "fhenumtables.h"
#include "fhkeyframe.h"
#include "fhpanoramanode.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvpanoramaproject.h"
#include <QDomDocument>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

// Keyframe clipboard text: a document with the root "keyframes" holding
// "additionalTrack" descriptors and "keyframe" elements.
struct FhKeyframeClipboard
{
    struct Track
    {
        QString id;
        QString title;
        QString type;
    };
    static const char *rootTag() { return "keyframes"; }
    static const char *trackTag() { return "additionalTrack"; }
    static const char *keyframeTag() { return "keyframe"; }

    // Parses clipboard text; false unless it parses with the root "keyframes".
    // Tracks count only with all three attributes; keyframe views are built
    // over the document's elements and go to the caller (pasteKeyframes
    // takes and deletes them).
    bool parse(const QString &text);

    QDomDocument document;
    QList<Track> tracks;
    QList<HlvConfigPanoramaAnimationKeyframe *> keyframes;
};
