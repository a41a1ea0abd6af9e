/*
 * Nests small string builders, kf inside clip inside node inside tourXml, and loads the result
 * into a real controller held by Tour. A test calls load first, then open for a live clip or view
 * for the stored one. Edits made on the live clip go through the shared sink into the project,
 * whose animationChanged signal makes the open clips update themselves. liveTrack and storedTrack
 * print both sides in the same format, so one expected text can check either.
 */
#pragma once
// A small tour read from XML into a real controller, and clips of its nodes
// opened as the timeline opens them: with the plain edit sink that records
// every edit through the controller, and rebuilt from the project on every
// animation change (as the Animation dock rebuilds its clips).

#include "fhanimationclip.h"
#include "fhanimationeditsink.h"
#include "fhasker.h"
#include "fhenumtables.h"
#include "fhpanoprojectcontroller.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvpanoramaproject.h"
#include "skinvocabulary.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QUndoStack>
#include <memory>

namespace TimelineFixture {

// Test mode and the application names come first, so that settings and standard paths are already
// redirected when the tables are built.
inline void initEnvironment()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("FernhollowSoftware"));
    QCoreApplication::setApplicationName(QStringLiteral("HalvoraTimelineTest"));
    initEnumTables();
    skinVocabularyTables();
}

// One stored keyframe; extra is appended inside the element (handles, track id).
inline QString kf(const char *property, int time, double value, const char *type = "linear",
                  const QString &extra = QString())
{
    // The value is written with six significant digits, so a longer one reaches the XML rounded.
    // Type and extra are filled in by one call, which leaves percent signs inside extra alone.
    return QStringLiteral("<keyframe><time>%2</time><value>%3</value><property>%1</property><type>%4</type>%5"
                          "</keyframe>")
        .arg(QLatin1String(property))
        .arg(time)
        .arg(value)
        .arg(QLatin1String(type), extra);
}

// Handle times are absolute clip times, not offsets: a keyframe at 10 takes handles(5, 0, 25, 30).
inline QString handles(double inTime, double inValue, double outTime, double outValue)
{
    return QStringLiteral("<valuein><time>%1</time><value>%2</value></valuein>"
                          "<valueout><time>%3</time><value>%4</value></valueout>")
        .arg(inTime)
        .arg(inValue)
        .arg(outTime)
        .arg(outValue);
}

// extra follows the keyframes and carries clip settings such as the loop flag or the titles and
// types of additional tracks.
inline QString clip(const QString &title, int length, const QString &keyframes, const QString &extra = QString())
{
    return QStringLiteral("<clip><title>%1</title><length>%2</length>%3%4</clip>").arg(title).arg(length).arg(keyframes,
                                                                                                               extra);
}

// The enclosing panorama element is left to tourXml, so a caller can append further elements to
// the returned body.
inline QString node(const QString &id, const QString &clips)
{
    return QStringLiteral("<id>%1</id><userdata><title>%1</title></userdata>%2").arg(id, clips);
}

inline QString tourXml(const QStringList &nodeBodies, const QString &masterBody = QString())
{
    QString xml = QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour>");
    for (const QString &body : nodeBodies)
        xml += QStringLiteral("<panorama>%1</panorama>").arg(body);
    return xml + QStringLiteral("</tour><panorama><id>master</id>%1</panorama></halvoraconfig>").arg(masterBody);
}

// Member order matters: clips is declared last and so destroyed first, while the sink its clips
// point to and the controller still exist.
struct Tour
{
    QSharedPointer<FhPanoProjectController> controller = QSharedPointer<FhPanoProjectController>::create();
    FhAnimationEditSink sink{controller};
    std::vector<std::unique_ptr<FhAnimationClip>> clips;

    HlvPanoramaProjectSPtr project() const { return controller->project(); }
    QUndoStack *undo() const { return controller->undoStack(); }

    // Returns false if the loader reports an error. The undo stack is emptied after loading, so a
    // test counts its own edits from 0. Clips opened earlier stay in the vector; after a second
    // load a test opens its clip again.
    bool load(const QStringList &nodeBodies, const QString &masterBody = QString())
    {
        FhAsker::clearRecorded();
        if (controller->project()->loadProjectXml(tourXml(nodeBodies, masterBody), FhProgressSPtr()) != 0)
            return false;
        controller->clearUndoStack();
        return true;
    }

    // Null if the node is unknown or has no config. The clip belongs to the project.
    HlvConfigPanoramaAnimationClip *view(const QString &nodeId, const QString &title) const
    {
        const FhPanoramaNodeSPtr n = project()->nodeById(nodeId);
        return n && n->config() ? n->config()->clipByTitle(title) : nullptr;
    }

    FhAnimationClip *open(const QString &nodeId, const QString &title)
    {
        auto c = std::make_unique<FhAnimationClip>(&sink, project()->nodeById(nodeId), view(nodeId, title));
        // This connection refreshes the live clip after edits, undo and redo; with the clip as
        // receiver it ends when the clip is destroyed.
        QObject::connect(project().data(), &HlvPanoramaProject::animationChanged, c.get(),
                         &FhAnimationClip::updateClip);
        // One sink serves every clip of the tour, so the clip opened last sets its length.
        sink.setSinkClipLength(c->length);
        clips.push_back(std::move(c));
        return clips.back().get();
    }

    // Oldest first; a macro counts as one entry, and undone commands stay listed until a new edit
    // drops them.
    QStringList undoTexts() const
    {
        QStringList texts;
        for (int i = 0; i < undo()->count(); ++i)
            texts << undo()->text(i);
        return texts;
    }
};

// "time:value" of the live keyframes of one track, in time order.
inline QString liveTrack(FhAnimationClip *c, KeyframeProperty p, const QString &id = QString())
{
    QStringList parts;
    // A missing track gives an empty text.
    if (const FhKeyframeTrack *t = c->track(p, id)) {
        for (auto it = t->cbegin(); it != t->cend(); ++it)
            parts << QStringLiteral("%1:%2").arg(it.key()).arg(it.value()->value);
    }
    return parts.join(QLatin1Char(' '));
}

// The same of the stored keyframes, sorted by time.
inline QString storedTrack(HlvConfigPanoramaAnimationClip *v, KeyframeProperty p, const QString &id = QString())
{
    // A multimap keeps two keyframes stored at one time, so a duplicate shows up in the text
    // instead of being swallowed.
    QMultiMap<int, double> map;
    for (const HlvConfigPanoramaAnimationKeyframe *k : v->keyframes()) {
        if (k->keyframeProperty() == p && (p != KeyframePropertyAdditional || k->additionalTrackId() == id))
            map.insert(k->time(), k->value());
    }
    QStringList parts;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        parts << QStringLiteral("%1:%2").arg(it.key()).arg(it.value());
    return parts.join(QLatin1Char(' '));
}

// Adds to the present selection, so calls for several tracks add up. Times without a keyframe are
// skipped silently.
inline void select(FhAnimationClip *c, KeyframeProperty p, const QList<int> &times, const QString &id = QString())
{
    for (FhKeyframe *k : c->keyframes) {
        if (k->property == p && times.contains(k->time) && (p != KeyframePropertyAdditional || k->additionalTrackId == id))
            k->isSelected = true;
    }
    c->setKeyframesSelectionChanged();
}

} // namespace TimelineFixture
