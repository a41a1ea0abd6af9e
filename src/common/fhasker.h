#pragma once
// The one road by which logic code asks the user something or shows a message.
// Without a GUI (console mode, tests) the default answer is returned at once and
// the request is recorded; the window start-up installs a handler that shows a
// real message box. Logic code never opens a box itself.

#include <QFlags>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class FhAsker
{
public:
    // Same values as QMessageBox::StandardButton, so a GUI handler can cast.
    enum Button : unsigned {
        NoButton = 0x00000000,
        Ok = 0x00000400,
        Save = 0x00000800,
        SaveAll = 0x00001000,
        Open = 0x00002000,
        Yes = 0x00004000,
        YesToAll = 0x00008000,
        No = 0x00010000,
        NoToAll = 0x00020000,
        Abort = 0x00040000,
        Retry = 0x00080000,
        Ignore = 0x00100000,
        Close = 0x00200000,
        Cancel = 0x00400000,
        Discard = 0x00800000,
        Help = 0x01000000,
        Apply = 0x02000000,
        Reset = 0x04000000,
        RestoreDefaults = 0x08000000,
    };
    Q_DECLARE_FLAGS(Buttons, Button)

    enum Icon { NoIcon = 0, Information = 1, Warning = 2, Critical = 3, Question = 4 };

    struct Request {
        Icon icon = Information;
        QString title;
        QString text;
        Buttons buttons = Ok;
        Button defaultButton = NoButton; // NoButton: the first of Ok, Yes, Save, ... in buttons
        QString id;                      // settings id of a "do not ask again" message, may be empty
        // Texts shown on some of the buttons in place of their standard words
        // ("Selected Nodes" on Yes); the answer is still the standard button.
        QList<QPair<Button, QString>> labels;
    };

    // Answer of the handler; without one, the request's default.
    using Handler = std::function<Button(const Request &)>;

    static Button ask(const Request &request);
    static Button information(const QString &title, const QString &text);
    static Button warning(const QString &title, const QString &text);
    static Button critical(const QString &title, const QString &text);
    static Button question(const QString &title, const QString &text,
                           Buttons buttons = Buttons(Yes) | No, Button defaultButton = NoButton);

    // The text a button of the request shows: its label, else its standard word.
    static QString buttonText(const Request &request, Button button);

    // The default answer a request gets when nobody is there to answer.
    static Button defaultAnswer(const Request &request);

    // Installed by the window start-up; an empty handler restores the default road.
    static void setHandler(Handler handler);
    static bool hasHandler();

    // Console mode prints every message to standard error as well, one line
    // each as echoLine() makes it.
    static void setEchoToStderr(bool echo);
    // "Warning: <text>", "Error: <title>: <text>", "Question: <text> -> Yes":
    // the kind, the title unless it only repeats the kind, the text on one
    // line and, for a question, the answer taken.
    static QString echoLine(const Request &request, Button answer);

    // Every request seen while no handler was installed, oldest first.
    static QList<Request> recorded();
    static void clearRecorded();
};

Q_DECLARE_OPERATORS_FOR_FLAGS(FhAsker::Buttons)
