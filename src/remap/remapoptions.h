#pragma once
// RemapOptions: the user's options of the remapping threads (a sampling
// footprint widened to the scale change, against aliasing). The application
// installs the value it read from the stored settings; a remap thread takes
// the installed one when it is made.

struct RemapOptions
{
    // The widened footprint ("image/antialiasing", default true).
    bool antialiasing = true;

    static RemapOptions current();
    static void setCurrent(const RemapOptions &options);
};
