// Element logic blocks: one function per property that picks the state
// whose conditions hold and applies its value only when the state changed,
// behind the element's combined CSS transition.

#include "jslogicblockcode.h"

#include "javascriptskinbase.h"

#include "fhtext.h"
#include "javascriptskin.h"
#include "jsskinelement.h"
#include "skinelementlogicblock.h"
#include "skinelementlogicexpression.h"
#include "skinelementrectangle.h"
#include "skinelementtext.h"
#include "skinvocabulary.h"

#include <algorithm>

namespace {

// The logic properties of elements in the order their blocks are emitted,
// with the suffix of their generated names; the variable property (14)
// belongs to skin variables.
struct LogicFamily {
    // The key passed to the element's logicBlock() lookup, which gives a null pointer when the
    // element has no block for the property.
    int property;
    // Ends the names of the script's state variables, such as fhCurrentLogicStateAngle.
    // logicBlockCode and logicStateInitCode both take it from this table, so the start value and
    // the later comparison meet in the same variable.
    const char *suffix;
};
// elementLogicCode and logicStateInitCode both walk this table, so a new row gets its function and
// its start value together. The row order is also the order in which the functions are defined and
// first called.
constexpr LogicFamily logicFamilies[] = {
    {SkinLogicProperty::Position, "Position"},         {SkinLogicProperty::Size, "Size"},
    {SkinLogicProperty::Scaling, "Scaling"},           {SkinLogicProperty::Angle, "Angle"},
    {SkinLogicProperty::Visible, "Visible"},           {SkinLogicProperty::Alpha, "Alpha"},
    {SkinLogicProperty::BackgroundColor, "BackgroundColor"}, {SkinLogicProperty::BorderColor, "BorderColor"},
    {SkinLogicProperty::BorderRadius, "BorderRadius"}, {SkinLogicProperty::ImageBorderRadius, "ImageBorderRadius"},
    {SkinLogicProperty::Text, "Text"},                 {SkinLogicProperty::TextColor, "TextColor"},
    {SkinLogicProperty::ClonerRepeat, "ClonerRepeat"}, {SkinLogicProperty::ExternalUrl, "ExternalUrl"},
    {SkinLogicProperty::PdfFile, "PdfFile"},           {SkinLogicProperty::TabIndex, "TabIndex"},
    {SkinLogicProperty::CssClasses, "CssClasses"},
};

// One entry of a CSS transition list, with the duration before the delay because CSS reads the
// first time as the duration. A block with time 500 and delay 100 gives "opacity 500ms", then the
// timing function, then "100ms".
QString timed(const char *property, const SkinElementLogicBlock &block)
{
    return QStringLiteral("%1 %2ms %3 %4ms")
        .arg(QLatin1StringView(property), QString::number(block.transitionTime), SkinVocabulary::timingFunctionCss(block.transitionTimingFunction),
             QString::number(block.transitionDelay));
}

// Kinds that show a picture node of their own (fhSubElement), the one an
// image border radius rounds.
bool hasPictureNode(const SkinElementSPtr &element)
{
    switch (element->kind()) {
    case SkinKind::Image: case SkinKind::Button: case SkinKind::NodeImage: case SkinKind::Svg: case SkinKind::External:
        return true;
    default:
        return false;
    }
}

bool isAutosizeText(const SkinElementSPtr &element)
{
    // The cast gives null for every other kind of element, so the result is false there. Text that
    // sizes itself carries its box styles on its inner __text node, which is why callers have to
    // ask.
    const auto *text = dynamic_cast<const SkinElementText *>(element.data());
    return text && text->autoSize;
}

} // namespace

void JsLogicBlockCode::elementLogicCode(const SkinElementSPtr &element)
{
    if (!element)
        return;
    // The anchor counts row by row through a grid three wide: anchor 5 gives column 2 and row 1,
    // an element placed from the right edge and centred vertically.
    const int column = element->anchor % 3;
    const int row = element->anchor / 3;
    QStringList parts;
    const auto block = [&](int property) { return element->logicBlock(property); };
    if (const SkinElementLogicBlockSPtr b = block(SkinLogicProperty::Position)) {
        // The transition has to name the same CSS property that the position lines set later.
        // Those lines write right and bottom for the last column and row, and left and top
        // otherwise.
        const char *h = column == 2 ? "right" : "left";
        const char *v = row == 2 ? "bottom" : "top";
        if (b->transitionEnabled)
            parts << timed(h, *b) << timed(v, *b);
        else
            parts << QLatin1StringView(h) + QStringLiteral(" 0s") << QLatin1StringView(v) + QStringLiteral(" 0s");
    }
    if (const SkinElementLogicBlockSPtr b = block(SkinLogicProperty::Size)) {
        if (b->transitionEnabled) {
            parts << timed("width", *b) << timed("height", *b);
            // A centred element's left or top is computed from its size, so a new size moves it as
            // well. Without these entries the box would grow smoothly but jump to its new place.
            if (column == 1)
                parts << timed("left", *b);
            if (row == 1)
                parts << timed("top", *b);
        } else {
            parts << QStringLiteral("width 0s") << QStringLiteral("height 0s");
        }
    }
    // Covers the properties that map to one CSS property on one node. A block with transitions
    // switched off still gets a 0s entry, which makes its change immediate.
    const auto simple = [&](int property, const char *css) {
        if (const SkinElementLogicBlockSPtr b = block(property))
            parts << (b->transitionEnabled ? timed(css, *b) : QLatin1StringView(css) + QStringLiteral(" 0s"));
    };
    // Scaling and angle are both part of the one transform property. When an element has both
    // blocks the list names transform twice, and CSS then uses the later entry, here the one for
    // the angle.
    simple(SkinLogicProperty::Scaling, "transform");
    simple(SkinLogicProperty::Angle, "transform");
    simple(SkinLogicProperty::Alpha, "opacity");
    simple(SkinLogicProperty::BackgroundColor, "background-color");
    simple(SkinLogicProperty::BorderColor, "border-color");
    const SkinElementLogicBlockSPtr radius = block(SkinLogicProperty::BorderRadius);
    const SkinElementLogicBlockSPtr imageRadius = block(SkinLogicProperty::ImageBorderRadius);
    // Both blocks set border-radius, though on different nodes, so one shared entry serves them.
    if (radius || imageRadius) {
        if ((radius && radius->transitionEnabled) || (imageRadius && imageRadius->transitionEnabled))
            parts << timed("border-radius", radius ? *radius : *imageRadius);
        else
            parts << QStringLiteral("border-radius 0s");
    }
    simple(SkinLogicProperty::TextColor, "color");
    // Blocks such as Visible or Text add no entry. The joined text is complete before the first
    // function is built, because each function writes the whole list.
    const QString transition = parts.join(QStringLiteral(", "));

    for (const LogicFamily &family : logicFamilies) {
        if (const SkinElementLogicBlockSPtr b = block(family.property))
            m_scope.logicBlockCode(element, family.property, b, QLatin1StringView(family.suffix), transition);
    }
}

// The generated body works in two stages. It first finds the index of the state that holds now,
// then compares it with the stored one and applies values only on a difference. With three
// expressions of which the second holds, the new state is 1; when none holds it is -1, which
// stands for the designed value.
void JsLogicBlockCode::logicBlockCode(const SkinElementSPtr &element, int logicProperty, const SkinElementLogicBlockSPtr &block,
                                      const QString &suffix, const QString &transition)
{
    // A block without expressions has nothing to choose from: the element
    // keeps its designed value, and no half-built branch reaches the script.
    if (!element || !block || block->expressions.isEmpty())
        return;
    // Without a picture node the block would stop at its first line.
    if (logicProperty == SkinLogicProperty::ImageBorderRadius && !hasPictureNode(element))
        return;
    const QString name = element->codeName;
    const bool additive = block->additiveMode;
    const QList<SkinElementLogicExpressionSPtr> &expressions = block->expressions;
    QStringList body;

    // In additive mode several expressions can hold at once, so the body collects their indices in
    // a list. The delta variables start at 0 on each call; the branches add to them and the
    // closing default lines read them, so they must be declared before both.
    if (additive) {
        body << QStringLiteral("var newConditionsTrue%1 = [];").arg(suffix);
        if (logicProperty == SkinLogicProperty::Position)
            body << QStringLiteral("var deltaX = 0;") << QStringLiteral("var deltaY = 0;");
        else if (logicProperty == SkinLogicProperty::Size)
            body << QStringLiteral("var deltaW = 0;") << QStringLiteral("var deltaH = 0;");
        else if (logicProperty == SkinLogicProperty::Angle)
            body << QStringLiteral("var deltaAngle = 0;");
    } else {
        body << QStringLiteral("var newLogicState%1;").arg(suffix);
    }

    for (qsizetype i = 0; i < expressions.size(); ++i) {
        // Without additive mode the heads form one if / else if chain and the first expression
        // that holds wins. In additive mode each expression gets an if of its own, so that a match
        // does not hide the later ones.
        m_scope.ifElseCode(body, expressions.at(i), element, i > 0 && !additive);
        body << QStringLiteral("{");
        if (additive)
            body << QStringLiteral("\tnewConditionsTrue%1.push(%2);").arg(suffix, QString::number(i));
        else
            body << QStringLiteral("\tnewLogicState%1 = %2;").arg(suffix, QString::number(i));
        body << QStringLiteral("}");
    }
    if (!additive)
        body << QStringLiteral("else {") << QStringLiteral("\tnewLogicState%1 = -1;").arg(suffix) << QStringLiteral("}");

    if (additive) {
        // Script arrays compare by identity, so two lists with the same content would still count
        // as different. Their JSON texts can be compared, and as the indices are pushed in
        // ascending order, the same set of conditions gives the same text, for example [0,2].
        body << QStringLiteral("if (JSON.stringify(me._%1.fhConditionsTrue%2) != JSON.stringify(newConditionsTrue%2)) {").arg(name, suffix)
             << QStringLiteral("\tme._%1.fhConditionsTrue%2 = newConditionsTrue%2;").arg(name, suffix);
    } else {
        body << QStringLiteral("if (me._%1.fhCurrentLogicState%2 != newLogicState%2) {").arg(name, suffix)
             << QStringLiteral("\tme._%1.fhCurrentLogicState%2 = newLogicState%2;").arg(name, suffix);
    }

    // The transition must sit on the node whose style the value lines change. For the size or
    // background of a text that sizes itself this is the __text node, and for an image radius the
    // picture node.
    QString target = QStringLiteral("_") + name;
    const bool onText = logicProperty == SkinLogicProperty::Size || logicProperty == SkinLogicProperty::BackgroundColor
        || logicProperty == SkinLogicProperty::BorderColor || logicProperty == SkinLogicProperty::TextColor;
    if (onText && isAutosizeText(element))
        target += QStringLiteral("__text");
    else if (logicProperty == SkinLogicProperty::ImageBorderRadius)
        target += QStringLiteral(".fhSubElement");
    // Assigning style.transition replaces the whole list. The combined text is therefore written
    // here; an entry for this property alone would drop the transitions of the element's other
    // blocks.
    body << QStringLiteral("\tme.%1.style.transition='%2';").arg(target, transition);

    // This loop must number the expressions as the first one did, since the stored index is what
    // links a condition to its value.
    for (qsizetype i = 0; i < expressions.size(); ++i) {
        if (additive)
            body << QStringLiteral("\tif (me._%1.fhConditionsTrue%2.includes(%3)) {").arg(name, suffix, QString::number(i));
        else
            body << QStringLiteral("\t%1 (me._%2.fhCurrentLogicState%3 == %4) {")
                        .arg(i == 0 ? QStringLiteral("if") : QStringLiteral("else if"), name, suffix, QString::number(i));
        // A null expression keeps its place with an empty value, so the indices after it do not
        // shift.
        const QString value = expressions.at(i) ? expressions.at(i)->newValue : QString();
        body << m_scope.logicValueLines(element, logicProperty, *block, value, false);
        body << QStringLiteral("\t}");
    }
    // In additive mode the default lines follow all branches without a condition of their own,
    // because they write the designed value plus the collected sums. Otherwise they belong in the
    // else branch, reached with state -1.
    if (additive) {
        body << m_scope.logicValueLines(element, logicProperty, *block, QString(), true);
    } else {
        body << QStringLiteral("\telse {") << m_scope.logicValueLines(element, logicProperty, *block, QString(), true) << QStringLiteral("\t}");
    }
    body << QStringLiteral("}");
    m_scope.logicBlockFunctionCode(element, block, body);
}

void JsLogicBlockCode::logicBlockFunctionCode(const SkinElementSPtr &element, const SkinElementLogicBlockSPtr &block,
                                              const QStringList &body)
{
    // The emitter receives the mouse and timer calls. For an element without one nothing is
    // registered, not even the function itself.
    JsSkinElement *emitter = m_scope.elementEmitter(element);
    if (!emitter || !block)
        return;
    const QString name = element->codeName;
    const QString keyword = SkinVocabulary::keyword(SkinEnum::LogicProperty, block->logicProperty);
    const QString call = QStringLiteral("me._%1.logicBlock_%2();").arg(name, keyword);
    QStringList function{QStringLiteral("me._%1.logicBlock_%2 = function() {").arg(name, keyword)};
    function << indentLines(body, 1) << QStringLiteral("}");
    // The definition has to precede the first call in the start-up code. The late call finds the
    // state stored by the first one, so it changes nothing unless a condition has changed in
    // between.
    m_scope.addInitCode(function);
    m_scope.addInitCode({call});
    m_scope.addLateInitCode({call});

    // Triggers may also come from skin variables, whose own triggers the owner supplies. A QSet
    // has no stable iteration order, so the ids are sorted to give the same script on each run.
    const QSet<int> triggerSet = block->triggers(m_scope.owner ? &m_scope.owner->variableTriggers : nullptr);
    QList<int> events(triggerSet.constBegin(), triggerSet.constEnd());
    std::sort(events.begin(), events.end());
    // The block may refer to another element than the one passed in. That element decides the kind
    // and the media node below, while the function and its calls stay with the passed element. An
    // expired reference falls back to the passed element.
    const SkinElementSPtr blockOwner = block->element.toStrongRef() ? block->element.toStrongRef() : element;
    const int kind = blockOwner->kind();
    for (int id : std::as_const(events)) {
        switch (id) {
        // The condition can start to hold on entering and stop on leaving, so both handlers call
        // the block.
        case 18:
            emitter->addMouseOverCode(call);
            emitter->addMouseOutCode(call);
            break;
        case 19:
            // The out handler is included because the pointer can leave the element while the
            // button is still down, and no up event would then reach it.
            emitter->addMouseDownCode(call);
            emitter->addMouseUpCode(call);
            emitter->addMouseOutCode(call);
            break;
        case 20:
        case 21:
            break; // the parent's handlers call the block
        // What this id depends on differs with the kind of element, so one trigger can lead to
        // several registrations.
        case 22: {
            if (kind == SkinKind::Timer)
                emitter->addCTimerCode({call});
            if (kind == SkinKind::Mark || kind == SkinKind::NodeImage)
                m_scope.addEventCode(10, {call});
            if (kind == SkinKind::Video || kind == SkinKind::Seekbar) {
                m_scope.addEventCode(11, {call});
                const QString media = kind == SkinKind::Video ? QStringLiteral("me._%1__vid").arg(blockOwner->codeName)
                                                              : QStringLiteral("me._%1.mediaEl").arg(blockOwner->codeName);
                // These events carry the video they concern, and the guard lets the block react to
                // its own one. A call without args passes as well, since there is nothing to
                // compare.
                const QString guarded = QStringLiteral("if (typeof args == 'undefined' || args['video'] == %1) { %2 };").arg(media, call);
                for (int event : {25, 24, 23})
                    m_scope.addEventCode(event, {guarded});
            }
            if (kind != SkinKind::Seekbar)
                m_scope.addEventCode(22, {call});
            break;
        }
        default:
            // The remaining trigger ids are used directly as event ids.
            m_scope.addEventCode(id, {call});
            break;
        }
    }
}

// These values must be set before a block function first runs, as it compares against them. With
// -1 stored, a first call that finds no condition true sees no change and leaves the element as it
// is.
QStringList JsLogicBlockCode::logicStateInitCode(const SkinElementSPtr &element)
{
    QStringList lines;
    if (!element)
        return lines;
    for (const LogicFamily &family : logicFamilies) {
        // The radius blocks get no start value here. While their state is undefined it differs
        // from -1 too, so the first call writes the radius even when no condition holds.
        if (family.property == SkinLogicProperty::BorderRadius || family.property == SkinLogicProperty::ImageBorderRadius)
            continue;
        const SkinElementLogicBlockSPtr block = element->logicBlock(family.property);
        if (!block)
            continue;
        const bool additiveFamily = family.property == SkinLogicProperty::Position || family.property == SkinLogicProperty::Size
            || family.property == SkinLogicProperty::Angle;
        if (additiveFamily && block->additiveMode)
            lines << QStringLiteral("me._%1.fhConditionsTrue%2 = [];").arg(element->codeName, QLatin1StringView(family.suffix));
        else
            lines << QStringLiteral("me._%1.fhCurrentLogicState%2 = -1;").arg(element->codeName, QLatin1StringView(family.suffix));
    }
    return lines;
}
