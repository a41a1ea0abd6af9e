#pragma once
// The Lottie animations of the built-in component library, drawn here in
// code (shape layers only, no images or expressions) so that they come in
// each design's colour and stay small.

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

namespace FhLottieBuilder {

struct Animation
{
    QString name;    // file base name ("loading_dots")
    QByteArray json; // the Lottie document; its "meta" block says what it is for
};

// Three dots turning in a ring: a loading indicator.
QByteArray loadingDots(const QColor &colour);
// An arc that runs round while the panorama loads.
QByteArray loadingArc(const QColor &colour);
// A ring that grows and fades around a dot: draws the eye to a hotspot.
QByteArray pulseRing(const QColor &colour);
// A chevron that bobs downwards: "scroll" or "more below".
QByteArray bouncingChevron(const QColor &colour);

// All of them in `colour`, in library order.
QList<Animation> all(const QColor &colour);

} // namespace FhLottieBuilder
