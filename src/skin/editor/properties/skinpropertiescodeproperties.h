#pragma once
// The "Code Element Custom Properties" section: one field per property the
// script's header comment declares; every edit stores all values at once.

#include "skinpropertiessection.h"

#include <QMap>
#include <QStringList>
#include <QVariant>

class FhInfoIcon;
class QLabel;
class SkinElementCode;

class SkinPropertiesCodeProperties : public SkinPropertiesSection
{
    Q_OBJECT
public:
    SkinPropertiesCodeProperties(SkinProperties *panel, QWidget *content);
    void fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model) override;

    // Rebuilds the fields from the declarations of a script.
    void slotParseCodeProperties(QString code);
    void slotSetCodePropFields(QVariantMap props);

    // The field, declared type and default of each id.
    QMap<QString, QWidget *> codePropFields;
    QMap<QString, QString> codePropTypes;
    QMap<QString, QVariant> codePropDefaults;
    QStringList codePropIds;
    QLabel *codePropsMessage = nullptr;
    FhInfoIcon *codePropsInfo = nullptr;

private:
    void slotCodePropModified();
    void syncCodeProperties(SkinElementCode *code);
};
