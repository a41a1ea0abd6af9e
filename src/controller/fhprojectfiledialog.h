#pragma once
// FhProjectFileDialog: the seam through which the controller asks for a
// project file name. The window start-up installs a handler that shows the
// real save dialog; without one (console mode, tests) the request is
// recorded and answered with an empty name, that is, as cancelled.

#include "fhapplicationservices.h"

#include <QList>
#include <QString>
#include <functional>

class FhProjectFileDialog
{
public:
    // The shared file dialog request, always a save. Its parent is the asking
    // window; null from the controller, and the handler picks one.
    struct Request : FhFileDialogRequest {
        Request() { kind = SaveFile; }
    };
    using Handler = std::function<QString(const Request &)>;

    static QString getSaveFileName(const Request &request);

    static void setHandler(Handler handler);
    static bool hasHandler();
    // Every request seen while no handler was installed, oldest first.
    static QList<Request> recorded();
    static void clearRecorded();
};
