#pragma once
// The multi-line value editor of the action editor, with the placeholder button.

#include "skinmodel2.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// "Enter Value": one text, plain or with markup, with placeholders.
class ActionValueDialog : public QDialog
{
    Q_OBJECT
public:
    ActionValueDialog(QWidget *parent, const QString &title, const QString &label, const QString &text, bool plainOnly);

    void addPlaceholderButton(QSharedPointer<SkinModel2> model);
    QString text() const;
    QPlainTextEdit *editor() const { return m_edit; }
    bool isPlainOnly() const { return m_plainOnly; }

public slots:
    void insertPlaceholder(const QString &text);

private:
    QPlainTextEdit *m_edit;
    QPushButton *m_placeholders = nullptr;
    bool m_plainOnly;
};
