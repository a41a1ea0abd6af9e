#pragma once
// FhProjectFileDialog: the seam through which the controller asks for a
// project file name. The window start-up installs a handler that shows the
// real save dialog; without one (console mode, tests) the request is
// recorded and answered with an empty name, that is, as cancelled.

#include <QList>
#include <QString>
#include <functional>

class QWidget;

class FhProjectFileDialog
{
public:
    struct Request {
        QWidget *parent = nullptr; // the asking window; null from the controller, the handler picks one
        QString caption;
        QString startPath; // folder or proposed file
        QString filter;
        bool nativeDialog = true; // from "general/nativedialogs"
    };
    using Handler = std::function<QString(const Request &)>;

    static QString getSaveFileName(const Request &request);

    static void setHandler(Handler handler);
    static bool hasHandler();
    // Every request seen while no handler was installed, oldest first.
    static QList<Request> recorded();
    static void clearRecorded();
};
