#pragma once
// The "Advanced" section: z-index, permeability, the hotspot proxy, CSS
// classes and styles, the keyboard shortcut and the translation flag of
// the selected elements.

#include "skinpropertiessection.h"

class FhEnableSpinBox;
class KeycodeLineEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class SkinPropertiesAdvanced : public SkinPropertiesSection
{
    Q_OBJECT
public:
    SkinPropertiesAdvanced(SkinProperties *panel, QWidget *content);
    void fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model) override;
    void applyMask(quint64 mask) override;

    FhEnableSpinBox *zIndex = nullptr;
    QCheckBox *zIndexDefault = nullptr, *permeable = nullptr, *noTranslation = nullptr;
    QLineEdit *hotspotProxy = nullptr, *cssClasses = nullptr, *cssStyles = nullptr, *cssStylesInner = nullptr;
    QPushButton *cssClassesEdit = nullptr, *cssStylesEdit = nullptr, *cssStylesInnerEdit = nullptr;
    QLabel *cssStylesInnerLabel = nullptr;
    KeycodeLineEdit *keyCode = nullptr;
    QPushButton *keyCodeClear = nullptr;

private:
    void dispatch(QObject *s, const SkinModel2SPtr &model, const SkinElementSPtr &active) override;
    void slotEnableZIndex();
    void slotDisableZIndex();
    void slotClearKeyCode();
};
