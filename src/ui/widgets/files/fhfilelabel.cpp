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

const QString emptyMark = QStringLiteral("-");

void setMinimumToLine(QWidget *widget)
{
    widget->setMinimumSize(50, widget->fontMetrics().height());
}

} // namespace

QStringList filterPatterns(const QString &filterEntry)
{
    static const QRegularExpression entry(
        QStringLiteral("^(.*)\\(([a-zA-Z0-9_.*? +;#\\-\\[\\]@\\{\\}/!<>\\$%&=^~:\\|]*)\\)$"));
    const QRegularExpressionMatch match = entry.match(filterEntry);
    const QString patterns = match.hasMatch() ? match.captured(2) : filterEntry;
    return patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QStringList filterPatternsOfFilter(const QString &filter)
{
    QStringList all;
    for (const QString &entry : filter.split(QStringLiteral(";;")))
        all += filterPatterns(entry);
    all.removeDuplicates();
    return all;
}

bool filterAcceptsFileName(const QString &filter, const QString &fileName)
{
    for (const QString &pattern : filterPatternsOfFilter(filter)) {
        const QRegularExpression wildcard(QRegularExpression::wildcardToRegularExpression(pattern),
                                          QRegularExpression::CaseInsensitiveOption);
        if (wildcard.match(fileName).hasMatch())
            return true;
    }
    return false;
}

QString fileFieldDrop(const QMimeData *mime, const QString &filter, FhDropTakes takes)
{
    const FhDroppedItem dropped = droppedItem(mime, takes);
    if (dropped.isEmpty())
        return QString();
    const QString name = dropped.path.isEmpty() ? QString() : QFileInfo(dropped.path).fileName();
    return filterAcceptsFileName(filter, name) ? dropped.text() : QString();
}

void acceptFileDragEnter(QDragEnterEvent *event, const QString &filter, FhDropTakes takes)
{
    if (fileFieldDrop(event->mimeData(), filter, takes).isEmpty())
        return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

QString labelTextOrEmpty(const QLabel *label)
{
    if (!label || label->text() == emptyMark)
        return QString();
    return label->text();
}

QString storedFilePath(const QString &path, const QString &basePath, bool absolutePaths, bool directoryMode)
{
    if (path.isEmpty())
        return path;
    const QDir base(basePath);
    QString r = absolutePaths ? base.absoluteFilePath(path) : base.relativeFilePath(path);
    if (!absolutePaths && directoryMode && r.isEmpty())
        r = QStringLiteral(".");
    if (basePath.isEmpty() || basePath.startsWith(QLatin1Char(':')) || base.isRelative()
        || r.startsWith(QLatin1String("../..")))
        return path;
    return r;
}

QString dialogStartPath(const QString &resolved)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (resolved.isEmpty())
        return documents;
    if (QDir::isRelativePath(resolved))
        return QDir::cleanPath(QDir(documents).absoluteFilePath(resolved));
    return resolved;
}

// ---------------------------------------------------------------- FhFileLabel

FhFileLabel::FhFileLabel(const QString &text, QWidget *parent, Qt::WindowFlags flags, bool clickable)
    : QLabel(text, parent, flags)
    , clickable(clickable)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setMinimumToLine(this);
    if (clickable)
        setCursor(Qt::PointingHandCursor);
}

void FhFileLabel::setFullPath(const QString &path)
{
    filePath = path;
    setToolTip(QDir::toNativeSeparators(path));
}

void FhFileLabel::openInFinder()
{
    if (!filePath.isEmpty())
        showInExplorer(QDir::toNativeSeparators(filePath));
}

void FhFileLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && text() != emptyMark)
        emit linkActivated(text());
}

void FhFileLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (clickable)
        painter.setPen(palette().color(QPalette::Link));
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, width());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

void FhFileLabel::contextMenuEvent(QContextMenuEvent *event)
{
    if (filePath.isEmpty())
        return;
    QMenu menu;
    menu.addAction(QCoreApplication::translate("System", "Show in Explorer"), this, [this] {
        // The edit label resolves its path against its base folder first.
        if (auto *edit = qobject_cast<FhFileLabelEdit *>(this))
            edit->openInFinder();
        else
            openInFinder();
    });
    menu.exec(event->globalPos());
}

