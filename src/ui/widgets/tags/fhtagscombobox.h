#pragma once
// FhTagsCombobox: the tag chooser of the tags panel (see fhtagswidget.h).

#include "fhtaglabel.h"
#include <QComboBox>
#include <QSharedPointer>
#include <QStringList>
#include <QWeakPointer>
#include <QWidget>

class FhTagsCombobox : public QComboBox
{
    Q_OBJECT
public:
    explicit FhTagsCombobox(QWidget *parent = nullptr);

    bool allowNewTags = true;

signals:
    void tagAdded(QString tag);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
