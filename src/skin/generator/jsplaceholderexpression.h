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
    // Drops the empty-string concatenations that placeholder expansion
    // leaves at the ends of `expression`.
    void simplify();

    QString source;            // the text as built
    QString expression;        // script expression that yields the text
    QString translationFormat; // the literal with "%1", "%2" ... for the placeholders
    QStringList parameters;    // the expressions of the markers, in order
    QList<int> updateEvents;   // player events after which the text changes; no duplicates
    bool singleQuoted = false; // the literal is spliced with single quotes
};

// Replaces both notations of a placeholder code ("$(" + code + ")", then "$"
// + code) by `js`; with `splice` the value is concatenated into the
// record's literal. The translation format gets one marker for the code and
// the parameters its expression, kept in the order the markers first appear.
void replacePlaceholder(JsPlaceholderExpression &record, const QString &code, const QString &js, bool splice);
// The same, spliced, and `event` recorded when the expression changed.
void replaceTrackedPlaceholder(JsPlaceholderExpression &record, const QString &code, const QString &js, int event);
// The precision forms ("hDm:%" with "...toFixed(%)"): each digit 0 to 9 in
// place of every "%" of both patterns, spliced.
void replacePrecisionPlaceholders(JsPlaceholderExpression &record, const QString &codePattern, const QString &jsPattern);
void replaceTrackedPrecisionPlaceholders(JsPlaceholderExpression &record, const QString &codePattern, const QString &jsPattern,
                                         int event);
