#pragma once
// One skin text on its way to a script expression. The placeholder operations
// of the code scopes fill it; emitters and action code read `expression`, the
// text update code the whole record. A plain value, copied freely.

#include <QList>
#include <QString>
#include <QStringList>

class JsPlaceholderExpression
{
public:
    JsPlaceholderExpression() = default;
    // source, expression and translationFormat all start as `text`.
    explicit JsPlaceholderExpression(const QString &text);

    // Records an update-event id once.
    void addUpdateEvent(int eventId);
    // A copy of the update-event ids.
    QList<int> events() const { return updateEvents; }

    QString source;            // the text as built
    QString expression;        // script expression that yields the text
    QString translationFormat; // the literal with "%1", "%2" ... for the placeholders
    QStringList parameters;    // the expressions of the markers, in order
    QList<int> updateEvents;   // player events after which the text changes; no duplicates
    bool singleQuoted = false; // the literal is spliced with single quotes
};
