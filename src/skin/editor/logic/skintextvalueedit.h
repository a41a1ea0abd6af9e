#pragma once
// The Text value of a logic expression: a line edit for plain text; a
// marked Markdown or HTML value (it starts with "<!-- /") is shown read-only,
// without its marker, so that editing a plain line never breaks it.

#include "skinmodel2.h"

#include <QWeakPointer>
#include <QWidget>

class QLabel;
class QLineEdit;

class SkinTextValueEdit : public QWidget
{
    Q_OBJECT
public:
    explicit SkinTextValueEdit(const QString &title, QWidget *parent = nullptr);

    void setPlaceholderSource(QSharedPointer<SkinModel2> model) { m_model = model; }
    void setValue(const QString &text);
    QString value() const;
    QLineEdit *lineEdit() const { return m_edit; }

signals:
    void editingFinished();

private:
    QString m_title;
    QString m_marked;
    QWeakPointer<SkinModel2> m_model;
    QLineEdit *m_edit;
    QLabel *m_label;
};
