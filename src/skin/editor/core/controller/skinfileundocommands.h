#pragma once
// Undo commands for the skin's external files (scripts and style sheets by
// URL, loaded in list order) and local files (packed into the skin). One set
// of commands serves both lists, a kind naming the entry; this header names
// each command of each list.

#include "addskinfileundocommand.h"
#include "modifyskinfileundocommand.h"
#include "rearrangeexternalfileundocommand.h"
#include "removeskinfileundocommand.h"

using AddExternalFileUndoCommand = AddSkinFileUndoCommand<SkinExternalFileKind>;
using ModifyExternalFileUndoCommand = ModifySkinFileUndoCommand<SkinExternalFileKind>;
using RemoveExternalFileUndoCommand = RemoveSkinFileUndoCommand<SkinExternalFileKind>;
using AddLocalFileUndoCommand = AddSkinFileUndoCommand<SkinLocalFileKind>;
using ModifyLocalFileUndoCommand = ModifySkinFileUndoCommand<SkinLocalFileKind>;
using RemoveLocalFileUndoCommand = RemoveSkinFileUndoCommand<SkinLocalFileKind>;
