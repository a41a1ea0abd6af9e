#include "urldroplineedit.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

UrlDropLineEdit::UrlDropLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setAcceptDrops(true);
}

void UrlDropLineEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls()) {
        event->setDropAction(Qt::LinkAction);
        event->accept();
        return;
    }
    QLineEdit::dragEnterEvent(event);
}

void UrlDropLineEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls()) {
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
    QString text;
    const QString html = data->hasHtml() ? data->html() : QString();
    const QLatin1String marker("img src=\"");
    const int at = html.indexOf(marker, 0, Qt::CaseInsensitive);
    if (html.contains(QLatin1String("img src="), Qt::CaseInsensitive) && at >= 0) {
        const int start = at + marker.size();
        const int end = html.indexOf(QLatin1Char('"'), start);
        text = html.mid(start, end < 0 ? -1 : end - start);
    } else {
        text = data->urls().constFirst().toString();
    }
    setText(text);
    event->setDropAction(Qt::LinkAction);
    event->accept();
    emit textEdited(text);
}
