#pragma once
// FhLanguageCodeLabel: the language selector's code, typed in after a double click.

#include <QLabel>
#include <QString>

class QMouseEvent;

class FhLanguageCodeLabel : public QLabel
{
    Q_OBJECT
public:
    explicit FhLanguageCodeLabel(QWidget *parent = nullptr);

    // Underscores become hyphens and everything from the first hyphen on is
    // upper-cased: "pt_br" gives "pt-BR".
    static QString normalizedCode(const QString &typed);

signals:
    void langCodeEdited(QString code);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
