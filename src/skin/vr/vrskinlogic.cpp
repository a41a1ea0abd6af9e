// Logic blocks of VR elements: each block becomes the element's function
// logicBlock_<keyword>, which picks the first expression whose conditions
// hold and, when the choice changed, writes its value into the three.js
// object at once or through a script transition. No CSS and no additive
// mode; properties without a VR meaning keep only their state.

#include "vrskinbase.h"

#include "fhtext.h"
#include "javascriptskin.h"
#include "jsformat.h"
#include "jsplaceholderexpression.h"
#include "jsskinelement.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinrecords.h"
#include "skinvocabulary.h"
#include "vrskin.h"

#include <algorithm>

namespace {

// Pairs a property id with the name that ends up in the generated script, for example
// newLogicStateAlpha and fhCurrentLogicStateAlpha for the Alpha row.
struct VrLogicProperty {
    int id;
    const char *name;
};
// In the order the blocks are emitted.
constexpr VrLogicProperty vrLogicProperties[] = {
    {SkinLogicProperty::Position, "Position"},   {SkinLogicProperty::Size, "Size"},
    {SkinLogicProperty::Scaling, "Scaling"},     {SkinLogicProperty::Angle, "Angle"},
    {SkinLogicProperty::Visible, "Visible"},     {SkinLogicProperty::Alpha, "Alpha"},
    {SkinLogicProperty::BackgroundColor, "BackgroundColor"}, {SkinLogicProperty::BorderColor, "BorderColor"},
    {SkinLogicProperty::Text, "Text"},           {SkinLogicProperty::TextColor, "TextColor"},
    {SkinLogicProperty::ClonerRepeat, "ClonerRepeat"}, {SkinLogicProperty::ExternalUrl, "ExternalUrl"},
    {SkinLogicProperty::PdfFile, "PdfFile"},
};

// Whether the element's kind has what the property's branches call: the
// colour setters of rectangles, the text of texts, the URL of externals.
bool fitsKind(int property, const SkinElementSPtr &element)
{
    // logicValueBranch uses static_cast for these properties, so this test has to pass before it
    // is called. A property that gains such a cast there needs a case here too.
    const SkinElement *e = element.data();
    switch (property) {
    case SkinLogicProperty::BackgroundColor:
    case SkinLogicProperty::BorderColor:
        return dynamic_cast<const SkinElementAbstractRectangle *>(e) != nullptr;
    case SkinLogicProperty::Text:
    case SkinLogicProperty::TextColor:
        return dynamic_cast<const SkinElementText *>(e) != nullptr;
    case SkinLogicProperty::ExternalUrl:
        return dynamic_cast<const SkinElementExternal *>(e) != nullptr;
    default:
        return true;
    }
}

QStringList tabbed(const QStringList &lines, int n)
{
    return indentLines(lines, n);
}

// Text that is not a whole number reads as 0, so the caller gets a number for whatever the author
// typed.
int wholeNumber(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// The decimal sign must be a point: 0.5 is read as it stands, while 0,5 does not parse and gives
// 0.
double realNumber(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

// An alpha destination as the author wrote it when that is a number;
// anything else would not be a script value, so it is read as one.
QString alphaText(const QString &text)
{
    // 0.50 parses and is kept as typed. 0,5 fails, gets a point for its comma and comes out as
    // 0.5; a word comes out as 0.
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok ? text.trimmed() : jsNumber(realNumber(QString(text).replace(QLatin1Char(','), QLatin1Char('.'))));
}

bool isVideo(const SkinElementSPtr &element)
{
    return dynamic_cast<const SkinElementVideo *>(element.data()) != nullptr;
}

} // namespace

void VrSkinBase::elementLogicCode(const SkinElementSPtr &element)
{
    // Elements without a VR object get no logic functions, because the generated code works on
    // that object.
    if (!element || !hasVrObject(element))
        return;
    // Follows the table rather than the element's own blocks, so the functions come out in a fixed
    // order.
    for (const VrLogicProperty &p : vrLogicProperties) {
        if (const SkinElementLogicBlockSPtr block = element->logicBlock(p.id))
            logicPropertyTransition(element, p.id, block, QLatin1StringView(p.name));
    }
}

void VrSkinBase::logicBlockFunctionCode(const SkinElementSPtr &element, const SkinElementLogicBlockSPtr &block, const QStringList &body)
{
    if (!element || !block || !hasVrObject(element))
        return;
    JavaScriptSkinBase::logicBlockFunctionCode(element, block, body);
    // A VR pointer may end with a touch: the own mouse triggers follow it too.
    JsSkinElement *emitter = elementEmitter(element);
    if (!emitter)
        return;
    const QString call = QStringLiteral("me._%1.logicBlock_%2();")
                             .arg(element->codeName, SkinVocabulary::keyword(SkinEnum::LogicProperty, block->logicProperty));
    // The triggers can depend on skin variables, whose list belongs to the owner; without an owner
    // the block is asked with a null pointer instead.
    const QSet<int> triggerSet = block->triggers(owner ? &owner->variableTriggers : nullptr);
    QList<int> events(triggerSet.constBegin(), triggerSet.constEnd());
    std::sort(events.begin(), events.end());
    for (int id : std::as_const(events)) {
        // These two ids add the call to the element's touch end code; the other triggers add
        // nothing beyond what the base class has emitted.
        if (id == 18 || id == 19)
            emitter->addTouchEndCode({call});
    }
}

QStringList VrSkinBase::logicValueBranch(const SkinElementSPtr &element, int property, const SkinElementLogicBlock &block,
                                         const QString &value, bool isDefault)
{
    // Builds the body of one branch in the generated if chain. With isDefault set, the value comes
    // from the element's designed state and the value argument is ignored; otherwise it is parsed
    // from the expression's text. An empty result leaves the branch empty, so the new state is
    // recorded but the object stays as it is.
    const QString n = element->codeName;
    const QString t = QStringLiteral("me._") + n;
    // A transition that is enabled with a time of 0 counts as none, and the value is then set
    // directly.
    const bool animates = block.transitionEnabled && block.transitionTime > 0;
    // The ids passed below are 0 and 1 for x and y, 2 for angle, 3 for alpha, 4 for scale and 5 to
    // 7 for the background, border and text colours. They must agree with transitionPropertyNames,
    // which supplies the key for the colours.
    const auto transition = [&](int id) {
        return tabbed(transitionCode(element, id, block.transitionTimingFunction, block.transitionTime, block.transitionDelay, element, t), 2);
    };
    const auto destination = [&](const char *name, const QString &v) {
        return QStringLiteral("\t\tme._%1.userData.transitionValue_%2 = %3;").arg(n, QLatin1StringView(name), v);
    };
    QStringList l;
    switch (property) {
    case SkinLogicProperty::Position: {
        QString x;
        QString y;
        const char *var = isDefault ? "elPos" : "newPos";
        if (isDefault) {
            x = jsNumber(element->xPixels());
            y = jsNumber(element->yPixels());
        } else {
            // The text 120/- moves x to 120 and keeps the designed y. A value without a slash has
            // one part and changes nothing.
            const QStringList parts = value.split(QLatin1Char('/'));
            if (parts.size() < 2)
                return {};
            const SkinElementSPtr parent = element->parentElement();
            // An element without a parent, or whose parent is the top element, is measured against
            // the VR canvas; deeper ones use the pixel size of their parent.
            const bool onCanvas = !parent || !parent->parentElement();
            const double pw = onCanvas ? VrSkin::canvasWidth : double(parent->pixelWidth());
            const double ph = onCanvas ? VrSkin::canvasHeight : double(parent->pixelHeight());
            // The unit belongs to the element, not to the text. With a unit other than pixels and
            // a parent 400 wide, 25 becomes 25 * 400 / 100 = 100; in pixels 25 stays 25.
            const auto part = [&](const QString &text, double own, int unit, double parentSize) {
                if (text == QLatin1String("-"))
                    return jsNumber(own);
                if (unit != SkinUnit::Pixels)
                    return jsNumber(realNumber(text) * parentSize / 100);
                return QString::number(wholeNumber(text));
            };
            x = part(parts.at(0), element->xPixels(), element->xUnit(), pw);
            y = part(parts.at(1), element->yPixels(), element->yUnit(), ph);
        }
        l << QStringLiteral("\t\tvar %1 = skin.getElementVrPosition(%2, %3, %4);").arg(QLatin1StringView(var), t, x, y);
        // The transition gets the distance from where the object is when the script runs, times
        // 100: going from 1.0 to 1.5 gives 50. Without a transition the target position is
        // assigned as it is.
        if (animates) {
            l << QStringLiteral("\t\tvar deltaX = (%1.x - %2.position.x) * 100.0;").arg(QLatin1StringView(var), t)
              << destination("posx", QStringLiteral("deltaX")) << transition(0)
              << QStringLiteral("\t\tvar deltaY = (%1.y - %2.position.y) * 100.0;").arg(QLatin1StringView(var), t)
              << destination("posy", QStringLiteral("deltaY")) << transition(1);
        } else {
            l << QStringLiteral("\t\t%1.position.x = %2.x;").arg(t, QLatin1StringView(var))
              << QStringLiteral("\t\t%1.position.y = %2.y;").arg(t, QLatin1StringView(var));
        }
        return l;
    }
    case SkinLogicProperty::Scaling: {
        // Starts from the designed factors so that a dash leaves its axis alone: 2/- gives 2 for x
        // and the designed factor for y.
        double sx = element->scaleX;
        double sy = element->scaleY;
        if (!isDefault) {
            const QStringList parts = value.split(QLatin1Char('/'));
            if (parts.size() < 2)
                return {};
            if (parts.at(0) != QLatin1String("-"))
                sx = realNumber(parts.at(0));
            if (parts.at(1) != QLatin1String("-"))
                sy = realNumber(parts.at(1));
        }
        if (animates)
            return l << destination("scale", QStringLiteral("{x: %1, y: %2, z: 1.0}").arg(jsNumber(sx), jsNumber(sy))) << transition(4);
        l << QStringLiteral("\t\t%1.scale.set(%2, %3, 1.0);").arg(t, jsNumber(sx), jsNumber(sy)) << tabbed(applyScaleOffsetCode(element, t), 2);
        return l;
    }
    case SkinLogicProperty::Angle: {
        const QString degrees = isDefault ? jsNumber(element->angle) : QString::number(wholeNumber(value));
        if (animates)
            return l << destination("angle", degrees) << transition(2);
        // A positive z angle turns counter-clockwise in three.js, hence the minus: 90 becomes a
        // quarter turn clockwise.
        return l << QStringLiteral("\t\t%1.rotation.z = -THREE.Math.degToRad(%2);").arg(t, degrees);
    }
    case SkinLogicProperty::Visible: {
        // The comparison is exact, so an empty text, 1 or True hides the element. Transition
        // settings have no effect on this property.
        const bool visible = isDefault ? element->visible : value == QLatin1String("true");
        l << visibilityCode(t, visible);
        // A video that is not loaded yet gets its source at the moment it is shown. Hiding passes
        // an empty source, but only when unloadOnHide is set.
        if (isVideo(element)) {
            if (visible)
                l << QStringLiteral("if (%1.userData.fhVideoNotLoaded) {").arg(t)
                  << QStringLiteral("\t%1.userData.fhInitMedia(%1.userData.fhVideoSource);").arg(t) << QStringLiteral("}");
            else if (static_cast<const SkinElementVideo *>(element.data())->unloadOnHide)
                l << QStringLiteral("%1.userData.fhInitMedia('');").arg(t);
        }
        return l;
    }
    case SkinLogicProperty::Alpha:
        if (animates)
            return l << destination("alpha", isDefault ? jsNumber(element->alpha) : alphaText(value)) << transition(3);
        return opacityCode(element, isDefault ? element->alpha : realNumber(value), t);
    case SkinLogicProperty::BackgroundColor:
    case SkinLogicProperty::BorderColor:
    case SkinLogicProperty::TextColor: {
        // The static casts below rely on fitsKind having accepted the element in
        // logicPropertyTransition.
        QColor colour;
        if (isDefault) {
            if (property == SkinLogicProperty::TextColor)
                colour = static_cast<const SkinElementText *>(element.data())->textColor;
            else if (property == SkinLogicProperty::BackgroundColor)
                colour = static_cast<const SkinElementAbstractRectangle *>(element.data())->backgroundColor;
            else
                colour = static_cast<const SkinElementAbstractRectangle *>(element.data())->borderColor;
        } else {
            colour = checkColorValue(value);
        }
        // Text that gives no valid colour falls back to opaque black, so the script still receives
        // a usable colour name.
        if (!colour.isValid())
            colour = QColor(0, 0, 0);
        // name() holds red, green and blue but no alpha, so alpha travels separately on a scale
        // from 0 to 1: 51 / 255 = 0.2.
        const QString name = colour.name();
        const QString alpha = jsNumber(colour.alpha() / 255.0);
        const int id = property == SkinLogicProperty::BackgroundColor ? 5 : (property == SkinLogicProperty::BorderColor ? 6 : 7);
        const QString key = transitionPropertyNames.value(id);
        // Colour and alpha share one destination object because a single transition id drives
        // both.
        if (animates) {
            l << QStringLiteral("\t\tme._%1.userData.transitionValue_%2 = {};").arg(n, key)
              << QStringLiteral("\t\tme._%1.userData.transitionValue_%2.color = new THREE.Color('%3');").arg(n, key, name)
              << QStringLiteral("\t\tme._%1.userData.transitionValue_%2.alpha = %3;").arg(n, key, alpha) << transition(id);
            return l;
        }
        const char *setter = id == 5 ? "BackgroundColor" : (id == 6 ? "BorderColor" : "TextColor");
        l << QStringLiteral("\t\t%1.userData.set%2(new THREE.Color('%3'));").arg(t, QLatin1StringView(setter), name)
          << QStringLiteral("\t\t%1.userData.set%2Alpha(%3);").arg(t, QLatin1StringView(setter), alpha);
        // For a text, a new text colour or background is followed by a text update; other
        // rectangles skip it.
        if (id == 7 || (id == 5 && element->kind() == SkinKind::Text))
            l << QStringLiteral("\t\t%1.userData.fhUpdateText(true);").arg(t);
        return l;
    }
    case SkinLogicProperty::Text: {
        // Designed text and expression text go through the same placeholder record, so both are
        // turned into script in the same way.
        JsPlaceholderExpression record(isDefault ? static_cast<const SkinElementText *>(element.data())->text : value);
        textExpressionCode(record, true);
        // The check happens when the script runs: an object with fhUpdateText takes the new text
        // first and then updates, while one without it is repositioned if it offers that.
        l << QStringLiteral("\t\tif (%1.userData.fhUpdateText) {").arg(t) << tabbed(updateTextCode(t, record), 3)
          << QStringLiteral("\t\t\t%1.userData.fhUpdateText();").arg(t) << QStringLiteral("\t\t} else {")
          << QStringLiteral("\t\t\tif (%1.fhUpdatePosition) %1.fhUpdatePosition();").arg(t) << QStringLiteral("\t\t}");
        return l;
    }
    case SkinLogicProperty::ExternalUrl: {
        const QString url = isDefault ? static_cast<const SkinElementExternal *>(element.data())->url : value;
        // A relative path such as images/a.png is written with basePath in front. One that
        // contains a colon, or begins with a slash or ./, goes in unchanged.
        const bool unchanged = url.contains(QLatin1Char(':')) || url.startsWith(QLatin1Char('/')) || url.startsWith(QLatin1String("./"))
            || url.contains(QLatin1String("getBasePath()"));
        // The URL is the author's text: escaped, so it cannot end the
        // string; the element loads it as its new picture.
        l << QStringLiteral("\t\t%1.fhText=%2\"%3\";").arg(t, unchanged ? QString() : QStringLiteral("basePath + "), escapeJavaScript(url))
          << QStringLiteral("\t\tif (%1.userData.fhSetUrl) %1.userData.fhSetUrl(%1.fhText);").arg(t);
        return l;
    }
    default:
        return {}; // size, cloner repeat and PDF file change nothing in VR
    }
}

void VrSkinBase::logicPropertyTransition(const SkinElementSPtr &element, int property, const SkinElementLogicBlockSPtr &block,
                                         const QString &name)
{
    // A block without expressions has nothing to choose: the element keeps
    // its designed value (an "else" with no test would not parse).
    if (!element || !block || block->expressions.isEmpty() || !fitsKind(property, element))
        return;
    // Generates two chains. The first tests the conditions in order and notes the index of the
    // first match, or -1; the second runs only when that index differs from the stored one and
    // applies the matching value. Two expressions give the states 0, 1 and -1, so a repeated
    // trigger with the same outcome does not restart a transition.
    const QString n = element->codeName;
    const QList<SkinElementLogicExpressionSPtr> &expressions = block->expressions;
    QStringList body{QStringLiteral("var newLogicState%1;").arg(name)};
    for (qsizetype i = 0; i < expressions.size(); ++i) {
        // The last argument tells the first test from the later ones, which must continue the
        // chain so that an earlier expression wins when several hold.
        ifElseCode(body, expressions.at(i), element, i > 0);
        body << QStringLiteral("{") << QStringLiteral("\tnewLogicState%1 = %2;").arg(name).arg(i) << QStringLiteral("}");
    }
    body << QStringLiteral("else {") << QStringLiteral("\tnewLogicState%1 = -1;").arg(name) << QStringLiteral("}");
    // The new state is stored before the second chain, which reads it back to choose its branch.
    body << QStringLiteral("if (me._%1.fhCurrentLogicState%2 != newLogicState%2) {").arg(n, name)
         << QStringLiteral("\tme._%1.fhCurrentLogicState%2 = newLogicState%2;").arg(n, name);
    for (qsizetype i = 0; i < expressions.size(); ++i) {
        body << QStringLiteral("\t%1 (me._%2.fhCurrentLogicState%3 == %4) {")
                    .arg(i == 0 ? QStringLiteral("if") : QStringLiteral("else if"), n, name)
                    .arg(i);
        // A null expression reads as empty text, so the indexes of both chains stay in step.
        const QString value = expressions.at(i) ? expressions.at(i)->newValue : QString();
        body << logicValueBranch(element, property, *block, value, false) << QStringLiteral("\t}");
    }
    // State -1 lands here and brings back the designed value.
    body << QStringLiteral("\telse {") << logicValueBranch(element, property, *block, QString(), true) << QStringLiteral("\t}")
         << QStringLiteral("}");
    // This call reaches the override above, which wraps the body in the element's function and
    // adds the touch handling.
    logicBlockFunctionCode(element, block, body);
}
