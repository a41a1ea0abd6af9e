/*
 * Edits which tour node a node image previews, in which projection and from which view. Each edit
 * is sent as a carrier element holding one changed field plus its property id. Pan, tilt, roll and
 * FoV each pair a spin box with a slider counting in tenths; the box is the side that sends, and
 * the slider works through it. View and projection decide which of these controls are enabled and
 * how far the FoV reaches, so fill() sets those two before the numbers.
 */
#include "skinpropertiesnodeimage.h"

#include "skinproperties.h"

#include "fhskincontroller.h"
#include "fhtournodescombobox.h"
#include "fhvalueeditors.h"
#include "skinelementnodeimage.h"
#include "skinvocabulary.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSlider>
#include <cmath>

namespace {

// One entry of the projection list: the number stored in the element, the untranslated name, and
// the largest FoV.
struct ProjectionChoice {
    int type;
    const char *name;
    double maxFov;
};

// List order; -1: the projection has no field of view.
const ProjectionChoice projections[] = {
    {6, QT_TRANSLATE_NOOP("ThumbnailType", "Rectilinear (default view)"), 179},
    {7, QT_TRANSLATE_NOOP("ThumbnailType", "Equirectangular"), -1},
    {4, QT_TRANSLATE_NOOP("ThumbnailType", "Sphere"), -1},
    {5, QT_TRANSLATE_NOOP("ThumbnailType", "Mirror Ball"), -1},
    {2, QT_TRANSLATE_NOOP("ThumbnailType", "Fisheye"), 360},
    {1, QT_TRANSLATE_NOOP("ThumbnailType", "Angular Map"), -1},
    {3, QT_TRANSLATE_NOOP("ThumbnailType", "Stereographic"), 359},
    {18, QT_TRANSLATE_NOOP("ThumbnailType", "Mercator"), -1},
    {16, QT_TRANSLATE_NOOP("ThumbnailType", "Cylinder"), 360},
};

// Gives 179 for type 6 and 360 for type 16. A type missing from the table yields -1, just like one
// without a field of view, so callers need a single test: greater than 0.
double maxFovOf(int type)
{
    for (const ProjectionChoice &p : projections) {
        if (p.type == type)
            return p.maxFov;
    }
    return -1;
}

} // namespace

SkinPropertiesNodeImage::SkinPropertiesNodeImage(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
    QWidget *c = m_content;
    auto *grid = static_cast<QGridLayout *>(c->layout());
    HlvPanoramaProjectSPtr project;
    if (const SkinModel2SPtr model = m_model.toStrongRef())
        project = panoramaProjectFromWeak(model->owner);
    nodeImageNode = new FhTourNodesCombobox(project, true, c);
    nodeImageNode->setFreeEntryHint(tr("Clear Node"));
    auto *nh = new QHBoxLayout;
    nh->addWidget(nodeImageNode);
    nh->addStretch();
    grid->addWidget(new QLabel(tr("Tour Node:"), c), 0, 0);
    grid->addLayout(nh, 0, 1, 1, 4);
    nodeImageProjection = new QComboBox(c);
    // The names are looked up in the "ThumbnailType" context they were marked for, which tr()
    // would not search. The type goes into the item data, so list positions may change without
    // touching stored values.
    for (const ProjectionChoice &p : projections)
        nodeImageProjection->addItem(QCoreApplication::translate("ThumbnailType", p.name), p.type);
    grid->addWidget(new QLabel(tr("Projection:"), c), 1, 0);
    grid->addWidget(nodeImageProjection, 1, 1, 1, 4);
    nodeImageView = new QComboBox(c);
    nodeImageView->addItem(tr("Default"), 0);
    nodeImageView->addItem(tr("Target"), 1);
    // The value 2 is what slotNodeImageEnableControls() tests and what signalEnable looks up, so
    // the three places must agree.
    nodeImageView->addItem(tr("Specific"), 2);
    grid->addWidget(new QLabel(tr("View:"), c), 2, 0);
    grid->addWidget(nodeImageView, 2, 1, 1, 4);

    // Builds one row of label, box, minimum, slider and maximum. The pointers come in by
    // reference, so the call also assigns the section's members.
    auto valueRow = [&](int row, const QString &label, double min, double max, FhDoubleSpinBox *&spin,
                        QSlider *&slider, QLabel *&maxLabel) {
        grid->addWidget(new QLabel(label, c), row, 0);
        spin = new FhDoubleSpinBox(c);
        spin->setDecimals(2);
        spin->setRange(min, max);
        // Stepping up from the maximum continues at the minimum, as suits angles: pan goes from
        // 180 to -179.99.
        spin->setWrapping(true);
        auto *sh = new QHBoxLayout;
        sh->addWidget(spin);
        sh->addSpacing(5);
        grid->addLayout(sh, row, 1);
        auto *minLabel = new QLabel(QString::number(min, 'f', 2), c);
        minLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(minLabel, row, 2);
        slider = new QSlider(Qt::Horizontal, c);
        slider->setPageStep(10);
        // Without tracking, dragging reports its value on release, so one drag makes one edit
        // instead of a stream of them.
        slider->setTracking(false);
        // Slider steps are tenths. For pan, -179.99 becomes ceil(-1799.9) = -1799 and 180 becomes
        // 1800.
        slider->setRange(int(std::ceil(min * 10)), int(std::ceil(max * 10)));
        slider->setMinimumWidth(80);
        grid->addWidget(slider, row, 3);
        maxLabel = new QLabel(QString::number(max, 'f', 2), c);
        maxLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(maxLabel, row, 4);
        // The slider and its box stay in step; the box's change is the edit.
        connect(slider, &QSlider::valueChanged, this, [spin](int v) {
            // Rounded to the box's two decimals so that the comparison below can be exact: 1234
            // gives 123.4. An equal value is not set again.
            const double value = std::round(v / 10.0 * 100.0) / 100.0;
            if (spin->value() != value)
                spin->setValue(value);
        });
        connect(spin, &QDoubleSpinBox::valueChanged, this, [slider](double v) {
            // The slider is coarser than the box: 12.34 puts it at 123. Unblocked, it would answer
            // with 12.3 and overwrite the second decimal just entered.
            const QSignalBlocker blocker(slider);
            slider->setValue(int(v * 10));
        });
        // A signalEnable from a box switches the view to Specific; the index change then runs
        // slotNodeImageEnableControls(), which enables the boxes.
        connect(spin, &FhDoubleSpinBox::signalEnable, this, [this] {
            nodeImageView->setCurrentIndex(nodeImageView->findData(2));
        });
    };
    // Pan, tilt and roll have fixed limits, so their maximum labels need no member. The FoV label
    // is kept because its text changes with the projection.
    QLabel *unused = nullptr;
    valueRow(3, tr("Pan:"), -179.99, 180, nodeImagePan, nodeImagePanSlider, unused);
    valueRow(4, tr("Tilt:"), -90, 90, nodeImageTilt, nodeImageTiltSlider, unused);
    valueRow(5, tr("Roll:"), -180, 180, nodeImageRoll, nodeImageRollSlider, unused);
    // The upper limit of 1000 is provisional; the slotNodeImageEnableControls() call ending this
    // constructor replaces it with the limit of the selected projection.
    valueRow(6, tr("FoV:"), 0.1, 1000, nodeImageFov, nodeImageFovSlider, nodeImageFovMaxLabel);

    // Does nothing when editTarget() yields no node image. Otherwise the setter fills one field of
    // a new carrier, and id must name that same field.
    auto send = [this](PropertiesElements id, const std::function<void(SkinElementNodeImage &)> &set) {
        if (!editTarget(SkinKind::NodeImage))
            return;
        auto *carrier = new SkinElementNodeImage(m_model.toStrongRef());
        set(*carrier);
        sendElement(SkinElementSPtr(carrier), id);
    };
    auto sendNode = [this, send] {
        const QString node = nodeImageNode->currentValue();
        send(NodeImageNodeId, [node](SkinElementNodeImage &e) { e.nodeImageNodeId = node; });
    };
    connect(nodeImageNode, &QComboBox::currentIndexChanged, this, sendNode);
    connect(nodeImageNode, &QComboBox::editTextChanged, this, sendNode);
    connect(nodeImageProjection, &QComboBox::currentIndexChanged, this, [this, send] {
        const int type = nodeImageProjection->currentData().toInt();
        // Fetched before the first send, as the FoV test below needs the element being edited.
        // Going from Fisheye at 300 to Rectilinear also stores 179; going to Equirectangular,
        // whose limit is -1, leaves the FoV alone.
        const SkinElementSPtr active = editTarget(SkinKind::NodeImage);
        send(NodeImageThumbnailType, [type](SkinElementNodeImage &e) { e.nodeImageThumbnailType = type; });
        // The refill clamps the shown FoV to the new maximum under the fill
        // guard; the clamped value is stored as an edit of its own.
        const double maxFov = maxFovOf(type);
        auto *image = dynamic_cast<const SkinElementNodeImage *>(active.data());
        if (image && maxFov > 0 && image->nodeImageFov > maxFov)
            send(NodeImageFov, [maxFov](SkinElementNodeImage &e) { e.nodeImageFov = float(maxFov); });
    });
    connect(nodeImageView, &QComboBox::currentIndexChanged, this, [this, send] {
        const int view = nodeImageView->currentData().toInt();
        send(NodeImageView, [view](SkinElementNodeImage &e) { e.nodeImageView = view; });
    });
    // Connected after the senders, and Qt calls slots in connection order, so the new choice is
    // sent before the controls adapt to it.
    for (QComboBox *combo : {nodeImageProjection, nodeImageView})
        connect(combo, &QComboBox::currentIndexChanged, this, &SkinPropertiesNodeImage::slotNodeImageEnableControls);
    connect(nodeImagePan, &QDoubleSpinBox::valueChanged, this, [send](double v) {
        send(NodeImagePan, [v](SkinElementNodeImage &e) { e.nodeImagePan = float(v); });
    });
    connect(nodeImageTilt, &QDoubleSpinBox::valueChanged, this, [send](double v) {
        send(NodeImageTilt, [v](SkinElementNodeImage &e) { e.nodeImageTilt = float(v); });
    });
    connect(nodeImageRoll, &QDoubleSpinBox::valueChanged, this, [send](double v) {
        send(NodeImageRoll, [v](SkinElementNodeImage &e) { e.nodeImageRoll = float(v); });
    });
    connect(nodeImageFov, &QDoubleSpinBox::valueChanged, this, [send](double v) {
        send(NodeImageFov, [v](SkinElementNodeImage &e) { e.nodeImageFov = float(v); });
    });
    slotNodeImageEnableControls();
}

// Derives the enabled states and the FoV limit from the two combos. A combo without a selection,
// as for mixed values, counts as not Specific or as having no FoV.
void SkinPropertiesNodeImage::slotNodeImageEnableControls()
{
    const bool specific = nodeImageView->currentIndex() >= 0 && nodeImageView->currentData().toInt() == 2;
    for (QDoubleSpinBox *box : {nodeImagePan, nodeImageTilt, nodeImageRoll})
        box->setEnabled(specific);
    const double maxFov = nodeImageProjection->currentIndex() < 0
                              ? -1
                              : maxFovOf(nodeImageProjection->currentData().toInt());
    nodeImageFov->setEnabled(specific && maxFov > 0);
    // A projection without FoV keeps the previous limits, since the box is disabled anyway.
    // Otherwise label, box and slider change together, for 179 to "179.00" in the locale's format,
    // 179 and 1790. Lowering the box's maximum also pulls down a larger value in it.
    if (maxFov > 0) {
        nodeImageFovMaxLabel->setText(QLocale().toString(maxFov, 'f', 2));
        nodeImageFov->setMaximum(maxFov);
        nodeImageFovSlider->setMaximum(int(maxFov * 10));
    }
    // Comes last because the sliders copy the state just given to their boxes.
    nodeImagePanSlider->setEnabled(nodeImagePan->isEnabled());
    nodeImageTiltSlider->setEnabled(nodeImageTilt->isEnabled());
    nodeImageRollSlider->setEnabled(nodeImageRoll->isEnabled());
    nodeImageFovSlider->setEnabled(nodeImageFov->isEnabled());
}

// Shows the values shared by the selected node images, measured against the first element. The
// selection must not be empty, and nothing changes if its first element is of another kind.
void SkinPropertiesNodeImage::fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &)
{
    auto *ref = dynamic_cast<const SkinElementNodeImage *>(elements.first().data());
    if (!ref)
        return;
    // True if get() returns the same for the reference and each node image selected; other kinds
    // are passed over.
    auto same = [&](auto get) {
        for (const SkinElementSPtr &e : elements) {
            auto *x = dynamic_cast<const SkinElementNodeImage *>(e.data());
            if (x && !(get(*x) == get(*ref)))
                return false;
        }
        return true;
    };
    nodeImageNode->setCurrentValue(same([](const SkinElementNodeImage &e) { return e.nodeImageNodeId; })
                                       ? ref->nodeImageNodeId
                                       : QString());
    // Index -1 leaves the combo blank. Differing types lead there, and so does a stored type the
    // list does not contain, through findData().
    nodeImageProjection->setCurrentIndex(same([](const SkinElementNodeImage &e) { return e.nodeImageThumbnailType; })
                                             ? nodeImageProjection->findData(ref->nodeImageThumbnailType)
                                             : -1);
    if (same([](const SkinElementNodeImage &e) { return e.nodeImageView; })) {
        nodeImageView->setCurrentIndex(nodeImageView->findData(ref->nodeImageView));
        // Called directly because setCurrentIndex() emits nothing when the index stays the same.
        // It must precede the FoV value below: with the limit still at 179, an FoV of 300 for a
        // Fisheye would be cut.
        slotNodeImageEnableControls();
    } else {
        nodeImageView->setCurrentIndex(-1);
    }
    auto value = [&](FhDoubleSpinBox *box, QSlider *slider, bool shared, double v) {
        if (!shared) {
            // For differing values, clear() empties the text but not the number behind it.
            // Stepping first moves that number off the old value, so typing the old value again
            // still registers as a change.
            box->stepUp();
            box->clear();
            return;
        }
        setSpinValueRounded(box, v);
        const QSignalBlocker blocker(slider);
        // Read back from the box rather than from v, so the slider matches the value after
        // rounding and range limits.
        slider->setValue(int(box->value() * 10));
    };
    // Folds angles above 180 into the box's range: 270 is shown as -90, while 180 stays.
    const double pan = ref->nodeImagePan > 180 ? ref->nodeImagePan - 360 : ref->nodeImagePan;
    value(nodeImagePan, nodeImagePanSlider, same([](const SkinElementNodeImage &e) { return e.nodeImagePan; }), pan);
    value(nodeImageTilt, nodeImageTiltSlider, same([](const SkinElementNodeImage &e) { return e.nodeImageTilt; }),
          ref->nodeImageTilt);
    value(nodeImageRoll, nodeImageRollSlider, same([](const SkinElementNodeImage &e) { return e.nodeImageRoll; }),
          ref->nodeImageRoll);
    value(nodeImageFov, nodeImageFovSlider, same([](const SkinElementNodeImage &e) { return e.nodeImageFov; }),
          ref->nodeImageFov);
}
