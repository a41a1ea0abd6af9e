#pragma once
// JsPlaceholderPasses: the passes that turn the placeholders of a text into
// script code for one scope: the player-wide ones, the fields of a hotspot,
// a clone and a clone parent, user data and variables. Each pass changes the
// expression record in place.

#include "skinelement.h"

#include <QList>
#include <QString>
#include <QStringList>

class JavaScriptSkinBase;
class JsPlaceholderExpression;

class JsPlaceholderPasses
{
public:
    explicit JsPlaceholderPasses(JavaScriptSkinBase &scope)
        : m_scope(scope)
    {
    }

    // ---- placeholders: each changes the record in place ----
    // Player-wide placeholders of a text, user data and variables included.
    void nodePlaceholderCode(JsPlaceholderExpression &expression);
    // Adds `id` to `events` and keeps `newText` in `oldText` when the text
    // changed and the id is not listed yet.
    void trackTextChange(QList<int> *events, int id, const QString &newText, QString *oldText);
    // Fields of a hotspot template's own hotspot.
    void hotspotPlaceholderCode(JsPlaceholderExpression &expression);
    // Fields of a clone, then its node's user data.
    void cloneElementPlaceholderCode(JsPlaceholderExpression &expression);
    // Node link and title of a clone parent's node, then its user data.
    void cloneParentPlaceholderCode(JsPlaceholderExpression &expression);
    // A raw text (URL, target, value) made an expression: escaped and quoted
    // unless `allowScript` lets a "javascript:" text through as code.
    void textExpressionCode(JsPlaceholderExpression &expression, bool allowScript);
    // The passes of the scope's kind: hotspot, clone and clone parent fields.
    void templatePlaceholderCode(JsPlaceholderExpression &expression);
    // The passes of where `element` stands (in a hotspot template, a cloner,
    // a clone source), each followed by a simplification.
    void elementPlaceholderCode(const SkinElement *element, JsPlaceholderExpression &expression);
    // User data of the scope's node, of the project and of the first node.
    void userdataPlaceholderCode(JsPlaceholderExpression &expression);
    // Skin variables and custom properties.
    void variablePlaceholderCode(JsPlaceholderExpression &expression);

private:
    JavaScriptSkinBase &m_scope;
};
