#pragma once
// JsTextUpdateCode: the fhUpdateText functions that text elements and
// pictures with an alternative text put on their page nodes; they need no
// scope.

#include "skinelement.h"

#include <QString>
#include <QStringList>

class JsPlaceholderExpression;

class JsTextUpdateCode
{
public:
    // The `fhUpdateText` function of a text element: the expanded text
    // translated with its parameters into the element's text node.
    QStringList updateTextCode(const QString &elementRef, const JsPlaceholderExpression &expression);
    // The `fhUpdateText` function of a picture: its translated alternative
    // text (already escaped for a single-quoted string) on its img nodes.
    QStringList altTextCode(const QString &elementRef, const QString &altText);
};
