#pragma once
// The skin's local files, whose bytes are packed into the skin file: the
// name is edited in place, the add row reads chosen files in one undo step.
// The table never changes the list: every edit leaves as a request signal
// with a new or copied file object, which the receiver takes over.

#include "fhedittable.h"
#include "skinlocalfile.h"

#include <QWeakPointer>
#include <functional>

class EditTableLineEdit;
class FhSkinController;

class LocalFilesTable : public FhEditTable
{
    Q_OBJECT
public:
    // Asks for the files to add, starting in a folder; empty when cancelled.
    using FileChooser = std::function<QStringList(QWidget *parent, const QString &title, const QString &startFolder)>;

    LocalFilesTable(QWeakPointer<FhSkinController> controller, QList<SkinLocalFile *> *localFiles,
                    QWidget *parent = nullptr);

    // Replaces the open-files dialog (front ends without one, tests).
    static void setFileChooser(FileChooser chooser);

    EditTableLineEdit *nameEditor() const { return m_name; }
    QString cellText(int row, int column) override;

signals:
    void signalAddLocalFile(SkinLocalFile *file, QList<SkinLocalFile *> *localFiles);
    void signalModifyLocalFile(int row, SkinLocalFile *modified, QList<SkinLocalFile *> *localFiles);
    void signalRemoveLocalFile(SkinLocalFile *file, QList<SkinLocalFile *> *localFiles);

public slots:
    void slotUpdateEditTable();

protected:
    void activateRow(int row) override;
    void deleteRow(int row) override;
    void cellClicked(int row, int column) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void slotFileEdited();

private:
    SkinLocalFile *fileAt(int row) const;
    void placeEditor(int row);

    QWeakPointer<FhSkinController> m_controller;
    QList<SkinLocalFile *> *m_files;
    int m_editedRow = -1;
    EditTableLineEdit *m_name;
};
