#pragma once
// TagCheckbox: a tag row's check box in the tour browser's context menu; it
// carries the tag it stands for.

#include <QCheckBox>

class TagCheckbox : public QCheckBox
{
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
    QString tag;
};
