/*
 * Turns whatever the user types, picks or drops into a stored path and keeps it beside the shown
 * text. Input goes through setFile, which writes both the label and filePath; a text without a
 * file goes through setDisplayText and leaves filePath empty. absoluteFileName reverses this for
 * the dialog and for showing the file. setFile itself emits nothing: user edits emit
 * editingFinished and drops emit fileDropped, so a listener needs both signals.
 */
#include "fhfilelabeledit.h"

#include "fhfilelabel.h"
#include "fhasker.h"
#include "fhexternallink.h"
#include "fhfiledialogs.h"
#include "fhsystem.h"
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Stands for "no file" on screen; labelTextOrEmpty turns it back into an empty text, so a text of
// just "-" also reads as empty.
const QString editEmptyMark = QStringLiteral("-");

bool isUrl(const QString &text)
{
    return text.contains(QLatin1String("://"));
}

// An explicit minimum replaces the one the label derives from its text, so a long path cannot
// force the panel wide.
void setEditMinimumToLine(QWidget *widget)
{
    widget->setMinimumSize(50, widget->fontMetrics().height());
}

} // namespace

FhFileLabelEdit::FhFileLabelEdit(const QString &text, QWidget *parent, Qt::WindowFlags flags, bool clickable)
    : FhFileLabel(text, parent, flags, clickable)
{
    openButton = new QPushButton(tr("Open..."));
    // Push buttons in a dialog are auto-default, so without these two calls Enter could press this
    // one.
    openButton->setDefault(false);
    openButton->setAutoDefault(false);
    setAcceptDrops(true);
    connect(openButton, &QPushButton::clicked, this, &FhFileLabelEdit::openFileDialog);
    if (clickable)
        connect(this, &QLabel::linkActivated, this, &FhFileLabelEdit::openInFinder);
}

FhFileLabelEdit::~FhFileLabelEdit()
{
    // The button is owned through the widget tree once placed; until then here.
    if (openButton && !openButton->parent())
        delete openButton;
}

void FhFileLabelEdit::setFile(const QString &path)
{
    if (isUrl(path)) {
        // setDisplayText clears filePath, so filePath has to be assigned after it, here and below.
        setDisplayText(path);
        filePath = path;
        setToolTip(path);
        return;
    }
    const QString stored = storedFilePath(path, basePath, absolutePaths, directoryMode);
    setDisplayText(QDir::toNativeSeparators(stored));
    filePath = stored;
    setToolTip(QDir::toNativeSeparators(stored));
}

void FhFileLabelEdit::setDisplayText(const QString &text)
{
    setText(text.isEmpty() ? editEmptyMark : text);
    filePath.clear();
    setEditMinimumToLine(this);
}

// With basePath "/proj", "img/a.jpg" gives "/proj/img/a.jpg"; an empty field gives basePath
// itself. QDir takes a URL for a relative path, so callers test for one first.
QString FhFileLabelEdit::absoluteFileName() const
{
    QString f = filePath;
    if (f.isEmpty())
        f = labelTextOrEmpty(this);
    f = QDir::fromNativeSeparators(f);
    if (f.isEmpty())
        return basePath;
    if (QDir::isRelativePath(f) && !basePath.isEmpty())
        return basePath + (basePath.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + f;
    return f;
}

void FhFileLabelEdit::clear()
{
    setFile(QString());
}

void FhFileLabelEdit::clearFile()
{
    setFile(QString());
    emit editingFinished();
}

void FhFileLabelEdit::editFile()
{
    QString t = filePath;
    bool textOnly = false;
    if (t.isEmpty()) {
        t = labelTextOrEmpty(this);
        // No file is stored, so the answer stays a plain display text and is not converted by
        // storedFilePath.
        textOnly = true;
    }
    if (!isUrl(t))
        t = QDir::toNativeSeparators(t);
    const QString title = directoryMode ? tr("Directory Name") : tr("Filename");
    const QString label = directoryMode ? tr("Directory Name:") : tr("Filename:");
    bool ok = false;
    QString answer = FhAsker::getText(title, label, t, &ok);
    if (!ok)
        return;
    if (answer.isEmpty() && !clearAllowed) {
        FhAsker::warning(tr("Warning"), directoryMode ? tr("The directory name cannot be empty!")
                                                      : tr("The filename cannot be empty!"));
        return;
    }
    if (!isUrl(answer))
        answer = QDir::fromNativeSeparators(answer);
    if (textOnly)
        setDisplayText(answer);
    else
        setFile(answer);
    emit editingFinished();
}

void FhFileLabelEdit::openInFinder()
{
    if (isUrl(filePath)) {
        openExternalLink(filePath);
        return;
    }
    const QString path = absoluteFileName();
    if (!path.isEmpty())
        showInExplorer(QDir::toNativeSeparators(path));
}

void FhFileLabelEdit::openFileDialog()
{
    const QString start = dialogStartPath(isUrl(filePath) ? QString() : absoluteFileName());
    FhFileDialogRequest request;
    request.parent = this;
    request.caption = dialogCaption;
    if (directoryMode) {
        request.kind = FhFileDialogRequest::Folder;
        request.startPath = start;
        const QString answer = QDir::fromNativeSeparators(askFileName(request));
        if (answer.isEmpty())
            return;
        // A file name is added so that storedFilePath works on a file inside the folder; path()
        // then drops it again. With base "/proj", the answer "/proj/sub" becomes "sub/dummy.xml"
        // and then "sub".
        const QString dummy =
            answer + (answer.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + QStringLiteral("dummy.xml");
        const QString stored = storedFilePath(dummy, basePath, absolutePaths, false);
        const QFileInfo info(stored);
        setFile(absolutePaths ? info.absolutePath() : info.path());
        emit editingFinished();
        return;
    }
    request.kind = existingFileOnly ? FhFileDialogRequest::OpenFile : FhFileDialogRequest::SaveFile;
    // An open dialog starts in basePath when the current file is gone; a save dialog keeps the
    // name, since that file need not exist yet.
    request.startPath = (!QFileInfo(start).isFile() && existingFileOnly) ? basePath : start;
    request.filter = fileFilter;
    request.nativeDialog = nativeFileDialogs();
    const QString answer = askFileName(request);
    if (answer.isEmpty())
        return;
    setFile(QDir::fromNativeSeparators(answer));
    emit editingFinished();
}

void FhFileLabelEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        editFile();
}

void FhFileLabelEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (!clearAllowed && !editAllowed) {
        FhFileLabel::contextMenuEvent(event);
        return;
    }
    QMenu menu;
    if (clearAllowed)
        menu.addAction(tr("Clear"), this, &FhFileLabelEdit::clearFile);
    if (editAllowed)
        menu.addAction(tr("Edit"), this, &FhFileLabelEdit::editFile);
    menu.addSeparator();
    menu.addAction(QCoreApplication::translate("System", "Show in Explorer"), this,
                   qOverload<>(&FhFileLabelEdit::openInFinder));
    menu.exec(event->globalPos());
}

void FhFileLabelEdit::dragEnterEvent(QDragEnterEvent *event)
{
    acceptFileDragEnter(event, fileFilter, FhDropTakes::FilesOrWebAddresses);
}

void FhFileLabelEdit::dragMoveEvent(QDragMoveEvent *event)
{
    // Moves arrive only after dragEnterEvent accepted the drag, so the filter is not asked again.
    event->acceptProposedAction();
}

void FhFileLabelEdit::dropEvent(QDropEvent *event)
{
    // Like a typed name, an address is kept as its text.
    const QString file = fileFieldDrop(event->mimeData(), fileFilter, FhDropTakes::FilesOrWebAddresses);
    if (file.isEmpty()) {
        event->ignore();
        return;
    }
    setFile(file);
    // Reported as a copy even if a move was proposed, so the source does not remove its file.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit fileDropped();
}
