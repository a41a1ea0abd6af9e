#pragma once
// Shared set-up of the skin generator tests: skins built in memory and one
// generation run the way the output writer runs it.

#include "../model/skintestsupport.h"

#include "hlvpanoramaproject.h"
#include "javascriptskin.h"
#include "javascriptskinbase.h"
#include "jsplaceholderexpression.h"
#include "jsskinelement.h"
#include "skinelementlogicblock.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinvariable.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <initializer_list>
#include <memory>

namespace SkinGenTest {

// A generator over the skin with its scopes and emitters built.
inline std::unique_ptr<JavaScriptSkin> prepared(const SkinSPtr &skin, bool preview = false)
{
    auto generator = std::make_unique<JavaScriptSkin>(skin, QStringLiteral("images"), preview);
    generator->generateFiles();
    return generator;
}

// The whole "skin.js" of the skin, as lines.
inline QStringList script(const SkinSPtr &skin)
{
    auto generator = prepared(skin);
    return generator->generate();
}

// The lines from the first that equals `first` up to and including the next
// that equals `last`; empty when `first` is missing.
inline QStringList block(const QStringList &lines, const QString &first, const QString &last)
{
    const qsizetype from = lines.indexOf(first);
    if (from < 0)
        return {};
    const qsizetype to = lines.indexOf(last, from + 1);
    return lines.mid(from, to < 0 ? -1 : to - from + 1);
}

// An opaque picture of one colour.
inline QImage solidImage(int w, int h, QColor c)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

// A project whose master holds the floor plan `id`: a picture of `size`
// written into `folder`, which must outlive the generation that measures it.
inline QSharedPointer<HlvPanoramaProject> floorplanProject(const QString &folder, const QString &id, const QSize &size)
{
    const QString file = QDir(folder).filePath(QStringLiteral("plan.png"));
    if (!solidImage(size.width(), size.height(), Qt::white).save(file))
        return {};
    QSharedPointer<HlvPanoramaProject> project(new HlvPanoramaProject);
    project->loadProjectXml(QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour><panorama><id>n1</id></panorama></tour>"
                                           "<panorama><id>master</id><floorplans><floorplan><id>%1</id><type>file</type>"
                                           "<floorplanfilename>%2</floorplanfilename></floorplan></floorplans></panorama></halvoraconfig>")
                                .arg(id.toHtmlEscaped(), file.toHtmlEscaped()),
                            FhProgressSPtr());
    return project;
}

// True when each channel of `a` is within `tolerance` of `b`'s.
inline bool near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance && std::abs(a.blue() - b.blue()) <= tolerance;
}

// True when the pixel at (x, y) of a screenshot is near the colour.
inline bool near(const QImage &shot, int x, int y, QColor c, int tolerance = 12)
{
    return near(shot.pixelColor(x, y), c, tolerance);
}

// Stands in for the scope's placeholder pass: "$title" becomes the current
// node's title, refreshed after node changes.
class TitleScope : public JavaScriptSkinBase
{
public:
    using JavaScriptSkinBase::JavaScriptSkinBase;
    void nodePlaceholderCode(JsPlaceholderExpression &e) override
    {
        const QString js = QStringLiteral("player.getNodeTitle(player.getCurrentNode())");
        if (!e.expression.contains(QStringLiteral("$title")))
            return;
        e.expression.replace(QStringLiteral("$title"), QStringLiteral("\"+") + js + QStringLiteral("+\""));
        e.parameters << js;
        e.translationFormat.replace(QStringLiteral("$title"), QStringLiteral("%1"));
        e.addUpdateEvent(10);
    }
};

// One logic condition: trigger, comparison, compare value, the operator
// joining it to the next, and the variable or placeholder it reads.
struct Cond {
    int trigger = 0;
    int comparison = 0;
    QString value = QStringLiteral("0");
    int op = 0;
    QString variable = {};
    QString placeholder = {};
};

inline SkinElementLogicConditionSPtr makeCondition(const Cond &c)
{
    auto condition = SkinElementLogicConditionSPtr::create(SkinElementLogicExpressionSPtr());
    condition->logicTrigger = c.trigger;
    condition->logicComparison = c.comparison;
    condition->compareValue = c.value;
    condition->logicOperator = c.op;
    condition->variableName = c.variable;
    condition->placeholderName = c.placeholder;
    return condition;
}

// An expression of `block` with its new value and conditions, appended to the block.
inline SkinElementLogicExpressionSPtr addExpression(const SkinElementLogicBlockSPtr &block, const QString &value,
                                                    std::initializer_list<Cond> conditions)
{
    auto expression = SkinElementLogicExpressionSPtr::create(block.data(), block->logicProperty);
    expression->newValue = value;
    for (const Cond &c : conditions)
        expression->appendCondition(makeCondition(c));
    block->appendExpression(expression);
    return expression;
}

// A logic block of a property on `element`, added to its blocks.
inline SkinElementLogicBlockSPtr addLogicBlock(const SkinElementSPtr &element, int property, bool additive = false)
{
    auto block = SkinElementLogicBlockSPtr::create(element, property);
    block->additiveMode = additive;
    element->logicBlocks << block;
    return block;
}

// A skin variable, owned by the skin.
inline SkinVariable *addVariable(const SkinSPtr &skin, const QString &name, int type, const QString &value, int propertyType = 3)
{
    auto *variable = new SkinVariable;
    variable->name = name;
    variable->variableType = type;
    variable->initValue = value;
    variable->propertyType = propertyType;
    skin->variables << variable;
    return variable;
}

// Gives the variable a logic block of its own.
inline SkinElementLogicBlockSPtr addVariableBlock(SkinVariable *variable, bool additive = false)
{
    variable->logicBlock = SkinElementLogicBlockSPtr::create(variable);
    variable->logicBlock->additiveMode = additive;
    return variable->logicBlock;
}

} // namespace SkinGenTest
