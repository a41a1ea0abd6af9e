/*
 * Copies one field, or a small group that belongs together, from an input record to the stored
 * input of a node, chosen by a numeric code. Two fields have side effects: a video file also
 * stores its URL-safe name and its type, and a field of view is also handed to the node's
 * panorama. Codes without a case leave the input untouched.
 */
#include "fhinputwrites.h"

#include "fhcommandsupport.h"
#include "fhpanoinput.h"
#include "fhurlsafevideofilename.h"
#include "hlvconfigpanoramainput.h"

namespace FhInputWrites {

QString urlSafeVideoName(HlvPanoramaProject *project, const QString &videoFile)
{
    if (videoFile.isEmpty() || videoFile.contains(QLatin1String("://")))
        return QString();
    return updateUrlSafeVideoFileName(project, videoFile);
}

void writeField(HlvPanoramaProject *project, const FhPanoramaNodeSPtr &node, HlvConfigPanoramaInput *input,
                const FhPanoInput &record, int code)
{
    if (!input)
        return;
    switch (code) {
    case 0:
        input->setInputType(record.type);
        break;
    case 1:
        input->setFilename(record.filename);
        break;
    case 2:
        // All faces are written; value() gives an empty name for one the record lacks, which
        // clears the old entry.
        for (int face = 0; face < FhPanoInput::CubeFaceCount; ++face)
            input->setCubeFaceFileName(face, record.cubeFaceFilenames.value(face));
        break;
    case 3:
        input->setStereoLR(record.stereoLR);
        break;
    case 4:
        input->setVideoFile(record.videoFile);
        input->setUrlSafeVideoFile(urlSafeVideoName(project, record.videoFile));
        input->setVideoType(record.videoType);
        break;
    case 6:
        input->setVideoLevel(record.videoLevel);
        break;
    case 7:
        input->setVideoType(record.videoType);
        break;
    case 8:
        input->setStartOnLoad(record.startOnLoad);
        break;
    case 9:
        input->setStartMutedMobile(record.startMutedMobile);
        break;
    case 10:
        writeVideoEndActionKey(input, record.videoEndAction);
        input->setNextNodeId(record.nextNodeId);
        break;
    case 11:
        input->setTargetView(record.targetView);
        break;
    case 12:
        input->setHFov(record.hFov);
        // The stored value alone would leave the node's panorama at its former field of view.
        FhCommandSupport::setPanoramaHfov(node, record.hFov);
        break;
    case 13:
        input->setLevelPitch(record.levelPitch);
        input->setLevelRoll(record.levelRoll);
        break;
    case 14:
        input->setLevelPitch(record.levelPitch);
        break;
    case 15:
        input->setLevelRoll(record.levelRoll);
        break;
    default:
        break;
    }
}

} // namespace FhInputWrites
