#pragma once
// FhLanguageSelector: picks a language code ("de", "de-AT") with a main
// language box, a region box and a label showing the code, which a double
// click lets the user type. It never writes a model: its owner listens to
// languageSelected and applies the code. The names come from Qt's locale
// database, read once per selector.

#include "fhlanguagecodelabel.h"
#include "fhlanguagecombobox.h"

#include <QMap>
#include <QWidget>

class FhLanguageSelector : public QWidget
{
    Q_OBJECT
public:
    // With autoDetect the first choice is "Auto Detect", the empty code.
    FhLanguageSelector(QWidget *parent, bool autoDetect);

    // Shows the code without emitting languageSelected, except where the
    // main language changes (the region list is rebuilt and announces it).
    void setLanguageCode(const QString &code);
    // Restricts the choice to these codes (their languages and regions).
    void fillSkinVariableLanguages(const QStringList &codes);
    // Adds the "From Cloner" choice, the code "$(ctag)"; after fillSkinVariableLanguages.
    void fillClonerTagItems();
    bool isValidLanguageCode(const QString &code) const;

    QString languageCode() const { return m_code; }
    FhLanguageCombobox *mainCombobox() const { return m_main; }
    FhLanguageCombobox *subCombobox() const { return m_sub; }
    FhLanguageCodeLabel *codeLabel() const { return m_label; }

signals:
    void languageSelected(QString code);

private slots:
    void mainLanguageChanged();
    void subLanguageSelected();
    void languageCodeEdited(const QString &langCode);

private:
    static QString mainPart(const QString &code) { return code.section(QLatin1Char('-'), 0, 0); }

    FhLanguageCodeLabel *m_label;
    FhLanguageCombobox *m_main;
    FhLanguageCombobox *m_sub;
    QString m_code;
    // Main code to its codes in the database's order, the main code first.
    QMap<QString, QStringList> m_subLanguages;
    QMap<QString, QString> m_languageNames;
    QMap<QString, QString> m_regionNames;
    QStringList m_allowed;
    bool m_autoDetect = false;
    bool m_noFeedback = false;
};
