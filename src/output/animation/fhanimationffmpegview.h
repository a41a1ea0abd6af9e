#pragma once
// FhAnimationFfmpegView: what a window showing one FFmpeg step offers the
// FFmpeg runner (log, progress, failure). The window start-up installs a
// factory of such views; without one (console mode, tests) the runner
// reports to the progress sink alone, so nothing waits for a person.

#include <QString>
#include <functional>
#include <memory>

class QWidget;

class FhAnimationFfmpegView
{
public:
    virtual ~FhAnimationFfmpegView() = default;
    virtual void appendLog(const QString &text) = 0;
    virtual void setPercent(int percent) = 0;
    // Shows the failure and returns once the person has closed the view.
    virtual void showFailure(const QString &status, const QString &text) = 0;
    // Set by the runner: called when the person cancels.
    std::function<void()> cancelRequested;
};

using FhAnimationFfmpegViewFactory =
    std::function<std::unique_ptr<FhAnimationFfmpegView>(QWidget *parent, const QString &title)>;
