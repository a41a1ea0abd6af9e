#pragma once
// FhOutputEraseButton: the Output dock's "Erase Output Folder" button beside
// the output folder (a long press keeps the tiles): refuses the folders
// FhOutputFolderErase says must never go, asks, erases and says what failed,
// through the asker. Reads the project through the controller; texts in the
// dock's context.

#include "hlvconfigpanoramaoutputitem.h"

#include <QPointer>
#include <QSharedPointer>
#include <QToolButton>

class FhPanoProjectController;

class FhOutputEraseButton : public QToolButton
{
    Q_OBJECT
public:
    // activeOutput: the dock's output, the one whose folder is erased.
    FhOutputEraseButton(QSharedPointer<FhPanoProjectController> controller,
                        const QPointer<HlvConfigPanoramaOutputItem> *activeOutput, QWidget *parent);

    void eraseOutputFolder(bool keepTiles);

signals:
    // The folder was erased or found gone: what the dock shows of it may be stale.
    void folderChanged();

private:
    QWeakPointer<FhPanoProjectController> m_controller;
    const QPointer<HlvConfigPanoramaOutputItem> *m_activeOutput = nullptr;
};
