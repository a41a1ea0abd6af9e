/*
 * Drives the dialog through its own check boxes, spin boxes, sliders and buttons, without showing
 * it. Each test passes a default quality and a pointer to six ints, in which 0 means that the face
 * has no override. The dialog writes to that array through the pointer when OK is clicked, so the
 * tests compare the array afterwards. Qt Test runs a slot once per row of the slot with the same
 * name plus "_data".
 */
#include "dialogcubefacequality.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

// The six per-face quality overrides: what the rows show, what OK stores
// and what Cancel leaves.
class tst_DialogCubefaceQuality : public QObject
{
    Q_OBJECT

    using Values = std::array<int, 6>;

private slots:
    void opensWithStoredValues_data()
    {
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<QList<bool>>("checked");
        QTest::addColumn<QList<int>>("shown");
        // A stored 0 shows as the default 90 with the row unchecked; 75 and 40 show as they are,
        // checked.
        QTest::newRow("right-and-down-overridden")
            << QList<int>{0, 75, 0, 0, 0, 40} << QList<bool>{false, true, false, false, false, true}
            << QList<int>{90, 75, 90, 90, 90, 40};
        QTest::newRow("none-overridden") << QList<int>{0, 0, 0, 0, 0, 0}
                                         << QList<bool>{false, false, false, false, false, false}
                                         << QList<int>{90, 90, 90, 90, 90, 90};
    }
    void opensWithStoredValues()
    {
        QFETCH(QList<int>, stored);
        QFETCH(QList<bool>, checked);
        QFETCH(QList<int>, shown);
        Values values{};
        // Each stored list must hold no more than six entries, as std::copy does not check the
        // size of the array.
        std::copy(stored.begin(), stored.end(), values.begin());
        DialogCubefaceQuality dialog(nullptr, 90, values.data());
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(dialog.faceCheckBox(i)->isChecked(), checked.at(i));
            QCOMPARE(dialog.faceSpinBox(i)->value(), shown.at(i));
            QCOMPARE(dialog.faceSpinBox(i)->isEnabled(), checked.at(i));
            QCOMPARE(dialog.faceSlider(i)->isEnabled(), checked.at(i));
            QCOMPARE(dialog.faceSlider(i)->value(), shown.at(i));
        }
        // The index is the position in the array, so these captions pin 75 to Right and 40 to
        // Down.
        QCOMPARE(dialog.faceCheckBox(1)->text(), QStringLiteral("Right"));
        QCOMPARE(dialog.faceCheckBox(5)->text(), QStringLiteral("Down"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Cube Face Quality"));
    }

    void uncheckingRestoresDefaultAndOkStoresZero()
    {
        Values values{0, 75, 0, 0, 0, 40};
        DialogCubefaceQuality dialog(nullptr, 90, values.data());
        dialog.faceCheckBox(1)->setChecked(false);
        // The row falls back from 75 to the default, yet OK must store 0 for it, not the 90 on
        // show.
        QCOMPARE(dialog.faceSpinBox(1)->value(), 90);
        dialog.faceCheckBox(0)->setChecked(true);
        dialog.faceSpinBox(0)->setValue(60);
        dialog.buttonBox()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The extra parentheses keep the preprocessor from splitting the braced list at its commas
        // into more macro arguments.
        QCOMPARE(values, (Values{60, 0, 0, 0, 0, 40}));
    }

    void cancelLeavesValues()
    {
        Values values{0, 75, 0, 0, 0, 40};
        DialogCubefaceQuality dialog(nullptr, 90, values.data());
        dialog.faceCheckBox(2)->setChecked(true);
        dialog.faceSpinBox(2)->setValue(10);
        dialog.buttonBox()->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(values, (Values{0, 75, 0, 0, 0, 40}));
    }

    void sliderAndSpinBoxFollowEachOther_data()
    {
        QTest::addColumn<bool>("fromSlider");
        QTest::newRow("slider-sets-spin-box") << true;
        QTest::newRow("spin-box-sets-slider") << false;
    }
    void sliderAndSpinBoxFollowEachOther()
    {
        QFETCH(bool, fromSlider);
        // Starts at 50 so that setting 55 is a real change; setting an equal value would emit no
        // valueChanged.
        Values values{50, 0, 0, 0, 0, 0};
        DialogCubefaceQuality dialog(nullptr, 90, values.data());
        if (fromSlider)
            dialog.faceSlider(0)->setValue(55);
        else
            dialog.faceSpinBox(0)->setValue(55);
        QCOMPARE(dialog.faceSpinBox(0)->value(), 55);
        QCOMPARE(dialog.faceSlider(0)->value(), 55);
    }

    void withoutValuesOkOnlyCloses()
    {
        DialogCubefaceQuality dialog(nullptr, 80, nullptr);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(dialog.faceSpinBox(i)->value(), 80);
        // Gives OK an override to store, although there is no array to take it.
        dialog.faceCheckBox(3)->setChecked(true);
        dialog.buttonBox()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(tst_DialogCubefaceQuality)
#include "tst_dialogcubefacequality.moc"
