#pragma once
// The "Notes" section: the author's notes on the selected elements.

#include "skinpropertiessection.h"

class FhTextEdit;

class SkinPropertiesNotes : public SkinPropertiesSection
{
    Q_OBJECT
public:
    SkinPropertiesNotes(SkinProperties *panel, QWidget *content);
    void fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model) override;

    FhTextEdit *notes = nullptr;

private:
    void dispatch(QObject *s, const SkinModel2SPtr &model, const SkinElementSPtr &active) override;
};
