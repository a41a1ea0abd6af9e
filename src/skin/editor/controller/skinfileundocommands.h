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

class AddExternalFileUndoCommand : public SkinUndoCommand
{
public:
    AddExternalFileUndoCommand(const QSharedPointer<SkinModel2> &model, QList<SkinExternalFile *> *list,
                               SkinExternalFile *entry, QUndoCommand *parent = nullptr);
    ~AddExternalFileUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    QList<SkinExternalFile *> *list;
    SkinExternalFile *entry;
    bool owned = false;
};

class ModifyExternalFileUndoCommand : public SkinUndoCommand
{
public:
    ModifyExternalFileUndoCommand(const QSharedPointer<SkinModel2> &model, QList<SkinExternalFile *> *list, int index,
                                  SkinExternalFile *modified, QUndoCommand *parent = nullptr);
    ~ModifyExternalFileUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    void writeLog(const char *operation) const;
    QList<SkinExternalFile *> *list;
    int index;
    SkinExternalFile *modified;
    SkinExternalFile *original = nullptr;
};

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

// Undo puts the entry back where it stood: the order of scripts and style
// sheets is the order the page loads them in.
class RemoveExternalFileUndoCommand : public SkinUndoCommand
{
public:
    RemoveExternalFileUndoCommand(const QSharedPointer<SkinModel2> &model, QList<SkinExternalFile *> *list,
                                  SkinExternalFile *entry, QUndoCommand *parent = nullptr);
    ~RemoveExternalFileUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    QList<SkinExternalFile *> *list;
    SkinExternalFile *entry;
    int removedIndex = -1;
    bool owned = false;
};

class AddLocalFileUndoCommand : public SkinUndoCommand
{
public:
    AddLocalFileUndoCommand(const QSharedPointer<SkinModel2> &model, QList<SkinLocalFile *> *list, SkinLocalFile *entry,
                            QUndoCommand *parent = nullptr);
    ~AddLocalFileUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    QList<SkinLocalFile *> *list;
    SkinLocalFile *entry;
    bool owned = false;
};

// A rename: only the file name changes, the bytes stay.
class ModifyLocalFileUndoCommand : public SkinUndoCommand
{
public:
    ModifyLocalFileUndoCommand(const QSharedPointer<SkinModel2> &model, QList<SkinLocalFile *> *list, int index,
                               SkinLocalFile *modified, QUndoCommand *parent = nullptr);
    ~ModifyLocalFileUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    void writeLog(const char *operation) const;
    QList<SkinLocalFile *> *list;
    int index;
    SkinLocalFile *modified;
    SkinLocalFile *original = nullptr;
};

// Undo puts the entry back where it stood, as for external files.
class RemoveLocalFileUndoCommand : public SkinUndoCommand
{
public:
    RemoveLocalFileUndoCommand(const QSharedPointer<SkinModel2> &model, QList<SkinLocalFile *> *list,
                               SkinLocalFile *entry, QUndoCommand *parent = nullptr);
    ~RemoveLocalFileUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    QList<SkinLocalFile *> *list;
    SkinLocalFile *entry;
    int removedIndex = -1;
    bool owned = false;
};
