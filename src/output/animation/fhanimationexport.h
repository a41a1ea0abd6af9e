#pragma once
// FhAnimationExport: one animation (video) export of a tour animation, as far
// as its model goes: the clips of the animation's sequence placed one after
// the other on the export time line, the frame count and the distinct
// (node, clip) pairs. Owns its clips; the views are the project's.

#include "fhanimationoutputclip.h"
#include "fhprogress.h"
#include "hlvpanoramaproject.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QWeakPointer>

class HlvConfigPanoramaAnimation;
class HlvConfigPanoramaOutputAnimation;

class FhAnimationExport : public QObject
{
public:
    FhAnimationExport(HlvPanoramaProjectSPtr project, HlvConfigPanoramaAnimation *animation,
                      HlvConfigPanoramaOutputAnimation *outputItem);
    ~FhAnimationExport() override;

    // One render run (FhAnimationRenderRun): lastFrame -1 is frameCount; a
    // clip title renders that clip of that node alone.
    int renderAnimation(FhProgressSPtr progress, int firstFrame = 0, int lastFrame = -1,
                        const QString &clipTitle = QString(), const QString &nodeId = QString());

    // The files such a run would write (FhAnimationRenderRun::filesToWrite).
    QStringList filesToWrite(int firstFrame = 0, int lastFrame = -1, const QString &clipTitle = QString(),
                             const QString &nodeId = QString());

    int frameCount = 0;
    QList<QPair<QString, QString>> clipPairs;
    int totalDuration = 0;
    QList<FhAnimationOutputClip *> clips;
    FhAnimationOutputClip *currentClip = nullptr;
    QString ffmpegPath;

private:
    void buildClips();

    QWeakPointer<HlvPanoramaProject> m_project;
    HlvConfigPanoramaAnimation *m_animation = nullptr;
    HlvConfigPanoramaOutputAnimation *m_outputItem = nullptr;
};
