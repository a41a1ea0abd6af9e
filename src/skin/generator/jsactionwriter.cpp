// The action code shared by every element action that is no player command:
// derived values, the target element and how this scope addresses it, and
// the pattern loop around actions on every matching element.

#include "jsactionwriter.h"

#include "javascriptskinbase.h"

#include "fhtext.h"
#include "jsactioncontext.h"
#include "jsactionhelpers.h"
#include "jsplaceholderexpression.h"
#include "skin.h"
#include "skinelementaction.h"

#include <QDebug>

// These types may be written without a resolved target element, so actionCode asks this before it
// drops an action that has no target reference.
bool isMediaActionType(int type)
{
    return (type >= 46 && type <= 53) || type == 63;
}

namespace {

// The types whose value is a pair such as "10/20" or the id of an element to copy the position
// from.
bool takesPosition(int type)
{
    return (type >= 16 && type <= 20) || type == 75 || type == 81 || type == 82;
}

// The element's own scope object creates the scope root of hotspot
// templates and marker looks; a cloner's own node lives in the scope around it.
bool rootLivesInScope(int scopeKind)
{
    return scopeKind == 1 || scopeKind == 3;
}

// The element a position or scale value names; an empty value names none
// (elements without an id would match it).
SkinElementSPtr referenceElement(const SkinElementSPtr &owner, const QString &value)
{
    return value.isEmpty() ? SkinElementSPtr() : owner->resolveTargets(value, false);
}

} // namespace

// Derives everything the type writers need, in order: translated expressions, the target, the
// numbers particular to the type, and last the target reference, which depends on the target.
// Without an action or element the context comes back unfilled, so callers check both before they
// use its action.
JsActionContext JsActionWriter::actionContext(const SkinElementActionSPtr &action, const SkinElementSPtr &element,
                                              const SkinElementSPtr &scopeRoot)
{
    JsActionContext c;
    if (!action || !element)
        return c;
    c.action = action;
    c.owner = element;
    c.scopeRoot = scopeRoot;
    // Translates one text through the scope's placeholder handling. Script is allowed in values
    // but not in the target, which has to name an element.
    const auto expression = [this](const QString &text, bool allowScript) {
        JsPlaceholderExpression e(text);
        m_scope.textExpressionCode(e, allowScript);
        return e.expression;
    };
    c.valueRecord = JsPlaceholderExpression(action->actionValue);
    m_scope.textExpressionCode(c.valueRecord, true);
    c.valueExpression = c.valueRecord.expression;
    c.value2Expression = expression(action->actionValue2, true);
    c.targetExpression = expression(action->actionTarget, false);
    c.valueNumber = unquotedNumber(c.valueExpression);
    // The raw text is split before translation, so every part becomes a complete expression of its
    // own. An empty value still gives one empty part.
    const QStringList rawParts = action->actionValue.split(QLatin1Char('/'));
    for (const QString &part : rawParts)
        c.parts << expression(part, true);

    const QString &rawTarget = action->actionTarget;
    // A leading % or # marks a pattern and is cut off before the lookup; # also sets the second
    // argument. "#btn" is looked up as "btn" with true, matching the findElements call written in
    // actionCode, whose loop variable is the "e" used as reference here.
    c.pattern = rawTarget.startsWith(QLatin1Char('%')) || rawTarget.startsWith(QLatin1Char('#'));
    if (c.pattern) {
        c.target = element->resolveTargets(rawTarget.mid(1), rawTarget.startsWith(QLatin1Char('#')));
        c.targetReference = QStringLiteral("e");
    } else if (!rawTarget.isEmpty()) {
        c.target = element->resolveTargets(rawTarget, false);
    }

    const int type = action->actionType;
    if (takesPosition(type)) {
        // A value with fewer than two parts is taken as an element id. Its position is cut to
        // whole pixels, so 12.7 becomes 12; if no element is found, x and y stay as the context
        // was created.
        if (c.parts.size() < 2) {
            if (const SkinElementSPtr reference = referenceElement(element, action->actionValue)) {
                c.x = QString::number(qint64(reference->x));
                c.y = QString::number(qint64(reference->y));
            }
        } else {
            bool ok = false;
            // A plain integer is written as a number; anything else stays a script expression, so
            // a coordinate can be computed when the action runs.
            const int x = unquotedInteger(c.parts.at(0), &ok);
            c.x = ok ? QString::number(x) : c.parts.at(0);
            const int y = unquotedInteger(c.parts.at(1), &ok);
            c.y = ok ? QString::number(y) : c.parts.at(1);
        }
    }
    // A named element lends both its scales. Otherwise "2" scales both axes by 2, and "2/0.5"
    // gives 2 across and 0.5 down.
    if (type >= 28 && type <= 30) {
        if (const SkinElementSPtr reference = referenceElement(element, action->actionValue)) {
            c.scaleX = reference->scaleX;
            c.scaleY = reference->scaleY;
        } else {
            c.scaleX = unquotedNumber(c.parts.value(0));
            c.scaleY = c.parts.size() > 1 ? unquotedNumber(c.parts.at(1)) : c.scaleX;
        }
    }
    if (type >= 31 && type <= 33)
        c.alpha = unquotedNumber(action->actionValue);

    // The order of these tests decides the path: this scope first, then the skin, then the
    // enclosing clones. If none applies the reference stays empty and actionCode leaves the
    // action's own lines out, except for media types.
    if (c.target && !c.pattern) {
        const SkinElementSPtr &t = c.target;
        const QString name = t->codeName;
        const SkinSPtr skin = m_scope.skinModel();
        if (scopeRoot && ((t == scopeRoot && rootLivesInScope(m_scope.scopeKind)) || scopeRoot->isTargetReachable(t))) {
            c.targetReference = QStringLiteral("me._") + name;
        } else if (scopeRoot && scopeRoot->isAncestorOf(t)) {
            qDebug() << "Target is in a cloner/hotspot so it cannot be directly accessible!!!!";
        } else if (skin && skin->root && skin->root->isTargetReachable(t)) {
            c.targetReference = QStringLiteral("skin._") + name;
        } else if (m_scope.scopeKind == 2 && scopeRoot) {
            // Each enclosing clone is one parentScope further out. The
            // cloner around the current one is looked for from the current
            // cloner itself, so one that sits directly under it is found too.
            QString suffix;
            // The suffix grows before the next cloner is tested, so a target two cloners out is
            // written as me.parentScope.parentScope._ plus its name. The walk ends without a
            // reference when there is no further cloner.
            for (SkinElementSPtr p = scopeRoot; p;) {
                suffix += QStringLiteral(".parentScope");
                p = p->parentCloner();
                if (p && p->isTargetReachable(t)) {
                    c.targetReference = QStringLiteral("me") + suffix + QStringLiteral("._") + name;
                    break;
                }
            }
        }
    }

    return c;
}

QStringList JsActionWriter::actionCode(const SkinElementActionSPtr &action, const SkinElementSPtr &element,
                                       const SkinElementSPtr &scopeRoot)
{
    if (!action || !element)
        return {};
    const JsActionContext c = actionContext(action, element, scopeRoot);
    const int type = action->actionType;
    const QString &rawTarget = action->actionTarget;
    QStringList prefix;
    QStringList body;
    if ((!c.targetReference.isEmpty() && c.target) || isMediaActionType(type))
        actionTypeCode(c, prefix, body);

    // A media action whose pattern matches no element falls through and is written without the
    // loop; any other type with an unmatched pattern gives no code.
    if (c.pattern && (!isMediaActionType(type) || c.target)) {
        if (!c.target)
            return {};
        // The name is escaped because it stands inside a quoted script string. Elements are taken
        // from the end of the list, and the loop stops when it is empty.
        QStringList lines{QStringLiteral("var list=me.findElements(\"%1\",%2);")
                              .arg(escapeJavaScript(rawTarget.mid(1)), rawTarget.startsWith(QLatin1Char('%')) ? QStringLiteral("false")
                                                                                                                : QStringLiteral("true")),
                          QStringLiteral("while(list.length>0) {"), QStringLiteral("\tvar e=list.pop();")};
        lines << indentLines(prefix, 1) << indentLines(body, 1) << QStringLiteral("}");
        return lines;
    }
    return prefix + body;
}

// Sends the type to the family that writes it; a type in no family leaves both lists as they were.
// Only the transform and visibility writers receive prefix, so a toggle flag has to come from one
// of them.
void JsActionWriter::actionTypeCode(const JsActionContext &context, QStringList &prefix, QStringList &body)
{
    const int type = context.action->actionType;
    if ((type >= 16 && type <= 20) || (type >= 22 && type <= 24) || (type >= 28 && type <= 30))
        m_transform.transformActionCode(context, prefix, body);
    else if (type == 81 || type == 82)
        m_size.sizeActionCode(context, body);
    else if ((type >= 31 && type <= 35) || type == 43 || type == 44 || type == 21 || type == 75 || type == 79 || type == 80 || type == 85)
        m_visibility.visibilityActionCode(context, prefix, body);
    else if (type == 45)
        m_setValue.setValueActionCode(context, body);
    else if ((type >= 68 && type <= 72) || type == 86)
        m_setValue.mapActionCode(context, body);
    else if (isMediaActionType(type))
        m_media.mediaActionCode(context, body);
}
