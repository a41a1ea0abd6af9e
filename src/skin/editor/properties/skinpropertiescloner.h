#pragma once
// The "Cloner" section: layout, repeat, transition and source of cloners,
// with the filter tags, the hotspot skin id and the cloner's tag table.

#include "skinpropertiessection.h"

class ClonerTagsTable;
class FhDoubleSpinBox;
class FhTagsWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class SkinPropertiesCloner : public SkinPropertiesSection
{
    Q_OBJECT
public:
    SkinPropertiesCloner(SkinProperties *panel, QWidget *content);
    void fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model) override;

    QComboBox *clonerDirection = nullptr, *clonerRepeatUnit = nullptr, *clonerSource = nullptr,
              *clonerSkinId = nullptr;
    QCheckBox *clonerInvert = nullptr, *clonerInvertOrder = nullptr, *clonerAutoSize = nullptr,
              *clonerCenter = nullptr, *clonerTransition = nullptr, *clonerExpose = nullptr,
              *clonerSkipEmpty = nullptr, *clonerInheritTags = nullptr, *clonerScrollToView = nullptr;
    FhDoubleSpinBox *clonerTransitionTime = nullptr, *clonerRepeat = nullptr;
    QLabel *clonerTransitionLabel = nullptr, *clonerTimeLabel = nullptr, *clonerSecondsLabel = nullptr,
           *clonerRepeatLabel = nullptr, *clonerFilterLabel = nullptr, *clonerFilterKindLabel = nullptr,
           *clonerDescriptionLabel = nullptr, *clonerActiveNodeLabel = nullptr;
    QPushButton *clonerRepeatLogic = nullptr;
    FhTagsWidget *clonerTags = nullptr;
    ClonerTagsTable *clonerTable = nullptr;
    QLineEdit *clonerDescription = nullptr;

private:
    void slotClonerTransitionControls();
    void slotClonerInvertControls();
    void slotClonerExposeChanged();
    void slotClonerSourceChanged();
    // The empty entry, the built-in hotspot skin ids, then the skin's templates.
    void fillClonerSkinIds(const SkinModel2SPtr &model);
};
