// The preview scene of the property panel: one animation, played from its
// first frame as soon as it is loaded. The panel fills in the source.
import QtQuick 2.0
import Qt.labs.lottieqt 1.0

LottieAnimation {
    source: ""
    quality: LottieAnimation.MediumQuality
    autoPlay: true
    loops: LottieAnimation.Infinite
    onStatusChanged: {
        console.log("Lottie Status changed");
        if (status === LottieAnimation.Ready) {
            console.log("Lottie Status Ready");
            gotoAndPlay(0);
        } else if (status === LottieAnimation.Error) {
            console.log("Lottie Status Error");
        } else if (status === LottieAnimation.Loading) {
            console.log("Lottie Status Loading");
        }
    }
    onFinished: console.log("Lottie Finished Playing")
}
