#pragma once
// The one exception type of the program, thrown by value and caught by
// reference; its message is shown to the user as it stands.

#include <QString>

class FhException
{
public:
    explicit FhException(const QString &message);

    QString message() const;

private:
    QString m_message;
};
