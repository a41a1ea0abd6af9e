/*
 * Lets a line edit take dropped links and files as its text. Drags that carry URLs are tested by
 * takesDroppedLink at each stage, from entering to dropping, and refused if it finds nothing
 * usable. Drags without URLs, such as plain text, keep the normal QLineEdit behaviour.
 */
#include "urldroplineedit.h"

#include "fhdroppedfiles.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace {

// The field names what the element loads: a link, or a file by its file URL;
// an empty or ill-formed entry or a script is no such thing.
bool takesDroppedLink(const QMimeData *data)
{
    return !droppedItem(data, FhDropTakes::FilesOrLinks).isEmpty();
}

} // namespace

UrlDropLineEdit::UrlDropLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setAcceptDrops(true);
}

void UrlDropLineEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls()) {
        if (!takesDroppedLink(event->mimeData())) {
            event->ignore();
            return;
        }
        // Announces a link rather than a move, since a source told of a move may delete its
        // original.
        event->setDropAction(Qt::LinkAction);
        event->accept();
        return;
    }
    QLineEdit::dragEnterEvent(event);
}

void UrlDropLineEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls()) {
        if (!takesDroppedLink(event->mimeData())) {
            event->ignore();
            return;
        }
        event->setDropAction(Qt::LinkAction);
        event->accept();
        return;
    }
    QLineEdit::dragMoveEvent(event);
}

void UrlDropLineEdit::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data->hasUrls()) {
        QLineEdit::dropEvent(event);
        return;
    }
    if (!takesDroppedLink(data)) {
        event->ignore();
        return;
    }
    QString text;
    // If the HTML holds an image tag, its address is preferred to the first URL in the list.
    const QString html = data->hasHtml() ? data->html() : QString();
    const QLatin1String marker("img src=\"");
    const int at = html.indexOf(marker, 0, Qt::CaseInsensitive);
    if (html.contains(QLatin1String("img src="), Qt::CaseInsensitive) && at >= 0) {
        // For <img src="a.png"> the marker is found at 1 and is 9 long, so start is 10, end is 15
        // and the text is a.png. Without a closing quote, -1 takes the rest.
        const int start = at + marker.size();
        const int end = html.indexOf(QLatin1Char('"'), start);
        text = html.mid(start, end < 0 ? -1 : end - start);
    } else {
        text = data->urls().constFirst().toString();
    }
    setText(text);
    event->setDropAction(Qt::LinkAction);
    event->accept();
    // setText emits only textChanged, so textEdited is emitted by hand for listeners that react to
    // typing.
    emit textEdited(text);
}
