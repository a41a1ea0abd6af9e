// The text update functions that text elements and pictures with an
// alternative text put on their page nodes.

#include "jstextupdatecode.h"

#include "javascriptskinbase.h"
#include "jsplaceholderexpression.h"

// The generated function works on `this`, so elementRef is needed only while the function is being
// attached to its node. A parameter `x` becomes `params.push(player._(String(x)));`, and params
// keeps the order of expression.parameters.
QStringList JsTextUpdateCode::updateTextCode(const QString &elementRef, const JsPlaceholderExpression &expression)
{
    QStringList lines;
    lines << elementRef + QStringLiteral(".fhUpdateText=function() {") << QStringLiteral("\tvar params = [];");
    for (const QString &p : expression.parameters) {
        // A value that is already translated is not translated twice.
        if (p.contains(QStringLiteral("player._(")))
            lines << QStringLiteral("\tparams.push(String(") + p + QStringLiteral("));");
        else
            lines << QStringLiteral("\tparams.push(player._(String(") + p + QStringLiteral(")));");
    }
    // translationFormat is pasted in without quotes, so it must already be a complete script
    // expression. Comparing with the stored fhText skips the page write and the position update
    // while the text is unchanged.
    lines << QStringLiteral("\tvar hs = player._(") + expression.translationFormat + QStringLiteral(", params);")
          << QStringLiteral("\tif (hs!=this.fhText) {") << QStringLiteral("\t\tthis.fhText=hs;")
          << QStringLiteral("\t\tplayer.setPageText(this.fhTextDiv, hs);") << QStringLiteral("\t\tif (this.fhUpdatePosition) this.fhUpdatePosition();")
          << QStringLiteral("\t}") << QStringLiteral("}");
    return lines;
}

QStringList JsTextUpdateCode::altTextCode(const QString &elementRef, const QString &altText)
{
    // Unlike the text version, this function names elementRef in its body, so that expression must
    // still reach the node when the function runs. fhSubElement is used without a test and must
    // exist by then; the over and active nodes are set only where present.
    return {
        elementRef + QStringLiteral(".fhUpdateText=function() {"),
        QStringLiteral("\tlet altText = player.textOf(player._('") + altText + QStringLiteral("'));"),
        QStringLiteral("\t") + elementRef + QStringLiteral(".fhSubElement.setAttribute('alt', altText);"),
        QStringLiteral("\tif (") + elementRef + QStringLiteral(".fhSubElementOver) {"),
        QStringLiteral("\t\t") + elementRef + QStringLiteral(".fhSubElementOver.setAttribute('alt', altText);"),
        QStringLiteral("\t}"),
        QStringLiteral("\tif (") + elementRef + QStringLiteral(".fhSubElementActive) {"),
        QStringLiteral("\t\t") + elementRef + QStringLiteral(".fhSubElementActive.setAttribute('alt', altText);"),
        QStringLiteral("\t}"),
        QStringLiteral("}"),
    };
}
