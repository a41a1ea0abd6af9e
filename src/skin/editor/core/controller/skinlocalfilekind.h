#pragma once
// What the skin file commands need of a local file entry (packed into the
// skin): the class names their log lines carry, the log label, and which
// fields a modify writes back. A modify is a rename: only the file name
// changes, the bytes stay.

#include "skinlocalfile.h"

struct SkinLocalFileKind
{
    using Entry = SkinLocalFile;
    static constexpr const char *addCommand = "AddLocalFileUndoCommand";
    static constexpr const char *modifyCommand = "ModifyLocalFileUndoCommand";
    static constexpr const char *removeCommand = "RemoveLocalFileUndoCommand";
    static constexpr const char *label = " | Local File: ";
    static QString describe(const Entry *entry) { return entry ? entry->fileName : QString(); }
    static void assign(Entry &live, const Entry &from) { live.fileName = from.fileName; }
};
