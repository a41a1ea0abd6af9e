#pragma once
// The "Timer" section: what starts a timer, its timeout and its repeat.

#include "skinpropertiessection.h"

class FhDoubleSpinBox;
class QComboBox;

class SkinPropertiesTimer : public SkinPropertiesSection
{
    Q_OBJECT
public:
    SkinPropertiesTimer(SkinProperties *panel, QWidget *content);
    void fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model) override;

    QComboBox *timerType = nullptr, *timerRepeat = nullptr;
    FhDoubleSpinBox *timerTimeout = nullptr;
};
