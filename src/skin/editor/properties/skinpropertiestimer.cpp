/*
 * Builds the three rows that edit timer elements, sends each change on as an element and shows the
 * values the selected timers share. Each row's signal reads its value and hands it to a common
 * lambda, which sets it on a new SkinElementTimer and sends that with the property's id. The panel
 * shows seconds while the elements store milliseconds, so both directions convert.
 */
#include "skinpropertiestimer.h"

#include "skinproperties.h"

#include "fhskincontroller.h"
#include "fhvalueeditors.h"
#include "skinelementtimer.h"
#include "skinvocabulary.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <cmath>

SkinPropertiesTimer::SkinPropertiesTimer(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
    QWidget *c = m_content;
    auto *grid = static_cast<QGridLayout *>(c->layout());
    timerType = new QComboBox(c);
    // The item data is what the element stores in timerStart. The test for 3 further down relies
    // on "Manual" keeping that number.
    timerType->addItem(tr("Images Ready"), 0);
    timerType->addItem(tr("Start"), 1);
    timerType->addItem(tr("Player Inactive"), 2);
    timerType->addItem(tr("Manual"), 3);
    timerTimeout = new FhDoubleSpinBox(c);
    timerTimeout->setRange(0, 600);
    // Three decimals match the stored unit, one millisecond.
    timerTimeout->setDecimals(3);
    timerRepeat = new QComboBox(c);
    timerRepeat->addItem(tr("One Time"), 0);
    timerRepeat->addItem(tr("Toggle"), 1);
    grid->addWidget(new QLabel(tr("Type:"), c), 0, 0);
    grid->addWidget(timerType, 0, 1);
    grid->addWidget(new QLabel(tr("Timeout:"), c), 1, 0);
    auto *h = new QHBoxLayout;
    h->addWidget(timerTimeout);
    h->addWidget(new QLabel(tr("seconds"), c));
    grid->addLayout(h, 1, 1);
    grid->addWidget(new QLabel(tr("Repeat:"), c), 2, 0);
    grid->addWidget(timerRepeat, 2, 1);

    // Enabling the timeout comes first, so the fill's changes of the type
    // keep it in step too.
    connect(timerType, &QComboBox::currentIndexChanged, this, [this] {
        // A manual timer has no timeout to edit. For mixed types the index is -1 and the missing
        // data reads as 0, so the timeout stays enabled.
        timerTimeout->setEnabled(timerType->currentData().toInt() != 3);
    });
    // The slots below copy this lambda, since the local one ends with the constructor. Without a
    // timer as the edit target it sends nothing.
    auto send = [this](PropertiesElements id, const std::function<void(SkinElementTimer &)> &set) {
        if (!editTarget(SkinKind::Timer))
            return;
        auto *carrier = new SkinElementTimer(m_model.toStrongRef());
        set(*carrier);
        sendElement(SkinElementSPtr(carrier), id);
    };
    connect(timerType, &QComboBox::currentIndexChanged, this, [this, send] {
        const int type = timerType->currentData().toInt();
        send(TimerType, [type](SkinElementTimer &t) { t.timerStart = type; });
    });
    connect(timerTimeout, &QDoubleSpinBox::valueChanged, this, [send](double seconds) {
        // Rounds, as a product can fall just short: 1.005 times 1000 gives 1004.999..., which a
        // plain cast would cut to 1004.
        const int ms = int(std::lround(seconds * 1000.0));
        send(TimerTimeout, [ms](SkinElementTimer &t) { t.timeout = ms; });
    });
    connect(timerRepeat, &QComboBox::currentIndexChanged, this, [this, send] {
        const int repeat = timerRepeat->currentData().toInt();
        send(TimerRepeat, [repeat](SkinElementTimer &t) { t.timerRepeat = repeat; });
    });
}

void SkinPropertiesTimer::fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &)
{
    auto *ref = dynamic_cast<const SkinElementTimer *>(elements.first().data());
    if (!ref)
        return;
    bool timeoutSame = true, typeSame = true, repeatSame = true;
    for (const SkinElementSPtr &e : elements) {
        auto *t = dynamic_cast<const SkinElementTimer *>(e.data());
        if (!t)
            continue;
        // Once a flag is false it stays false, so one differing timer is enough for the mixed
        // display of that row.
        timeoutSame = timeoutSame && t->timeout == ref->timeout;
        typeSame = typeSame && t->timerStart == ref->timerStart;
        repeatSame = repeatSame && t->timerRepeat == ref->timerRepeat;
    }
    if (timeoutSame) {
        // The divisor is a double, so 2500 ms shows as 2.5 and not as 2.
        setSpinValueRounded(timerTimeout, ref->timeout / 1000.0);
    } else {
        // The step changes the value that clear leaves behind the empty text, so typing the former
        // number again is still reported.
        timerTimeout->stepUp();
        timerTimeout->clear();
    }
    // A changed index also runs the slot that enables or disables the timeout.
    timerType->setCurrentIndex(typeSame ? timerType->findData(ref->timerStart) : -1);
    timerRepeat->setCurrentIndex(repeatSame ? timerRepeat->findData(ref->timerRepeat) : -1);
}
