#pragma once
// FhOutputOptions: the user's options of the tour writers (the remapped cube
// kept for the player, chroma subsampling of transformation images, a player
// script other than the built-in one). The application installs the value it
// read from the stored settings; the writers take the installed one.

#include <QString>

struct FhOutputOptions
{
    // The remapped cube is kept for the player (default false).
    bool cacheRemapCube = false;
    // Transformation and animation images subsample their chroma (default false).
    bool colorSubsampling = false;
    // The player script's path; empty for the built-in one.
    QString playerSource;

    static FhOutputOptions current();
    static void setCurrent(const FhOutputOptions &options);
};
