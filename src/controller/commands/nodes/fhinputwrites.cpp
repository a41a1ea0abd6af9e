/*
 * Maps one property code to the setters for its keys, so that commands can write new and old
 * records alike through the same function. It only stores values: change signals, timestamps and
 * marking the node as changed are left to the callers.
 */
#include "fhinputwrites.h"

#include "fhcommandsupport.h"
#include "fhpanoinput.h"
#include "fhpropertycodes.h"
#include "fhurlsafevideofilename.h"
#include "hlvconfigpanoramainput.h"

namespace FhInputWrites {

QString urlSafeVideoName(HlvPanoramaProject *project, const QString &videoFile)
{
    // A URL has no local file to derive a name from, so the caller stores an empty one.
    if (videoFile.isEmpty() || videoFile.contains(QLatin1String("://")))
        return QString();
    return updateUrlSafeVideoFileName(project, videoFile);
}

void writeField(HlvPanoramaProject *project, const FhPanoramaNodeSPtr &node, HlvConfigPanoramaInput *input,
                const FhPanoInput &record, int code)
{
    // A null input makes the call a no-op, before the node is used.
    if (!input)
        return;
    switch (code) {
    case PanoInputType:
        input->setInputType(record.type);
        break;
    case PanoInputFilename:
        input->setFilename(record.filename);
        break;
    case PanoInputCubeFaceFiles:
        // Always writes every face; value() gives an empty name for an entry the record lacks,
        // which clears a leftover name from an earlier input.
        for (int face = 0; face < FhPanoInput::CubeFaceCount; ++face)
            input->setCubeFaceFileName(face, record.cubeFaceFilenames.value(face));
        break;
    case PanoInputStereoLR:
        input->setStereoLR(record.stereoLR);
        break;
    case PanoInputVideoFile:
        input->setVideoFile(record.videoFile);
        // Derived again from the video name instead of being taken from the record, so the two
        // keys stay in step. The type follows too, as it describes this file.
        input->setUrlSafeVideoFile(urlSafeVideoName(project, record.videoFile));
        input->setVideoType(record.videoType);
        break;
    case PanoInputVideoLevel:
        input->setVideoLevel(record.videoLevel);
        break;
    case PanoInputVideoType:
        input->setVideoType(record.videoType);
        break;
    case PanoInputStartOnLoad:
        input->setStartOnLoad(record.startOnLoad);
        break;
    case PanoInputStartMutedMobile:
        input->setStartMutedMobile(record.startMutedMobile);
        break;
    case PanoInputVideoEndAction:
        // The next node id is written along with the action, even when it is empty, so no target
        // of an earlier action remains.
        writeVideoEndActionKey(input, record.videoEndAction);
        input->setNextNodeId(record.nextNodeId);
        break;
    case PanoInputTargetView:
        input->setTargetView(record.targetView);
        break;
    case PanoInputHFov:
        input->setHFov(record.hFov);
        // The value is kept in two places, the input keys and the panorama object, and both must
        // change together.
        FhCommandSupport::setPanoramaHfov(node, record.hFov);
        break;
    case PanoInputLeveling:
        input->setLevelPitch(record.levelPitch);
        input->setLevelRoll(record.levelRoll);
        break;
    case PanoInputLevelPitch:
        input->setLevelPitch(record.levelPitch);
        break;
    case PanoInputLevelRoll:
        input->setLevelRoll(record.levelRoll);
        break;
    default:
        break;
    }
}

} // namespace FhInputWrites
