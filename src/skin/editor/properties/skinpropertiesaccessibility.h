#pragma once
// The "Accessibility" section: the tab index and the ARIA label,
// description, details, role and hidden flag of the selected elements.

#include "skinpropertiessection.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class SkinPropsTextEdit;

class SkinPropertiesAccessibility : public SkinPropertiesSection
{
    Q_OBJECT
public:
    SkinPropertiesAccessibility(SkinProperties *panel, QWidget *content);
    void fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model) override;

    QSpinBox *tabIndex = nullptr;
    QLineEdit *ariaLabel = nullptr, *ariaDescription = nullptr;
    SkinPropsTextEdit *ariaDetails = nullptr;
    QComboBox *ariaRole = nullptr;
    QCheckBox *ariaHidden = nullptr;

private:
    void dispatch(QObject *s, const SkinModel2SPtr &model, const SkinElementSPtr &active) override;
};
