#pragma once
// IdLabel: the label of one video id of FhVideoIdEdit (see fhvideoidedit.h).

#include <QLabel>
#include <QUrl>
#include <QWidget>

class IdLabel : public QLabel
{
    Q_OBJECT
public:
    explicit IdLabel(const QString &text, QWidget *parent = nullptr);

signals:
    void clearId();

private slots:
    void showContextMenu(QPoint point);
};
