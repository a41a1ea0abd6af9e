/*
 * Reads numbers from skin texts and builds CSS transition and centring lines as script text,
 * keeping no state. The number readers share one unquoting step and turn unreadable text into 0,
 * so a caller that must tell a real 0 apart needs the success flag or the separate test. An
 * action's time gets its default by type before the shared transition builder formats it.
 */
#include "jsactionhelpers.h"

#include "skinelementaction.h"
#include "skinvocabulary.h"

// A lone quote character is kept: without the size test it would match as both start and end.
static QString unquoted(const QString &text)
{
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2);
    return text;
}

static double readNumber(const QString &text, bool *ok)
{
    QString t = unquoted(text);
    // The comma is a decimal sign, not a thousands separator: "1,5" reads as 1.5 and "1,000" as 1,
    // while "1,234,5" ends up with two points and fails.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble(ok);
}

double unquotedNumber(const QString &text)
{
    bool ok = false;
    const double value = readNumber(text, &ok);
    return ok ? value : 0.0;
}

bool isUnquotedNumber(const QString &text)
{
    bool ok = false;
    readNumber(text, &ok);
    return ok;
}

int unquotedInteger(const QString &text, bool *ok)
{
    // A local flag is used because `ok` may be null. "1.5" is no integer and gives 0, not 1.
    bool read = false;
    const int value = unquoted(text).toInt(&read, 10);
    if (ok)
        *ok = read;
    return read ? value : 0;
}

bool isAbsoluteUrlExpression(const QString &expression)
{
    // The literal escapes every "/", so a root or dot path starts with "\/"
    // or ".\/" in it; the plain forms are kept for expressions built without escaping.
    return expression.contains(QLatin1Char(':')) || expression.startsWith(QLatin1String("\"/"))
        || expression.startsWith(QLatin1String("\"./")) || expression.startsWith(QLatin1String("\"\\/"))
        || expression.startsWith(QLatin1String("\".\\/")) || !expression.startsWith(QLatin1Char('"'));
}

QStringList transitionSwitchCode(const QString &element, const QString &duration, const QString &easing, const QString &delay)
{
    // The test is part of the generated script, so the choice is made when that script runs.
    return {
        QStringLiteral("if (player.transitionsDisabled) {"),
        QStringLiteral("\t%1.style.transition='none';").arg(element),
        QStringLiteral("} else {"),
        QStringLiteral("\t%1.style.transition='all %2 %3 %4';").arg(element, duration, easing, delay),
        QStringLiteral("}"),
    };
}

void centerCalcCode(QStringList &lines, int indent, bool horizontal, const QString &element, const QString &size, int borders,
                    const QString &offset)
{
    const QString side = horizontal ? QStringLiteral("left") : QStringLiteral("top");
    QString line;
    // With an offset the border term stays even at zero: 100px, 0 and 10px give calc(50% - (100px
    // / 2) + (0px / 2) + 10px).
    if (offset != QLatin1String("0px") && offset != QLatin1String("0%"))
        line = QStringLiteral("%1.style.%2 = 'calc(50% - (%3 / 2) + (%4px / 2) + %5)';")
                   .arg(element, side, size, QString::number(borders), offset);
    else if (borders != 0)
        line = QStringLiteral("%1.style.%2 = 'calc(50% - (%3 / 2) + (%4px / 2))';").arg(element, side, size, QString::number(borders));
    else
        line = QStringLiteral("%1.style.%2 = 'calc(50% - (%3 / 2))';").arg(element, side, size);
    lines << QString(indent, QLatin1Char('\t')) + line;
}

// Scale and alpha changes are quicker by default than moves, turns and resizes.
static int defaultTransitionTime(int type)
{
    switch (type) {
    case 28: case 29: case 30: // scale
    case 31: case 32: case 33: // alpha
        return 500;
    default:
        return 1000;
    }
}

QStringList actionTransitionCode(const SkinElementAction &action, const QString &element)
{
    // Only -1 means unset; a stored 0 stays 0ms.
    const int time = action.actionTransitionTime == -1 ? defaultTransitionTime(action.actionType) : action.actionTransitionTime;
    return transitionSwitchCode(element, QString::number(time) + QStringLiteral("ms"),
                                SkinVocabulary::timingFunctionCss(action.actionTransitionTimingFunction),
                                QString::number(action.actionTransitionDelay) + QStringLiteral("ms"));
}
