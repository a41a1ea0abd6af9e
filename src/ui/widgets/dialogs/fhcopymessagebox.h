#pragma once
// FhCopyMessageBox: the message box that reports copied files, and can be
// silenced (see fhmessagebox.h).

#include "fhasker.h"
#include <QDialog>
#include <QString>

class QCheckBox;
class QDialogButtonBox;
class QLabel;

class FhCopyMessageBox : public QDialog
{
    Q_OBJECT
public:
    explicit FhCopyMessageBox(QWidget *parent);
    ~FhCopyMessageBox() override;

    void setText(const QString &text);
    // The dialog's result, or 0 at once when copy reports are silenced.
    int exec() override;

    QCheckBox *checkBox() const { return m_checkBox; }
    QLabel *textLabel() const { return m_label; }

private slots:
    void accept() override;

private:
    QLabel *m_label;
    QLabel *m_iconLabel;
    QCheckBox *m_checkBox;
    QDialogButtonBox *m_buttons;
};
