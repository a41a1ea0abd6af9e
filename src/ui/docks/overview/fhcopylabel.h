#pragma once
// FhCopyLabel: a value label whose one-entry context menu asks to copy it.

#include <QLabel>

class FhCopyLabel : public QLabel
{
    Q_OBJECT
public:
    explicit FhCopyLabel(QWidget *parent);
    QString menuText;

signals:
    void signalCopy();

private slots:
    void showContextMenu(QPoint pos);
};
