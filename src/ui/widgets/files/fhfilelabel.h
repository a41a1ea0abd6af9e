#pragma once
// Where the user picks a file or a folder. A path is stored with "/" relative
// to basePath (usually the project's folder) unless that would climb two or
// more levels, the base folder is empty, relative or a resource path, or the
// widget holds absolute paths; URLs ("://") stay as typed. The widgets create
// their "Open..." button; the panel that uses one places it.
//
// FhFileLabel: read-only, elided in the middle, can reveal the file.
// FhFileLabelEdit: with the Open... button, a context menu (Clear, Edit,
// Show in Explorer), double-click editing, file dialogs and drops.

#include "fhdroppedfiles.h"

#include <QLabel>
#include <QStringList>

class QDragEnterEvent;
class QMimeData;
class QPushButton;

// The wildcard patterns of one file-dialog filter entry, e.g. "Images (*.jpg *.png)".
QStringList filterPatterns(const QString &filterEntry);
// The patterns of every entry of a ";;"-separated filter, each once.
QStringList filterPatternsOfFilter(const QString &filter);
// True when a pattern of the filter matches the file name (case-insensitive).
bool filterAcceptsFileName(const QString &filter, const QString &fileName);
// What a file field with this filter takes of a drop (see fhdroppedfiles.h),
// or an empty text when it refuses the drop. An address names no file here:
// only a field whose filter takes every name ("*") takes one.
QString fileFieldDrop(const QMimeData *mime, const QString &filter, FhDropTakes takes);
// Accepts a drag as a copy when fileFieldDrop takes it.
void acceptFileDragEnter(QDragEnterEvent *event, const QString &filter, FhDropTakes takes);
// The label's text, or an empty text when the label shows "-".
QString labelTextOrEmpty(const QLabel *label);

// The stored form of a path p (with "/") chosen against the base folder, by
// the rules above; directoryMode turns the base folder itself into ".".
QString storedFilePath(const QString &path, const QString &basePath, bool absolutePaths, bool directoryMode);
// The folder or file a dialog starts in for the resolved text s.
QString dialogStartPath(const QString &resolved);

class FhFileLabel : public QLabel
{
    Q_OBJECT
public:
    FhFileLabel(const QString &text = QString(), QWidget *parent = nullptr, Qt::WindowFlags flags = {},
                bool clickable = false);

    void setFullPath(const QString &path);
    QString filePath;

public slots:
    void openInFinder();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

    bool clickable = false;
};

#include "fhfilelabeledit.h"
