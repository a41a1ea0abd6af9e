#pragma once
// The small makers of the panel's controls and the display of values the
// selected elements disagree on, shared by the sections.

#include "fhvalueeditors.h"
#include "skinelement.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QSpinBox>

namespace SkinPropertiesControls {

inline QGridLayout *gridOf(QWidget *content)
{
    return static_cast<QGridLayout *>(content->layout());
}

inline QPushButton *plainButton(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setDefault(false);
    b->setAutoDefault(false);
    return b;
}

inline QSpinBox *intSpin(int min, int max, int step, QWidget *parent)
{
    auto *s = new QSpinBox(parent);
    s->setRange(min, max);
    s->setSingleStep(step);
    s->setWrapping(false);
    return s;
}

inline FhDoubleSpinBox *doubleSpin(double min, double max, int decimals, double step, QWidget *parent)
{
    auto *s = new FhDoubleSpinBox(parent);
    s->setRange(min, max);
    s->setDecimals(decimals);
    s->setSingleStep(step);
    return s;
}

// Shows that the selected elements disagree: the box keeps no number.
inline void mixSpin(QAbstractSpinBox *box)
{
    box->stepUp();
    box->clear();
}

// Whether the elements of class T among `elements` agree on get().
template <typename T, typename Get>
bool allEqual(const QList<SkinElementSPtr> &elements, Get get)
{
    const T *first = nullptr;
    for (const SkinElementSPtr &e : elements) {
        auto *cast = dynamic_cast<const T *>(e.data());
        if (!cast)
            continue;
        if (!first)
            first = cast;
        else if (!(get(*cast) == get(*first)))
            return false;
    }
    return true;
}

inline void setCheck(QCheckBox *box, bool value, bool same)
{
    box->setCheckState(same ? (value ? Qt::Checked : Qt::Unchecked) : Qt::PartiallyChecked);
}

inline void setTextIfDiffers(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text)
        edit->setText(text);
}

} // namespace SkinPropertiesControls
