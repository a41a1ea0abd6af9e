#pragma once
// Texts, file names and result codes of the animation video export, in one
// place so the render run, the FFmpeg runner, its dialog and the tests agree.
// Translated in the context "FhAnimationExport".

#include <QCoreApplication>
#include <QString>

namespace FhAnimationTexts {

inline constexpr char context[] = "FhAnimationExport";

inline constexpr char extractFrames[] = "Extract animation frames:";
inline constexpr char generateMovie[] = "Generate Movie:";
inline constexpr char frameOf[] = "Frame %1 of %2";
inline constexpr char blendFailed[] = "Error blending motion blur frames!";
inline constexpr char running[] = "...running...";
inline constexpr char failed[] = "Failed!";
inline constexpr char error[] = "Error!";
inline constexpr char failedToStart[] =
    "FFmpeg failed to start!\nEither the FFmpeg executable file is missing, or you may have insufficient "
    "permissions to invoke the program.";
inline constexpr char crashed[] = "FFmpeg has crashed!";
inline constexpr char unknownError[] = "An unknown error occurred!";
inline constexpr char exitFailed[] = "FFmpeg ended with exit code %1:\n%2";
inline constexpr char notLocal[] = "FFmpeg is given local files only, not \"%1\".";
inline constexpr char outsideFolder[] = "\"%1\" lies outside the output folder \"%2\".";
// The output's file name, a frame's name, the name's suffix, the picture suffixes.
inline constexpr char notAPicture[] =
    "The output's file name \"%1\" is for the pictures of the frames (\"%2\" and on), and .%3 is no picture "
    "format: the name must end in %4. The video is written beside them, named after it with .mp4.";
// The same for a name without a suffix: the output's file name, a frame's
// name, the picture suffixes.
inline constexpr char noPictureSuffix[] =
    "The output's file name \"%1\" is for the pictures of the frames (\"%2\" and on), and it names no picture "
    "format: the name must end in %3. The video is written beside them, named after it with .mp4.";
inline constexpr char frameNotWritten[] = "The picture of frame %1 could not be written to \"%2\".";
inline constexpr char noTempFolder[] = "No temporary folder for the video frames could be made.";
inline constexpr char oddVideoSize[] =
    "The video cannot be encoded at %1 x %2: H.264 needs an even width and height. Change the output's size and "
    "render again.";
inline constexpr char ffmpegMissing[] =
    "The movie was not generated: the FFmpeg executable \"%1\" was not found (setting \"ffmpeg/executable\").";

inline QString tr(const char *text)
{
    return QCoreApplication::translate(context, text);
}

// Name stem of the private per-run folder of extracted video frames.
inline constexpr char tempFolderStem[] = "fhsw_animoutput_frames";
// FFmpeg's pattern of extracted frames and the name of one of them.
inline constexpr char extractPattern[] = "frame-%6d.bmp";
inline QString extractedFrameName(int n)
{
    return QStringLiteral("frame-%1.bmp").arg(n, 6, 10, QLatin1Char('0'));
}
// Protocol prefix that keeps FFmpeg from reading a name as a URL or option.
inline constexpr char localPrefix[] = "file:";

} // namespace FhAnimationTexts

// Result codes of the render run and of one frame.
namespace FhAnimationResult {
inline constexpr int Ok = 0;
inline constexpr int Cancelled = 1;   // also: unknown clip, failed frame extraction
inline constexpr int OutsideClip = -1;
inline constexpr int BlendFailed = -6;
inline constexpr int SaveFailed = -7;
inline constexpr int EncodingFailed = -8;  // FFmpeg missing or failed on the movie
inline constexpr int RemapFailed = -100;
inline constexpr int ScratchFailed = -101;
inline constexpr int ScaleFailed = -102;
inline constexpr int ImageNotCreated = 1001;
} // namespace FhAnimationResult
