#pragma once
// FhProjectOptions: the user's options of the project model and its image
// loading (keys in fhsettingkeys.h). The application installs the
// value it read from the stored settings; a project and its load thread take
// the installed one when they are made.

struct FhProjectOptions
{
    // Node images are read as soon as a project opens (default true).
    bool loadImagesImmediately = true;
    // Images of nodes not shown are let go of (default false).
    bool cacheUnloadImages = false;
    // A photo changed on disk is read again while the project is open (default true).
    bool autoReload = true;
    // Cube faces are sized by the picture's width over pi instead of over four (default false).
    bool usePiOutput = false;

    static FhProjectOptions current();
    static void setCurrent(const FhProjectOptions &options);
};
