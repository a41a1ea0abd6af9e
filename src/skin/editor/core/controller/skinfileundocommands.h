#pragma once
// Undo commands for the skin's external files (scripts and style sheets by
// URL, loaded in list order) and local files (packed into the skin). The
// file tables hand in the list they show; the commands keep that pointer.
// An entry out of its list belongs to the command that took it out; modified
// and old-value copies belong to their command.

#include "skinundocommand.h"

#include <QList>

class SkinExternalFile;
class SkinLocalFile;

// What the shared commands below need of one kind of file entry: the class
// names their log lines carry, the log label, and which fields a modify
// writes back.
struct SkinExternalFileKind
{
    using Entry = SkinExternalFile;
    static constexpr const char *addCommand = "AddExternalFileUndoCommand";
    static constexpr const char *modifyCommand = "ModifyExternalFileUndoCommand";
    static constexpr const char *removeCommand = "RemoveExternalFileUndoCommand";
    static constexpr const char *label = " | External File: ";
    static QString describe(const Entry *entry);
    static void assign(Entry &live, const Entry &from);
};

// A rename: only the file name changes, the bytes stay.
struct SkinLocalFileKind
{
    using Entry = SkinLocalFile;
    static constexpr const char *addCommand = "AddLocalFileUndoCommand";
    static constexpr const char *modifyCommand = "ModifyLocalFileUndoCommand";
    static constexpr const char *removeCommand = "RemoveLocalFileUndoCommand";
    static constexpr const char *label = " | Local File: ";
    static QString describe(const Entry *entry);
    static void assign(Entry &live, const Entry &from);
};

template<class Kind>
class AddSkinFileUndoCommand : public SkinUndoCommand
{
public:
    using Entry = typename Kind::Entry;
    AddSkinFileUndoCommand(const QSharedPointer<SkinModel2> &model, QList<Entry *> *list, Entry *entry,
                           QUndoCommand *parent = nullptr);
    ~AddSkinFileUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    void writeLog(const char *operation) const;
    QList<Entry *> *list;
    Entry *entry;
    bool owned = false;
};

template<class Kind>
class ModifySkinFileUndoCommand : public SkinUndoCommand
{
public:
    using Entry = typename Kind::Entry;
    ModifySkinFileUndoCommand(const QSharedPointer<SkinModel2> &model, QList<Entry *> *list, int index,
                              Entry *modified, QUndoCommand *parent = nullptr);
    ~ModifySkinFileUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    void writeLog(const char *operation) const;
    void apply(const Entry *from, const char *operation);
    QList<Entry *> *list;
    int index;
    Entry *modified;
    Entry *original = nullptr;
};

// Undo puts the entry back where it stood: the order of scripts and style
// sheets is the order the page loads them in.
template<class Kind>
class RemoveSkinFileUndoCommand : public SkinUndoCommand
{
public:
    using Entry = typename Kind::Entry;
    RemoveSkinFileUndoCommand(const QSharedPointer<SkinModel2> &model, QList<Entry *> *list, Entry *entry,
                              QUndoCommand *parent = nullptr);
    ~RemoveSkinFileUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    void writeLog(const char *operation) const;
    QList<Entry *> *list;
    Entry *entry;
    int removedIndex = -1;
    bool owned = false;
};

// Both kinds are instantiated once, in skinfileundocommands.cpp.
extern template class AddSkinFileUndoCommand<SkinExternalFileKind>;
extern template class ModifySkinFileUndoCommand<SkinExternalFileKind>;
extern template class RemoveSkinFileUndoCommand<SkinExternalFileKind>;
extern template class AddSkinFileUndoCommand<SkinLocalFileKind>;
extern template class ModifySkinFileUndoCommand<SkinLocalFileKind>;
extern template class RemoveSkinFileUndoCommand<SkinLocalFileKind>;

using AddExternalFileUndoCommand = AddSkinFileUndoCommand<SkinExternalFileKind>;
using ModifyExternalFileUndoCommand = ModifySkinFileUndoCommand<SkinExternalFileKind>;
using RemoveExternalFileUndoCommand = RemoveSkinFileUndoCommand<SkinExternalFileKind>;
using AddLocalFileUndoCommand = AddSkinFileUndoCommand<SkinLocalFileKind>;
using ModifyLocalFileUndoCommand = ModifySkinFileUndoCommand<SkinLocalFileKind>;
using RemoveLocalFileUndoCommand = RemoveSkinFileUndoCommand<SkinLocalFileKind>;

class RearrangeExternalFileUndoCommand : public SkinUndoCommand
{
public:
    RearrangeExternalFileUndoCommand(const QSharedPointer<SkinModel2> &model, QList<SkinExternalFile *> *list,
                                     int oldIndex, int newIndex, QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    void writeLog(const char *operation) const;
    QList<SkinExternalFile *> *list;
    int oldIndex;
    int newIndex;
};
