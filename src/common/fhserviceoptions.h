#pragma once
// FhServiceOptions: where the libraries find the outside tools and services
// they call (FFmpeg, the video service's key). The application installs the
// value it read from the stored settings (keys in fhsettingkeys.h); the
// libraries take the installed one.

#include <QString>

struct FhServiceOptions
{
    // FFmpeg's executable; empty when none is chosen.
    QString ffmpegExecutable;
    // The key of the video service's data interface, blanks trimmed; empty when none.
    QString youTubeApiKey;

    static FhServiceOptions current();
    static void setCurrent(const FhServiceOptions &options);
};
