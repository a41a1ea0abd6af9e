#pragma once
// A Lottie animation of the skin component library.

#include <QString>

struct SkinLottie {
    QString name;
    QString filePath;
    QString category;
    bool builtIn = false;
};
