#pragma once
// What the preferences tests share: finding controls as the user sees them
// (tabs and boxes by their text) and recording the boxes the asker shows.

#include "fhasker.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QTabWidget>
#include <QtTest>

namespace PreferencesTest {

// Every request the asker got, answered with the given button (or the
// request's default when answer is NoButton).
struct AskerLog
{
    QList<FhAsker::Request> requests;
    FhAsker::Button answer = FhAsker::NoButton;

    void install()
    {
        requests.clear();
        FhAsker::setHandler([this](const FhAsker::Request &request) {
            requests.append(request);
            return answer == FhAsker::NoButton ? FhAsker::defaultAnswer(request) : answer;
        });
    }
    QStringList texts() const
    {
        QStringList list;
        for (const FhAsker::Request &request : requests)
            list << request.text;
        return list;
    }
};

inline bool selectTab(QTabWidget *tabs, const QString &title)
{
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == title) {
            tabs->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

inline QStringList tabTitles(QTabWidget *tabs)
{
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    return titles;
}

// The button of this text (as shown, one "&" for a doubled one) on the widget.
template<typename T = QAbstractButton>
T *buttonByText(QWidget *root, const QString &text)
{
    for (T *button : root->findChildren<T *>()) {
        QString shown = button->text();
        shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
        shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        if (shown == text)
            return button;
    }
    return nullptr;
}

// Clicks a box as the user does: its tab first, then the box.
inline void clickBox(QTabWidget *tabs, const QString &tab, const QString &text)
{
    QVERIFY2(selectTab(tabs, tab), qPrintable(tab));
    QAbstractButton *button = buttonByText(tabs, text);
    QVERIFY2(button, qPrintable(text));
    QVERIFY2(button->isEnabled(), qPrintable(text));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

} // namespace PreferencesTest
