#pragma once
// The one road by which logic code asks the user something or shows a message.
// Without a GUI (console mode, tests) the default answer is returned at once and
// the request is recorded; the window start-up installs a handler that shows a
// real message box. Logic code never opens a box itself.

#include <QFlags>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QString>
#include <QStringList>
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
        // The longer part a box folds out under the text (a list of errors);
        // console mode prints the text alone.
        QString details;
        // With an id: the words of the "do not ask again" check box, empty
        // for the usual ones.
        QString checkBoxText;
        // A report the author may pass on (every failure of a run): the
        // box offers to copy its whole text, details too, to the clipboard.
        bool offersCopy = false;
    };

    // A line of text the user types, or one of a list of words picked.
    struct TextRequest {
        QString title;
        QString label;
        QString text;      // what the field starts with
        QStringList items; // not empty: the answer is one of them, items[current] at first
        int current = 0;
        bool password = false; // the field hides what is typed
        // A number in place of text: a spin box from minimum to maximum with
        // that many decimals (none: a whole number), starting at text; the
        // answer is the number written out.
        bool number = false;
        double minimum = 0;
        double maximum = 0;
        int decimals = 0;
        double step = 1;
        // Where the dialog's top-left corner goes on the screen, beside the
        // button that asked; null for the usual place.
        QPoint position;
    };

    // Answer of the handler; without one, the request's default.
    using Handler = std::function<Button(const Request &)>;
    // Answer of a text handler: false when cancelled, else true with the answer.
    using TextHandler = std::function<bool(const TextRequest &, QString &answer)>;

    static Button ask(const Request &request);
    static Button information(const QString &title, const QString &text);
    static Button warning(const QString &title, const QString &text);
    static Button critical(const QString &title, const QString &text);
    static Button question(const QString &title, const QString &text,
                           Buttons buttons = Buttons(Yes) | No, Button defaultButton = NoButton);

    // True with the answer when the user confirmed the field. Without a text
    // handler nobody confirms: false, as closing the dialog gives (a prompt
    // asked again until its answer is valid must not go round for ever), with
    // the field's own value as the answer.
    static bool askText(const TextRequest &request, QString &answer);
    // askText() of a plain line of text: the answer, empty when cancelled.
    static QString getText(const QString &title, const QString &label, const QString &text = QString(),
                           bool *ok = nullptr);
    // askText() of a number: the number, value when cancelled.
    static double getNumber(const QString &title, const QString &label, double value, double minimum,
                            double maximum, int decimals, bool *ok = nullptr, double step = 1);
    static QString defaultText(const TextRequest &request);
    // A web service's error box. When the service's sign-in has expired, its
    // one button ("Grant Access") signs in again: true when it was pressed.
    static bool serviceError(const QString &title, const QString &text, const QString &details,
                             bool offerSignIn);

    // The text a button of the request shows: its label, else its standard word.
    static QString buttonText(const Request &request, Button button);

    // The default answer a request gets when nobody is there to answer.
    static Button defaultAnswer(const Request &request);

    // Installed by the window start-up; an empty handler restores the default road.
    static void setHandler(Handler handler);
    static bool hasHandler();
    static void setTextHandler(TextHandler handler);
    static bool hasTextHandler();

    // Console mode prints every message to standard error as well, one line
    // each as echoLine() makes it.
    static void setEchoToStderr(bool echo);
    // "Warning: <text>", "Error: <title>: <text>", "Question: <text> -> Yes":
    // the kind, the title unless it only repeats the kind, the text on one
    // line and, for a question, the answer taken.
    static QString echoLine(const Request &request, Button answer);
    // "Question: <title>: <label> -> <answer>", "-> Cancel" when not confirmed.
    static QString echoLine(const TextRequest &request, bool confirmed, const QString &answer);

    // Every request seen while no handler was installed, oldest first.
    static QList<Request> recorded();
    static QList<TextRequest> recordedText();
    // Forgets both kinds.
    static void clearRecorded();
};

Q_DECLARE_OPERATORS_FOR_FLAGS(FhAsker::Buttons)
