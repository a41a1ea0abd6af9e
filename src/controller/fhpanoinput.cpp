/*
 * Carries a node's input settings between the project's config view and a plain value that can be
 * edited and kept. Every constructor first sizes the name lists, and readFromConfig then fills
 * them by index, relying on those sizes. When the type changes between automatic and cube faces,
 * applyInputTypeChange moves the file names, telling the direction by comparing the view, which
 * still holds the old type, with the new type in this value. The video end action is stored as a
 * keyword and translated both ways through one table.
 */
#include "fhpanoinput.h"

#include "fhenumtables.h"
#include "fhpanoramanode.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"

namespace {
const QByteArray VideoEndActionKey = QByteArrayLiteral("videoendaction");

struct EndActionKeyword
{
    int action;
    const char *keyword;
};
// Reading and writing both search this table, so one row is enough for an action to survive being
// stored and read back.
const EndActionKeyword EndActionKeywords[] = {
    {VideoEndLoop, "loop"}, {VideoEndStop, "stop"}, {VideoEndExit, "exit"}, {VideoEndOpenNode, "opennode"},
};

QStringList emptyList(int count)
{
    return QStringList(count, QString());
}
} // namespace

int readVideoEndActionKey(const FhConfigNode *view)
{
    if (!view)
        return VideoEndLoop;
    const QString text = view->getString(VideoEndActionKey);
    for (const EndActionKeyword &k : EndActionKeywords) {
        if (text == QLatin1String(k.keyword))
            return k.action;
    }
    return VideoEndLoop;
}

void writeVideoEndActionKey(FhConfigNode *view, int action)
{
    if (!view)
        return;
    for (const EndActionKeyword &k : EndActionKeywords) {
        if (k.action == action) {
            view->setString(VideoEndActionKey, QString::fromLatin1(k.keyword));
            return;
        }
    }
}

FhPanoInput::FhPanoInput()
    : cubeFaceFilenames(emptyList(CubeFaceCount)), altVideoFiles(emptyList(AltVideoCount)),
      urlSafeAltVideoFiles(emptyList(AltVideoCount))
{
}

FhPanoInput::FhPanoInput(HlvConfigPanoramaInput *view)
    : FhPanoInput()
{
    if (view)
        readFromConfig(view);
}

FhPanoInput::FhPanoInput(const FhPanoramaNodeSPtr &node)
    : FhPanoInput()
{
    HlvConfigPanorama *cfg = node ? node->config() : nullptr;
    if (cfg && cfg->input())
        readFromConfig(cfg->input());
}

void FhPanoInput::readFromConfig(HlvConfigPanoramaInput *view)
{
    if (!view)
        return;
    type = view->inputType();
    filename = view->filename();
    for (int face = 0; face < CubeFaceCount; ++face)
        cubeFaceFilenames[face] = view->cubeFaceFileName(face);
    stereoLR = view->stereoLR();
    videoFile = view->videoFile();
    for (int i = 0; i < AltVideoCount; ++i)
        altVideoFiles[i] = view->altVideoFileName(i);
    videoLevel = view->videoLevel();
    for (int i = 0; i < AltVideoCount; ++i)
        urlSafeAltVideoFiles[i] = view->urlSafeAltVideoFileName(i);
    videoType = view->videoType();
    startOnLoad = view->startOnLoad();
    startMutedMobile = view->startMutedMobile();
    videoEndAction = readVideoEndActionKey(view);
    nextNodeId = view->nextNodeId();
    targetView = view->targetView();
    hFov = view->hFov();
    levelPitch = view->levelPitch();
    levelRoll = view->levelRoll();
}

void FhPanoInput::applyInputTypeChange(HlvConfigPanoramaInput *view, const FhPanoramaNodeSPtr &node)
{
    if (!view || !node)
        return;
    if (view->inputType() == InputTypeAuto && type == InputTypeCubeFaces) {
        // The existence check needs the resolved name: a project-relative
        // name would otherwise be looked up beside the working folder.
        const QString source = node->inputFilename(true);
        const QStringList faces = node->cubeFaceFilenames(source, true);
        // With fewer than six names nothing is touched and the single file name stays. It is
        // cleared only after all six faces have been filled.
        if (faces.size() >= CubeFaceCount) {
            for (int face = 0; face < CubeFaceCount; ++face)
                cubeFaceFilenames[face] = node->expandFilename(faces.at(face), true);
            filename.clear();
        }
    }
    // On the way back the first face becomes the single file name and the other five are dropped.
    // If the view has no first face, nothing moves, so the face names are not lost.
    if (view->inputType() == InputTypeCubeFaces && type == InputTypeAuto && !view->cubeFaceFileName(0).isEmpty()) {
        filename = view->cubeFaceFileName(0);
        for (int face = 0; face < CubeFaceCount; ++face)
            cubeFaceFilenames[face].clear();
    }
}
