/*
 * Applies the file-field rules to a line edit whose text is the only state: setFile shortens a
 * path against basePath, and resolvedText expands it again when a dialog or the file manager needs
 * it. The dialog emits editingFinished itself, because setting the text in code does not. A drop
 * emits fileDropped instead.
 */
#include "fhfilelineedit.h"

#include "fhfiledialogs.h"
#include "fhfilelabel.h"
#include "fhsystem.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>

FhFileLineEdit::FhFileLineEdit()
{
    openButton = new QPushButton(tr("Open..."));
    openButton->setDefault(false);
    openButton->setAutoDefault(false);
    setAcceptDrops(true);
    connect(openButton, &QPushButton::clicked, this, &FhFileLineEdit::openFileDialog);
    // The tool tip follows each change of the text, whether typed or set in code.
    connect(this, &QLineEdit::textChanged, this, &FhFileLineEdit::updateToolTip);
}

FhFileLineEdit::~FhFileLineEdit()
{
    // A button that has been given a parent is deleted by that parent; one never placed is deleted
    // here.
    if (openButton && !openButton->parent())
        delete openButton;
}

void FhFileLineEdit::setFile(const QString &path)
{
    QString p = path;
    // An empty path skips the conversion, so clearing the field leaves it empty.
    if (!p.isEmpty())
        p = storedFilePath(p, basePath, absolutePaths, false);
    setText(QDir::toNativeSeparators(p));
}

// With basePath "/proj", "img/a.jpg" gives "/proj/img/a.jpg". An empty text stays empty and is not
// turned into basePath, so openInFinder can do nothing for it and openFileDialog puts in basePath
// on its own.
QString FhFileLineEdit::resolvedText() const
{
    const QString f = QDir::fromNativeSeparators(text());
    if (!f.isEmpty() && QDir::isRelativePath(f) && !basePath.isEmpty())
        return basePath + (basePath.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + f;
    return f;
}

void FhFileLineEdit::openFileDialog()
{
    const QString f = QDir::fromNativeSeparators(text());
    const QString resolved = (f.isEmpty() || f.contains(QLatin1String("://"))) ? basePath : resolvedText();
    const QString start = dialogStartPath(resolved);
    FhFileDialogRequest request;
    request.parent = this;
    request.caption = dialogCaption;
    request.startPath = start;
    if (directoryMode) {
        request.kind = FhFileDialogRequest::Folder;
        const QString answer = QDir::fromNativeSeparators(askFileName(request));
        if (answer.isEmpty())
            return;
        // The added file name lets storedFilePath treat the folder as a file's location: with base
        // "/proj", "/proj/sub" becomes "sub/dummy.xml", and path() leaves "sub".
        const QString dummy =
            answer + (answer.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + QStringLiteral("dummy.xml");
        const QFileInfo info(storedFilePath(dummy, basePath, absolutePaths, false));
        setText(QDir::toNativeSeparators(absolutePaths ? info.absolutePath() : info.path()));
        emit editingFinished();
        return;
    }
    request.kind = existingFileOnly ? FhFileDialogRequest::OpenFile : FhFileDialogRequest::SaveFile;
    request.filter = fileFilter;
    request.nativeDialog = nativeFileDialogs();
    const QString answer = askFileName(request);
    if (answer.isEmpty())
        return;
    setFile(QDir::fromNativeSeparators(answer));
    emit editingFinished();
}

void FhFileLineEdit::updateToolTip()
{
    setToolTip(text());
}

void FhFileLineEdit::openInFinder()
{
    const QString path = resolvedText();
    if (!path.isEmpty())
        showInExplorer(path);
}

void FhFileLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // An empty field keeps the standard edit menu; otherwise the single entry below takes its
    // place.
    if (text().isEmpty()) {
        QLineEdit::contextMenuEvent(event);
        return;
    }
    QMenu menu;
    menu.addAction(QCoreApplication::translate("System", "Show in Explorer"), this, &FhFileLineEdit::openInFinder);
    menu.exec(event->globalPos());
}

void FhFileLineEdit::dragEnterEvent(QDragEnterEvent *event)
{
    acceptFileDragEnter(event, fileFilter, FhDropTakes::LocalFiles);
}

void FhFileLineEdit::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void FhFileLineEdit::dropEvent(QDropEvent *event)
{
    // Its users name files and folders on this computer only.
    const QString file = fileFieldDrop(event->mimeData(), fileFilter, FhDropTakes::LocalFiles);
    if (file.isEmpty()) {
        event->ignore();
        return;
    }
    setFile(file);
    // Answering with a copy keeps a source that proposed a move from removing its file.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit fileDropped();
}
