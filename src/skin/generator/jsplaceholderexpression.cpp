#include "jsplaceholderexpression.h"

JsPlaceholderExpression::JsPlaceholderExpression(const QString &text)
    : source(text), expression(text), translationFormat(text)
{
}

void JsPlaceholderExpression::addUpdateEvent(int eventId)
{
    if (!updateEvents.contains(eventId))
        updateEvents.append(eventId);
}
