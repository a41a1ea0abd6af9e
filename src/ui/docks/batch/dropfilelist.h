#pragma once
// DropFileList: the Batch Processing dock's list of files to process.

#include <QListWidget>
#include <QStringList>

// The file list: accepts dropped files of the known suffixes and folders
// (one level, without preview images); Delete removes the selection. Files
// of the same name show as much of their folders as tells them apart.
class DropFileList : public QListWidget
{
public:
    explicit DropFileList(QWidget *parent);
    void addFile(const QString &path);
    bool accepts(const QString &path) const;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Every item's text from the paths listed now.
    void relabel();

    QStringList m_suffixes;
};
