// Actions that are plain commands to the player become calls of the player
// object; every other action is left to the action code.

#include "jsplayercommandcode.h"

#include "javascriptskinbase.h"

#include "fhtext.h"
#include "jsactionhelpers.h"
#include "jsformat.h"
#include "jsplaceholderexpression.h"
#include "skin.h"
#include "skinelementaction.h"
#include "skinvariable.h"

#include <QRegularExpression>

namespace {

// The hotspot in whose context a hotspot property is read or set.
const QString commandHotspotIdExpression = QStringLiteral("me.hotspot ? me.hotspot.id : (player.hotspot ? player.hotspot.id : '')");

// A polygon colour piece as the skin editor writes it ("#" and eight
// hexadecimal digits, alpha first): the colour as a number literal and its
// alpha. False when the piece is no hexadecimal colour, which would otherwise
// land in the script as code.
bool polygonColor(QString piece, QString *color, double *alpha)
{
    *alpha = 1.0;
    // Nine characters mean that alpha is present: for "#80ff0000" the digits "80" give 128 / 255,
    // about 0.502, and cutting them out leaves "#ff0000". A piece of another length keeps the
    // alpha of 1.0.
    if (piece.size() == 9) {
        bool ok = false;
        *alpha = piece.mid(1, 2).toInt(&ok, 16) / 255.0;
        // A failed toInt yields 0, so `alpha` has already been overwritten here while `color` is
        // untouched; on false a caller must use neither.
        if (!ok)
            return false;
        piece.remove(1, 2);
    }
    piece.replace(QLatin1Char('#'), QLatin1String("0x"));
    // Anchored at both ends and tested after "#" has become "0x", because the piece is later
    // written unquoted: "0xff0000" passes, a word such as "red" does not. Being static, the
    // pattern is built once.
    static const QRegularExpression hex(QStringLiteral("^0x[0-9A-Fa-f]{1,8}$"));
    if (!hex.match(piece).hasMatch())
        return false;
    *color = piece;
    return true;
}

// Fills the markers "%1" to "%9" in one pass, each by its own number, so a
// "%" in a user's value is never taken for a marker and a template need not
// use every value.
QString fillMarkers(const QString &templ, const QStringList &values)
{
    QString out;
    for (qsizetype i = 0; i < templ.size(); ++i) {
        const QChar c = templ.at(i);
        // The length test comes first so that a "%" at the very end is not read past. A "%"
        // followed by anything but 1 to 9 is ordinary text, which is how the remainder operator in
        // "% Number(" survives.
        if (c == QLatin1Char('%') && i + 1 < templ.size() && templ.at(i + 1) >= QLatin1Char('1') && templ.at(i + 1) <= QLatin1Char('9')) {
            const int n = templ.at(i + 1).digitValue();
            // A marker numbered beyond the list is copied through unchanged, first its "%" and
            // then its digit on the next turn. Inserted values go straight to `out` and are not
            // scanned again.
            if (n <= values.size()) {
                out += values.at(n - 1);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace

// Prepares the action's texts in several forms first (whole expressions, a number, slash-separated
// parts), then the switch picks the form each command needs: quoted expressions for text
// arguments, number() or integer() where a numeric literal is wanted. A null action gives an empty
// list.
QStringList JsPlayerCommandCode::playerCommandCode(const SkinElementActionSPtr &action)
{
    if (!action)
        return {};
    // Placeholders and quoting are handled by the scope's textExpressionCode(). The two values may
    // carry "javascript:" code, whereas the target is converted with scripts disallowed.
    const auto expression = [this](const QString &text, bool allowScript) {
        JsPlaceholderExpression e(text);
        m_scope.textExpressionCode(e, allowScript);
        return e.expression;
    };
    const QString value = expression(action->actionValue, true);
    const QString value2 = expression(action->actionValue2, true);
    const QString target = expression(action->actionTarget, false);
    const double valueNumber = unquotedNumber(value);
    // Steps are magnitudes only, and zero or a negative number falls back to 1.0. The direction
    // comes from the sign in the case: a value of 2.5 pans by 2.5 in case 1 and by -2.5 in case 2.
    const double step = valueNumber > 0 ? valueNumber : 1.0;
    // The raw text is split before conversion, so each part gets its own quoting; splitting the
    // finished expression would cut through its quotes. An empty value still gives one part, an
    // empty one.
    QStringList parts = action->actionValue.split(QLatin1Char('/'));
    for (QString &part : parts)
        part = expression(part, true);
    QStringList quoted;
    // Iterates over copies: the decimal comma is changed only for the joined lists, and `parts`
    // keeps its text for part(n).
    for (QString part : std::as_const(parts)) {
        // A decimal comma would read as an argument separator once the quotes are gone: "10,5" has
        // to become "10.5". Parts that call the player are exempt, since their commas separate
        // real arguments.
        if (!part.contains(QLatin1String("player.")))
            part.replace(QLatin1Char(','), QLatin1Char('.'));
        // An empty part is written as false so the arguments after it keep their positions.
        quoted << (part.isEmpty() ? QStringLiteral("false") : part);
    }
    const QString quotedList = quoted.join(QLatin1Char(','));
    // Without the quotes the parts arrive as numbers: "10","5","70" becomes 10,5,70. The removal
    // works on a copy because quotedList is still needed by moveTo.
    const QString bareList = QString(quotedList).remove(QLatin1Char('"'));
    // Counts from 1, and yields an empty string for a part that is not there, so the cases may ask
    // for optional parts without a range check.
    const auto part = [&](int n) { return parts.value(n - 1); };
    const auto number = [](double v) { return jsNumber(v); };
    const auto integer = [](const QString &text) { return QString::number(unquotedInteger(text)); };

    switch (action->actionType) {
    case 1: return {QStringLiteral("player.changePanLog(%1,true);").arg(number(step))};
    case 2: return {QStringLiteral("player.changePanLog(%1,true);").arg(number(-step))};
    case 3: return {QStringLiteral("player.changeTiltLog(%1,true);").arg(number(step))};
    case 4: return {QStringLiteral("player.changeTiltLog(%1,true);").arg(number(-step))};
    // The sign is the reverse of the pan and tilt pairs: the first of the two commands narrows the
    // field of view, which zooms in.
    case 5: return {QStringLiteral("player.changeFovLog(%1,true);").arg(number(-step))};
    case 6: return {QStringLiteral("player.changeFovLog(%1,true);").arg(number(step))};
    case 7:
        // Here the converted value is itself the statement to run, so it is returned alone instead
        // of becoming an argument of openUrl. The prefix is matched in any letter case.
        if (action->actionValue.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive))
            return {value};
        return {QStringLiteral("player.openUrl(") + value + QLatin1Char(',') + value2 + QStringLiteral(");")};
    case 8:
        // The marker is searched for in the converted value, so this branch depends on the
        // placeholder passes leaving it as typed.
        if (value.contains(QLatin1String("{$(goback)}")))
            return {QStringLiteral("player.goBack(") + value2 + QStringLiteral(");")};
        return {QStringLiteral("player.openNext(") + value + QLatin1Char(',') + value2 + QStringLiteral(");")};
    case 9: return {QStringLiteral("player.setDefaultView();")};
    case 10:
        if (!value2.isEmpty())
            return {QStringLiteral("player.moveToDefaultViewEx(%1,%2);").arg(number(valueNumber), integer(value2))};
        return {QStringLiteral("player.moveToDefaultView(%1);").arg(number(valueNumber))};
    case 11: {
        QStringList lines;
        bool ok = false;
        const int projection = unquotedInteger(value2, &ok);
        // A second value that is empty or -1 leaves the projection alone, and only the
        // setPanTiltFov line is produced. Otherwise the projection is set first.
        if (!value2.isEmpty() && projection != -1)
            lines << QStringLiteral("player.setProjection(%1);").arg(projection);
        lines << QStringLiteral("player.setPanTiltFov(") + bareList + QStringLiteral(");");
        return lines;
    }
    case 12: {
        // Up to three parts fit the plain moveTo call, with the second value as last argument. A
        // fourth part brings a projection, which needs the parameter object of moveToEx.
        if (parts.size() <= 3)
            return {QStringLiteral("player.moveTo(") + quotedList + QLatin1Char(',') + value2 + QStringLiteral(");")};
        // A plain number is written as a literal; anything else, such as a call of the player,
        // stays the expression it is.
        const auto member = [&](int n) { return isUnquotedNumber(part(n)) ? number(unquotedNumber(part(n))) : part(n); };
        QStringList lines{QStringLiteral("var params = {"),
                          QStringLiteral("\t\t\t   pan: ") + member(1) + QLatin1Char(','),
                          QStringLiteral("\t\t\t   tilt: ") + member(2) + QLatin1Char(','),
                          QStringLiteral("\t\t\t   fov: ") + member(3) + QLatin1Char(','),
                          QStringLiteral("\t\t\t   projection: ") + integer(part(4)) + QLatin1Char(',')};
        // The timing function is left out when there is no fifth part. Speed is always written
        // last, so each optional line before it can end in a comma.
        if (parts.size() > 4)
            lines << QStringLiteral("\t\t\t   timingFunction: ") + integer(part(5)) + QLatin1Char(',');
        lines << QStringLiteral("\t\t\t   speed: ") + number(unquotedNumber(value2)) << QStringLiteral("};")
              << QStringLiteral("player.moveToEx(params);");
        return lines;
    }
    case 13: return {QStringLiteral("player.toggleFullscreen();")};
    case 14: return {QStringLiteral("player.enterFullscreen();")};
    case 15: return {QStringLiteral("player.exitFullscreen();")};
    case 25: return {QStringLiteral("player.startAutorotate(") + bareList + QStringLiteral(");")};
    case 26: return {QStringLiteral("player.stopAutorotate();")};
    case 27: return {QStringLiteral("player.toggleAutorotate();")};
    case 36: return {QStringLiteral("player.videoPanoPlay();")};
    case 37: return {QStringLiteral("player.videoPanoStop();")};
    case 38: return {QStringLiteral("player.videoPanoPause();")};
    case 39:
    case 40: {
        // Zero stands for the default jump of 15 seconds, so a value of 7 in case 39 gives "+7"
        // while 0 gives "+15".
        const double seconds = valueNumber == 0 ? 15.0 : valueNumber;
        return {QStringLiteral("player.setVideoPanoTime(player.getVideoPanoTime()%1%2);")
                    .arg(action->actionType == 39 ? QLatin1Char('+') : QLatin1Char('-'))
                    .arg(number(seconds))};
    }
    case 41: return {QStringLiteral("player.setVideoPanoTime(player.getVideoPanoTime()+1.0);")};
    case 42: return {QStringLiteral("player.setVideoPanoTime(player.getVideoPanoTime()-1.0);")};
    case 54: return {QStringLiteral("player.setVolume(") + target + QLatin1Char(',') + number(valueNumber) + QStringLiteral(");")};
    case 55: return {QStringLiteral("player.changeVolume(") + target + QLatin1Char(',') + number(valueNumber) + QStringLiteral(");")};
    case 56: return {QStringLiteral("player.mute(") + target + QStringLiteral(");")};
    case 57: return {QStringLiteral("player.unmute(") + target + QStringLiteral(");")};
    case 58: return {QStringLiteral("player.toggleMuted(") + target + QStringLiteral(");")};
    case 59:
        return {QStringLiteral("player.changeViewState(") + value + QLatin1Char(',') + number(unquotedNumber(value2)) + QStringLiteral(");")};
    case 60: return {QStringLiteral("player.changeViewMode(%1);").arg(integer(value))};
    case 61: {
        // Modes 4, 5 and 6 act on the one polygon named by the second value. Any other mode goes
        // to changePolygonMode, with a second number if the value has one: "2/1" gives
        // changePolygonMode(2,1).
        const int mode = unquotedInteger(part(1));
        if (mode == 4)
            return {QStringLiteral("player.showOnePolyHotspot(") + value2 + QStringLiteral(");")};
        if (mode == 5)
            return {QStringLiteral("player.hideOnePolyHotspot(") + value2 + QStringLiteral(");")};
        if (mode == 6)
            return {QStringLiteral("player.toggleOnePolyHotspot(") + value2 + QStringLiteral(");")};
        if (parts.size() < 2)
            return {QStringLiteral("player.changePolygonMode(%1);").arg(integer(value))};
        return {QStringLiteral("player.changePolygonMode(%1,%2);").arg(integer(part(1)), integer(part(2)))};
    }
    case 62: {
        const SkinSPtr skin = m_scope.skinModel();
        // Looked up by the raw target, not the quoted expression. The variable's type decides the
        // code below, so an unknown name produces none.
        const SkinVariable *variable = skin ? skin->findVariable(action->actionTarget) : nullptr;
        if (!variable)
            return {};
        QString setter = QStringLiteral("player.setVariableValue(");
        QString getter = QStringLiteral("player.getVariableValue(");
        // Type 1 is a property of a hotspot and needs the node and hotspot id as leading
        // arguments. Both texts stop before the name, which the templates add as '%2'.
        if (variable->propertyType == 1) {
            setter = QStringLiteral("player.setHotspotPropValue(player.getCurrentNode(), %1, ").arg(commandHotspotIdExpression);
            getter = QStringLiteral("player.getHotspotPropValue(player.getCurrentNode(), %1, ").arg(commandHotspotIdExpression);
        }
        // The variable name goes into a single-quoted literal.
        const QString name = escapeJavaScript(action->actionTarget);
        const bool text = variable->variableType == 0;
        const bool boolean = variable->variableType == 2;
        // A True/False variable is only ever written a Boolean: its operand is
        // read as one, and what an operation makes of it is turned into one,
        // so every condition comparing it with true or false holds.
        QString operand = value2;
        // In JavaScript Boolean("false") is true, as is any non-empty string, so the two quoted
        // words are mapped to literals and only other values go through Boolean().
        if (boolean)
            operand = value2 == QLatin1String("\"true\"")    ? QStringLiteral("true")
                    : value2 == QLatin1String("\"false\"") ? QStringLiteral("false")
                                                            : QStringLiteral("Boolean(") + value2 + QLatin1Char(')');
        const int operation = unquotedInteger(action->actionValue);
        QString result; // the value written, %4 reading the variable
        // In the templates %1 is the setter, %2 the name, %3 the operand and %4 the getter. Adding
        // "5" to a number variable n gives player.setVariableValue('n',
        // player.getVariableValue('n') + Number("5")); without Number() the "+" would join text.
        switch (operation) {
        case 0: result = variable->variableType == 1 ? QStringLiteral("Number(%3)") : QStringLiteral("%3"); break;
        case 1: result = text ? QStringLiteral("%4'%2') + %3") : QStringLiteral("%4'%2') + Number(%3)"); break;
        // On text, subtraction removes the operand from the value, and JavaScript's replace with a
        // string pattern takes out the first occurrence only: "abab" less "ab" leaves "ab".
        case 2: result = text ? QStringLiteral("%4'%2').replace(%3, '')") : QStringLiteral("%4'%2') - Number(%3)"); break;
        case 3: result = QStringLiteral("%4'%2') * Number(%3)"); break;
        case 4: result = QStringLiteral("%4'%2') / Number(%3)"); break;
        case 5: result = QStringLiteral("%4'%2') % Number(%3)"); break;
        case 6: result = QStringLiteral("Math.max(%4'%2'), Number(%3))"); break;
        case 7: result = QStringLiteral("Math.min(%4'%2'), Number(%3))"); break;
        // JavaScript's && and || return one of their operands, not a Boolean, so the stored value
        // is converted as well; otherwise an undefined one could be written back.
        case 8: result = boolean ? QStringLiteral("Boolean(%4'%2')) && %3") : QStringLiteral("%4'%2') && %3"); break;
        case 9: result = boolean ? QStringLiteral("Boolean(%4'%2')) || %3") : QStringLiteral("%4'%2') || %3"); break;
        case 10: result = QStringLiteral("!%4'%2')"); break;
        default: return {};
        }
        // Arithmetic, which the editor does not offer on a True/False
        // variable, reads its operand as a number and writes a Boolean.
        if (boolean && operation >= 1 && operation <= 7) {
            // Back to the unconverted value: Number(Boolean("3")) would be 1, not 3.
            operand = value2;
            result = QStringLiteral("Boolean(") + result + QLatin1Char(')');
        }
        const QString templ = QStringLiteral("%1'%2', ") + result + QStringLiteral(");");
        // One pass: a "%" in the user's value is never taken for a marker.
        return {fillMarkers(templ, {setter, name, operand, getter})};
    }
    case 64:
        return {QStringLiteral("player.changeProjectionEx(%1,%2);").arg(integer(value), number(unquotedNumber(value2)))};
    case 65: return {QStringLiteral("player.startAnimation(") + value + QStringLiteral(");")};
    case 66: return {QStringLiteral("player.changeLensflares(%1);").arg(integer(value))};
    case 67: {
        const QStringList pieces = action->actionValue2.split(QLatin1Char('/'));
        // Exactly two colours are required, and one that polygonColor() rejects drops the whole
        // command. "#80ff0000/#ffffff" gives 0xff0000 with about 0.502, then 0xffffff with 1.
        if (pieces.size() != 2)
            return {};
        QString first;
        QString second;
        double firstAlpha = 1.0;
        double secondAlpha = 1.0;
        if (!polygonColor(pieces.at(0), &first, &firstAlpha) || !polygonColor(pieces.at(1), &second, &secondAlpha))
            return {};
        return {QStringLiteral("player.changePolyHotspotColor(") + value
                + QStringLiteral(", %1, %2, %3, %4);").arg(first, number(firstAlpha), second, number(secondAlpha))};
    }
    case 73: {
        // Type, before and after are mandatory. With just these three the transition time is 1.0;
        // each further part adds the next member in a fixed order, so a later one cannot be given
        // without those ahead of it.
        if (parts.size() < 3)
            return {};
        QString object = QStringLiteral("{type:") + part(1) + QStringLiteral(", before:") + integer(part(2))
                       + QStringLiteral(", after:") + integer(part(3));
        if (parts.size() == 3) {
            object += QStringLiteral(", transitiontime:1.0");
        } else {
            // Every member up to the last part, so none typed before it is lost.
            object += QStringLiteral(", transitiontime:") + number(unquotedNumber(part(4)));
            if (parts.size() > 4) {
                const QString wait = part(5);
                // The quoted words become real Booleans, since the string "false" would count as
                // true in JavaScript. Other expressions pass unchanged.
                object += QStringLiteral(", waitfortransition:")
                        + (wait == QLatin1String("\"true\"") ? QStringLiteral("true") : wait == QLatin1String("\"false\"") ? QStringLiteral("false") : wait);
            }
            if (parts.size() > 5)
                object += QStringLiteral(", zoomedfov:") + number(unquotedNumber(part(6)));
            if (parts.size() > 6)
                object += QStringLiteral(", zoomspeed:") + number(unquotedNumber(part(7)));
            if (parts.size() > 7)
                object += QStringLiteral(", softedge:") + integer(part(8));
            if (parts.size() > 8)
                object += QStringLiteral(", dipcolor:") + part(9);
        }
        object += QLatin1Char('}');
        return {QStringLiteral("player.setTransition(") + object + QStringLiteral(");")};
    }
    case 74:
        // The first part selects the gyro command: on, off, toggle, or on with a second argument
        // of false. Other numbers produce no code.
        switch (unquotedInteger(part(1))) {
        case 0: return {QStringLiteral("player.setUseGyro(true);")};
        case 1: return {QStringLiteral("player.setUseGyro(false);")};
        case 2: return {QStringLiteral("player.setUseGyro(!(player.getUseGyro()));")};
        case 3: return {QStringLiteral("player.setUseGyro(true, false);")};
        default: return {};
        }
    case 76: return {QStringLiteral("player.enterVR();")};
    case 77: return {QStringLiteral("player.exitVR();")};
    case 78: return {QStringLiteral("player.toggleVR();")};
    case 83: return {QStringLiteral("player.setLanguage(") + value + QStringLiteral(");")};
    case 84: return {QStringLiteral("player.setAutorotateNodeFilter(") + value + QStringLiteral(");")};
    case 87: return {QStringLiteral("player.resumeAnimation(") + value + QStringLiteral(");")};
    case 88: return {QStringLiteral("player.pauseAutorotate();")};
    case 89: return {QStringLiteral("player.resumeAutorotate();")};
    case 90: return {QStringLiteral("player.startAutoplayMedia();")};
    // An empty list also results from the cases above that reject their arguments, so a caller
    // cannot tell those from an action that is no player command.
    default: return {};
    }
}
