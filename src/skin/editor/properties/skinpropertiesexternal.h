#pragma once
// The "External Image" section: the URL of external content, its loading,
// scaling, clipping and alignment, and its alternative text.

#include "skinpropertiessection.h"

class FhAnchorWidget;
class QCheckBox;
class QComboBox;
class QLineEdit;
class UrlDropLineEdit;

class SkinPropertiesExternal : public SkinPropertiesSection
{
    Q_OBJECT
public:
    SkinPropertiesExternal(SkinProperties *panel, QWidget *content);
    void fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model) override;

    UrlDropLineEdit *externalUrl = nullptr;
    QCheckBox *externalUnload = nullptr, *externalEnlarge = nullptr, *externalClip = nullptr,
              *externalScrollbars = nullptr;
    QComboBox *externalScaling = nullptr;
    FhAnchorWidget *externalAlignment = nullptr;
    QLineEdit *externalAltText = nullptr;
};
