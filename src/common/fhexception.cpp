#include "fhexception.h"

FhException::FhException(const QString &message)
    : m_message(message)
{
}

QString FhException::message() const
{
    return m_message;
}
