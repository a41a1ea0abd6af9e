#pragma once
// A web service's sentence of 15 KB, in words, as a service may answer a
// refused request: the request tables and the sign-in windows take it to
// show that such a sentence is said whole and fits the screen.

#include <QString>

namespace FhTest {

inline QString longServiceSentence()
{
    static const QString sentence = [] {
        QString text = QStringLiteral("The request was refused:");
        while (text.size() < 15 * 1024)
            text += QStringLiteral(" the quota of account %1 is spent").arg(text.size());
        return text + QLatin1Char('.');
    }();
    return sentence;
}

} // namespace FhTest
