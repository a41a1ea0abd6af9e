#pragma once
// Small helpers the HTML5 output panel's part files build their rows with.

#include <QSpinBox>
#include <QString>

namespace OutputHtml5PanelHelpers {

// A path as the panel stores it: forward slashes only.
inline QString slashes(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

inline QSpinBox *spinBox(int min, int max, int step = 1, const QString &suffix = QString())
{
    auto *s = new QSpinBox;
    s->setRange(min, max);
    s->setSingleStep(step);
    s->setSuffix(suffix);
    return s;
}

} // namespace OutputHtml5PanelHelpers
