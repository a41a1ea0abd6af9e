// FhSkinController: the skin's sounds, its external and local files, and
// the canvas settings.

#include "fhskincontroller.h"

#include "fhproject.h"
#include "modifyskinsettingscommand.h"
#include "skineditorhost.h"
#include "skinfileundocommands.h"
#include "skinundomacro.h"
#include "soundundocommands.h"

#include <QFileInfo>

void FhSkinController::slotAddSound()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    // Without a window there is nobody to ask for files.
    if (!document || !m_undoStack || !m_dialog)
        return;
    const QStringList files =
        m_dialog->chooseFiles(tr("Add mp3 Sound"), FhSoundFile::fileDialogFilter(), m_dialog->lastFolder());
    slotAddMultipleSounds(files);
}

void FhSkinController::slotAddMultipleSounds(QStringList sounds)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack)
        return;
    {
        const SkinUndoMacro macro(m_undoStack, sounds.size() > 1 ? tr("Add Sounds") : QString());
        for (const QString &file : std::as_const(sounds))
            slotAddOneSound(file);
    }
    document->refresh();
}

void FhSkinController::slotAddOneSound(QString filename)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || filename.isEmpty() || !QFileInfo::exists(filename))
        return;
    // The id keeps what survives as plain ASCII; other letters are replaced.
    const QString id = QString::fromUtf8(QFileInfo(filename).baseName().toLatin1());
    auto *command = new CreateSoundUndoCommand(document, id);
    QFile file(filename);
    if (file.open(QIODevice::ReadOnly))
        command->data = file.readAll();
    command->setText(tr("Add Sound"));
    m_undoStack->push(command);
}

void FhSkinController::slotModifySound(SkinSound *sound, SkinSound *modifySound,
                                       SkinPropertyIds::PropertiesElements modifyProperty)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !sound || !modifySound) {
        delete modifySound;
        return;
    }
    pushNamed<ModifySoundUndoCommand>(m_undoStack, tr("Modify Sound"), document, sound, modifySound, modifyProperty);
    document->refresh();
}

void FhSkinController::slotDeleteSound(SkinSound *sound)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !sound)
        return;
    pushNamed<DeleteSoundUndoCommand>(m_undoStack, tr("Delete Sound"), document, sound);
    document->refresh();
}

void FhSkinController::slotAddExternalFile(SkinExternalFile *extFile, QList<SkinExternalFile *> *externalFiles)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !extFile || !externalFiles)
        return;
    pushNamed<AddExternalFileUndoCommand>(m_undoStack, tr("Add External File"), document, externalFiles, extFile);
}

void FhSkinController::slotRemoveExternalFile(SkinExternalFile *extFile, QList<SkinExternalFile *> *externalFiles)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !extFile || !externalFiles)
        return;
    pushNamed<RemoveExternalFileUndoCommand>(m_undoStack, tr("Remove External File"), document, externalFiles,
                                             extFile);
}

void FhSkinController::slotModifyExternalFile(int index, SkinExternalFile *modifiedExtFile,
                                              QList<SkinExternalFile *> *externalFiles)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !modifiedExtFile || !externalFiles) {
        delete modifiedExtFile;
        return;
    }
    pushNamed<ModifyExternalFileUndoCommand>(m_undoStack, tr("Modify External File"), document, externalFiles, index,
                                             modifiedExtFile);
}

void FhSkinController::slotRearrangeExternalFile(int oldIndex, int newIndex, QList<SkinExternalFile *> *externalFiles)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !externalFiles)
        return;
    pushNamed<RearrangeExternalFileUndoCommand>(m_undoStack, tr("Rearrange External File"), document, externalFiles,
                                                oldIndex, newIndex);
}

void FhSkinController::slotAddLocalFile(SkinLocalFile *localFile, QList<SkinLocalFile *> *localFiles)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !localFile || !localFiles)
        return;
    pushNamed<AddLocalFileUndoCommand>(m_undoStack, tr("Add Local File"), document, localFiles, localFile);
}

void FhSkinController::slotModifyLocalFile(int index, SkinLocalFile *modifiedLocalFile,
                                           QList<SkinLocalFile *> *localFiles)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !modifiedLocalFile || !localFiles) {
        delete modifiedLocalFile;
        return;
    }
    pushNamed<ModifyLocalFileUndoCommand>(m_undoStack, tr("Modify Local File"), document, localFiles, index,
                                          modifiedLocalFile);
}

void FhSkinController::slotRemoveLocalFile(SkinLocalFile *localFile, QList<SkinLocalFile *> *localFiles)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !localFile || !localFiles)
        return;
    pushNamed<RemoveLocalFileUndoCommand>(m_undoStack, tr("Remove Local File"), document, localFiles, localFile);
}

void FhSkinController::slotModifySkinSettings(int value, SkinPropertyIds::CanvasProperties prop)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack)
        return;
    pushNamed<ModifySkinSettingsCommand>(m_undoStack, tr("Modify Skin Settings"), document, value, prop);
    emit signalUpdateEditor();
}

void FhSkinController::slotModifySkinSettings(QString value, SkinPropertyIds::CanvasProperties prop)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack)
        return;
    pushNamed<ModifySkinSettingsCommand>(m_undoStack, tr("Modify Skin Settings"), document, value, prop);
}
