#pragma once
// Small text functions shared by the action, player-command and logic block
// code: numbers read from skin texts, and the transition and centring lines
// that several action kinds emit.

#include <QString>
#include <QStringList>

class SkinElementAction;

// One pair of surrounding double quotes dropped, "," read as ".", then a
// floating-point number; 0 when the rest is no number.
double unquotedNumber(const QString &text);
// One pair of surrounding double quotes dropped (commas kept), then a
// base-10 integer; 0 when the rest is none. `ok` tells whether it read.
int unquotedInteger(const QString &text, bool *ok = nullptr);
// Whether unquotedNumber reads the text as a number.
bool isUnquotedNumber(const QString &text);
// False only for a quoted relative path without a scheme, which the set
// value action prefixes with the skin's base path.
bool isAbsoluteUrlExpression(const QString &expression);

// The five lines that switch an element's CSS transition on, or off while
// the player has transitions disabled.
QStringList transitionSwitchCode(const QString &element, const QString &duration, const QString &easing, const QString &delay);
// Appends the line that centres `element` along one axis.
void centerCalcCode(QStringList &lines, int indent, bool horizontal, const QString &element, const QString &size, int borders,
                    const QString &offset);

// The transition block of an animated action on `element`: the action's
// own time, or 1000ms for position, angle and size actions and 500ms for
// scale and alpha actions when it has none.
QStringList actionTransitionCode(const SkinElementAction &action, const QString &element);
