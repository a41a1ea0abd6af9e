#pragma once
// Answers the widgets' file dialogs with a prepared name and keeps each
// request, for the tests that choose files through the dialog seam.

#include "fhapplicationservices.h"

#include <QList>
#include <QString>

class DialogAnswers : public FhApplicationServices
{
public:
    QString buildRevision() const override { return "1"; }
    int units() const override { return 0; }
    bool chooseFile(const FhFileDialogRequest &request, QString &answer) override
    {
        requests.append(request);
        answer = next;
        return true;
    }
    QString next;
    QList<FhFileDialogRequest> requests;
};
