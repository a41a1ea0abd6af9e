/*
 * Lets the user choose what to render and keeps the choice in public members that the slots update
 * as the widgets change. The radio buttons set the mode flags and enable the matching widgets. A
 * range is held as frame numbers in startFrame and endFrame; spin boxes and time edits are two
 * views of it, and the unit combo box shows one of them at a time. parseTime() and formatTime()
 * convert between frames and text, with an empty text standing for the last frame. The slots also
 * keep the start from passing the end.
 */
#include "fhanimationrangedialog.h"

#include "fhasker.h"
#include "fhtimecodeedit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
const char timeWarning[] =
    "Your input was invalid.\nTime must be entered as MM:SS (where MM are the minutes and SS the seconds).";
const char timecodeWarning[] = "Your input was invalid.\nTimecode must be entered as MM:SS:FF (where MM are the "
                               "minutes, SS the seconds, and FF the frames).";
} // namespace

// A frame rate below 1 is raised to 1 because formatTime() divides by it.
FhAnimationRangeDialog::FhAnimationRangeDialog(HlvPanoramaProjectSPtr project, int lastFrame, int frameRate,
                                               const QList<QPair<QString, QString>> &clips, QWidget *parent)
    : QDialog(parent)
    , endFrame(lastFrame)
    , lastFrame(lastFrame)
    , frameRate(std::max(1, frameRate))
{
    setWindowTitle(tr("Render Animation"));
    // Minutes may have one digit, so "1:05" is accepted like "01:05"; seconds and frames need two.
    m_timeValidator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]{1,2}:[0-9]{2,2}$")), this);
    m_timecodeValidator =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]{1,2}:[0-9]{2,2}:[0-9]{2,2}$")), this);

    auto *box = new QGroupBox(tr("Range"), this);
    auto *boxLayout = new QVBoxLayout(box);
    m_group = new QButtonGroup(this);
    allFramesButton = new QRadioButton(tr("All Frames"), box);
    allClipsButton = new QRadioButton(tr("All Clips as Separate Videos"), box);
    clipButton = new QRadioButton(tr("Clip:"), box);
    rangeButton = new QRadioButton(box);
    for (QRadioButton *b : {allFramesButton, allClipsButton, clipButton, rangeButton})
        m_group->addButton(b);
    boxLayout->addWidget(allFramesButton);
    boxLayout->addWidget(allClipsButton);

    auto *clipRow = new QHBoxLayout;
    clipCombo = new QComboBox(box);
    for (const QPair<QString, QString> &pair : clips) {
        const FhPanoramaNodeSPtr node = project ? project->nodeById(pair.first) : FhPanoramaNodeSPtr();
        // A clip whose node is not in the project gets no entry, and without a project the combo
        // box stays empty.
        if (!node)
            continue;
        QVariantMap data;
        // The item data is a map with a single entry, node id to clip name, which
        // renderClipSelected() takes apart with firstKey() and first().
        data.insert(pair.first, pair.second);
        clipCombo->addItem(QStringLiteral("%1-%2").arg(node->nodeTitle(), pair.second), data);
    }
    clipRow->addWidget(clipButton);
    clipRow->addWidget(clipCombo, 1);
    boxLayout->addLayout(clipRow);

    auto *rangeRow = new QHBoxLayout;
    startSpin = new QSpinBox(box);
    startSpin->setRange(0, lastFrame);
    startSpin->setValue(0);
    startTimeEdit = new FhTimecodeEdit(box);
    startTimeEdit->setText(QStringLiteral("00:00"));
    startTimeEdit->setPlaceholderText(tr("Start"));
    startTimeEdit->hide();
    endSpin = new QSpinBox(box);
    // A spin box shows its special text at its minimum, so -1 is added below the real frames to
    // display "Last Frame". The slots translate -1 to lastFrame before it reaches endFrame.
    endSpin->setRange(-1, lastFrame);
    endSpin->setSpecialValueText(tr("Last Frame"));
    endSpin->setValue(-1);
    endTimeEdit = new FhTimecodeEdit(box);
    endTimeEdit->setPlaceholderText(tr("End"));
    endTimeEdit->hide();
    unitCombo = new QComboBox(box);
    unitCombo->addItem(tr("Frame"), int(UnitFrame));
    unitCombo->addItem(tr("Time"), int(UnitTime));
    unitCombo->addItem(tr("Timecode"), int(UnitTimecode));
    rangeRow->addWidget(rangeButton);
    rangeRow->addWidget(startSpin);
    rangeRow->addWidget(startTimeEdit);
    rangeRow->addWidget(new QLabel(QStringLiteral("-"), box));
    rangeRow->addWidget(endSpin);
    rangeRow->addWidget(endTimeEdit);
    rangeRow->addWidget(unitCombo);
    boxLayout->addLayout(rangeRow);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    buttons->addButton(tr("Render"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(buttons);

    // Connected after the widgets have their initial contents, so that filling the combo boxes and
    // setting the spin boxes runs none of these slots.
    connect(clipCombo, &QComboBox::currentIndexChanged, this, &FhAnimationRangeDialog::renderClipSelected);
    connect(m_group, &QButtonGroup::buttonToggled, this, &FhAnimationRangeDialog::renderRangeToggled);
    connect(startSpin, &QSpinBox::editingFinished, this, &FhAnimationRangeDialog::startFrameChanged);
    connect(endSpin, &QSpinBox::editingFinished, this, &FhAnimationRangeDialog::endFrameChanged);
    connect(startTimeEdit, &FhTimecodeEdit::inputAccepted, this, &FhAnimationRangeDialog::startTimeChanged);
    connect(endTimeEdit, &FhTimecodeEdit::inputAccepted, this, &FhAnimationRangeDialog::endTimeChanged);
    connect(unitCombo, &QComboBox::currentIndexChanged, this, &FhAnimationRangeDialog::durationUnitChanged);

    allFramesButton->setChecked(true);
    renderRangeToggled();
}

FhAnimationRangeDialog::~FhAnimationRangeDialog() = default;

int FhAnimationRangeDialog::unit() const
{
    return unitCombo->currentData().toInt();
}

// At 24 frames per second "01:02:12" gives 12 + (2 + 1 * 60) * 24 = 1500. In "01:02" the first and
// last colon are the same one, so the frames count as 0 and the result is 1488.
int FhAnimationRangeDialog::parseTime(const QString &text) const
{
    if (text.isEmpty())
        return lastFrame;
    const int first = text.indexOf(QLatin1Char(':'));
    const int last = text.lastIndexOf(QLatin1Char(':'));
    const int minutes = text.left(first).toInt();
    const int seconds = text.mid(first + 1, 2).toInt();
    const int frames = (first >= 0 && last != first) ? text.mid(last + 1).toInt() : 0;
    return frames + (seconds + minutes * 60) * frameRate;
}

QString FhAnimationRangeDialog::formatTime(int frame, bool withFrames) const
{
    // The empty text keeps the last frame exact. If it is 1500 at 24 frames per second, "01:02"
    // would read back as 1488, while an empty text reads back as 1500.
    if (frame == lastFrame)
        return QString();
    const int seconds = frame / frameRate;
    const QString mm = QStringLiteral("%1").arg(seconds / 60, 2, 10, QLatin1Char('0'));
    const QString ss = QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (!withFrames)
        return QStringLiteral("%1:%2").arg(mm, ss);
    // Frame 1500 at 24 frames per second is 62 whole seconds with 12 frames left, hence
    // "01:02:12".
    return QStringLiteral("%1:%2:%3").arg(mm, ss, QStringLiteral("%1").arg(frame % frameRate, 2, 10, QLatin1Char('0')));
}

// A change of choice toggles two buttons, the old one off and the new one on, so this slot runs
// for both. It reads the state of the buttons afresh each time, and the last run settles the
// members.
void FhAnimationRangeDialog::renderRangeToggled()
{
    renderRange = rangeButton->isChecked();
    renderClip = clipButton->isChecked();
    renderAllClips = allClipsButton->isChecked();
    clipCombo->setEnabled(renderClip);
    for (QWidget *w : std::initializer_list<QWidget *>{startSpin, endSpin, startTimeEdit, endTimeEdit, unitCombo})
        w->setEnabled(renderRange);
    // Cleared for every mode and filled again below only for a single clip. clipNodeId keeps its
    // former value, so it has a meaning only together with renderClip.
    clipName.clear();
    if (renderRange) {
        startFrame = startSpin->value();
        endFrame = endSpin->value() == -1 ? lastFrame : endSpin->value();
    } else {
        startFrame = 0;
        endFrame = lastFrame;
    }
    if (renderClip)
        renderClipSelected();
}

void FhAnimationRangeDialog::renderClipSelected()
{
    const QVariantMap data = clipCombo->currentData().toMap();
    // An empty combo box has index -1 and no data; leaving here keeps firstKey() and first() from
    // being called on an empty map.
    if (clipCombo->currentIndex() < 0 || data.isEmpty()) {
        clipNodeId.clear();
        clipName.clear();
        return;
    }
    clipNodeId = data.firstKey();
    clipName = data.first().toString();
}

// A start beyond the end takes the end along: with the end at 50, entering 80 makes both 80. An
// end of -1 is left alone, since the start's range already stops at the last frame.
void FhAnimationRangeDialog::startFrameChanged()
{
    startFrame = startSpin->value();
    if (endSpin->value() != -1 && endSpin->value() < startFrame) {
        endSpin->setValue(startFrame);
        // Assigned by hand because setValue() does not emit editingFinished, so endFrameChanged()
        // will not run.
        endFrame = startFrame;
    }
}

void FhAnimationRangeDialog::endFrameChanged()
{
    endFrame = endSpin->value();
    // Handled before the comparison below, where -1 would count as less than any start and drag
    // the start down with it.
    if (endFrame == -1) {
        endFrame = lastFrame;
        return;
    }
    // The mirror case: with the start at 80, entering 50 as the end makes both 50.
    if (endFrame < startSpin->value()) {
        startSpin->setValue(endFrame);
        startFrame = endFrame;
    }
}

bool FhAnimationRangeDialog::checkInput(FhTimecodeEdit *edit, int frame)
{
    const bool timecode = unit() == UnitTimecode;
    QString text = edit->text();
    int pos = 0;
    // An empty text passes because it means the last frame. The validator set on the edit still
    // lets unfinished input such as "01:" stand while typing, and inputAccepted arrives for that
    // too, so only Acceptable counts here. validate() takes its text by non-const reference, hence
    // the local copy.
    if (text.isEmpty()
        || (timecode ? m_timecodeValidator : m_timeValidator)->validate(text, pos) == QValidator::Acceptable)
        return true;
    FhAsker::warning(tr("Warning"), timecode ? tr(timecodeWarning) : tr(timeWarning));
    edit->setText(formatTime(frame, timecode));
    return false;
}

void FhAnimationRangeDialog::startTimeChanged()
{
    if (!checkInput(startTimeEdit, startFrame))
        return;
    startFrame = parseTime(startTimeEdit->text());
    // Unlike the spin boxes, a time entry that crosses the other end is itself pulled back. With
    // the end at 240 and 24 frames per second, "00:20" means 480, so the start becomes 240. The
    // edit then shows "00:10", or nothing if 240 is the last frame.
    if (startFrame > endFrame) {
        startFrame = endFrame;
        startTimeEdit->setText(formatTime(startFrame, unit() == UnitTimecode));
    }
}

void FhAnimationRangeDialog::endTimeChanged()
{
    if (!checkInput(endTimeEdit, endFrame))
        return;
    endFrame = parseTime(endTimeEdit->text());
    // An end before the start is likewise raised to the start, and the start stays as it was.
    if (endFrame < startFrame) {
        endFrame = startFrame;
        endTimeEdit->setText(formatTime(endFrame, unit() == UnitTimecode));
    }
}

void FhAnimationRangeDialog::durationUnitChanged()
{
    const int u = unit();
    startSpin->setVisible(u == UnitFrame);
    endSpin->setVisible(u == UnitFrame);
    startTimeEdit->setVisible(u != UnitFrame);
    endTimeEdit->setVisible(u != UnitFrame);
    if (u == UnitFrame) {
        startSpin->setValue(startFrame);
        // The last frame goes back to -1 so that the spin box shows its special text instead of
        // the number.
        endSpin->setValue(endFrame == lastFrame ? -1 : endFrame);
        return;
    }
    const bool withFrames = u == UnitTimecode;
    const QString startText = formatTime(startFrame, withFrames);
    const QString endText = formatTime(endFrame, withFrames);
    // "MM:SS" cannot hold single frames, so the members are read back from the text to agree with
    // what is shown: at 24 frames per second a start of 1500 becomes "01:02" and then 1488.
    // Timecode keeps the frames and needs no such step.
    if (!withFrames) {
        // Whole seconds only; an end at the last frame stays there.
        startFrame = parseTime(startText);
        endFrame = parseTime(endText);
    }
    startTimeEdit->setText(startText);
    endTimeEdit->setText(endText);
    // Both edits share the validator of the current format. setValidator() does not take
    // ownership; the dialog, as parent, deletes the validators.
    startTimeEdit->setValidator(withFrames ? m_timecodeValidator : m_timeValidator);
    endTimeEdit->setValidator(withFrames ? m_timecodeValidator : m_timeValidator);
}
