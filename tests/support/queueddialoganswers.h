#pragma once
// Answers file dialogs from a queue and keeps each request; everything else
// as the application's own services answer. For tests of whole windows that
// choose files through the dialog seam. (Include only where the application
// services are linked.)

#include "fhapplicationservices.h"

#include <QList>
#include <QStringList>

namespace FhTest {

class QueuedDialogAnswers : public FhApplicationServices
{
public:
    explicit QueuedDialogAnswers(FhApplicationServices *app) : m_app(app) {}
    QString buildRevision() const override { return m_app->buildRevision(); }
    int units() const override { return m_app->units(); }
    bool useSmallIcons() const override { return m_app->useSmallIcons(); }
    bool chooseFile(const FhFileDialogRequest &request, QString &answer) override
    {
        requests << request;
        answer = answers.isEmpty() ? QString() : answers.takeFirst();
        return true;
    }
    QStringList answers;
    QList<FhFileDialogRequest> requests;

private:
    FhApplicationServices *m_app;
};

} // namespace FhTest
