#pragma once
// Notices a user may silence for good. FhMessageBox remembers the choice per
// message under "ignoremessage/<id>"; FhCopyMessageBox reports copies to
// other tour nodes and is silenced as a whole by "general/showcopymessage".
// Both are plain dialogs laid out like the platform message box, so a check
// box fits under the text.

#include "fhasker.h"

#include <QDialog>
#include <QString>
#include "fhcopymessagebox.h"

class QCheckBox;
class QDialogButtonBox;
class QLabel;

class FhMessageBox : public QDialog
{
    Q_OBJECT
public:
    explicit FhMessageBox(QWidget *parent, bool withCancel = false);
    ~FhMessageBox() override;

    // Asks the asker to show the text unless the message is silenced. An
    // empty id stands for the message text itself.
    static void showOnce(const QString &text, const QString &id = QString(),
                         const QString &checkBoxText = QString());
    // True when silenced or confirmed with OK.
    static bool confirmOnce(const QString &text, const QString &id = QString(),
                            const QString &checkBoxText = QString());
    // The window's answer to a request with an id: this box with OK (and
    // Cancel when the request offers it) and its check box; OK with the box
    // checked silences the message.
    static FhAsker::Button askWithBox(const FhAsker::Request &request);

    // The settings id of a message: the id itself, or for an empty id the
    // hexadecimal MD5 of the text's UTF-8 bytes.
    static QString messageId(const QString &text, const QString &id);
    static QString settingsKey(const QString &id);

    void setText(const QString &text);
    void setCheckBoxText(const QString &text);
    void setMessageId(const QString &id) { m_id = id; }
    QCheckBox *checkBox() const { return m_checkBox; }
    QLabel *textLabel() const { return m_label; }
    QDialogButtonBox *buttonBox() const { return m_buttons; }

public slots:
    void accept() override;

private:
    QString m_id;
    QLabel *m_label;
    QLabel *m_iconLabel;
    QDialogButtonBox *m_buttons;
    QCheckBox *m_checkBox;
};

