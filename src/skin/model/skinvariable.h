#pragma once
// A variable of a skin (or of a code element): name, type and value.
// Owned by the skin or the code element through a plain pointer.
// Its stored form is the view HlvConfigSkinVariable (views/).

#include "skinelement.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class HlvConfigSkinVariable;

// A skin variable, owned by the skin. A property variable owns a logic block
// whose `variable` points back here.
class SkinVariable
{
public:
    SkinVariable() = default;
    SkinVariable(const SkinVariable &) = delete;
    SkinVariable &operator=(const SkinVariable &) = delete;
    ~SkinVariable();

    void save(HlvConfigSkinVariable *node) const;
    void load(HlvConfigSkinVariable *node);

    QString name;
    int variableType = 1; // SkinVariableType "number"
    QString initValue = QStringLiteral("0");
    QString description;
    int propertyType = 3; // SkinVariablePropertyType "none"
    bool expose = false;
    SkinElementLogicBlockSPtr logicBlock;
};
