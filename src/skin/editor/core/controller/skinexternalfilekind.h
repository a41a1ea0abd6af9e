#pragma once
// What the skin file commands need of an external file entry (a script or
// style sheet by URL): the class names their log lines carry, the log
// label, and which fields a modify writes back.

#include "skinexternalfile.h"

struct SkinExternalFileKind
{
    using Entry = SkinExternalFile;
    static constexpr const char *addCommand = "AddExternalFileUndoCommand";
    static constexpr const char *modifyCommand = "ModifyExternalFileUndoCommand";
    static constexpr const char *removeCommand = "RemoveExternalFileUndoCommand";
    static constexpr const char *label = " | External File: ";
    static QString describe(const Entry *entry) { return entry ? entry->url : QString(); }
    static void assign(Entry &live, const Entry &from)
    {
        live.fileType = from.fileType;
        live.url = from.url;
    }
};
