#pragma once
// Answers the asker's text prompts from a queue while it lives and keeps each
// prompt: an empty queue gives the field as it opened, a null string cancels.
// (Include only where the common library is linked.)

#include "fhasker.h"

#include <QList>
#include <QStringList>

namespace FhTest {

class TextAnswers
{
public:
    explicit TextAnswers(const QStringList &typed = QStringList()) : answers(typed)
    {
        FhAsker::setTextHandler([this](const FhAsker::TextRequest &request, QString &answer) {
            requests << request;
            if (answers.isEmpty()) {
                answer = FhAsker::defaultText(request);
                return true;
            }
            answer = answers.takeFirst();
            return !answer.isNull();
        });
    }
    ~TextAnswers() { FhAsker::setTextHandler({}); }
    TextAnswers(const TextAnswers &) = delete;
    TextAnswers &operator=(const TextAnswers &) = delete;

    QStringList answers;
    QList<FhAsker::TextRequest> requests;
};

} // namespace FhTest
