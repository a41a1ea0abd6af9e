#pragma once
// The video id in the path of a video page: from the first all-digit path
// segment on (numeric), else the last segment (not numeric, so the page's
// redirect has to tell the id). /channels/staffpicks/987 gives 987.

#include <QString>

QString extractVideoId(const QString &path, bool *numeric);
// True when every character is an ASCII digit (also for an empty text).
bool allDigits(const QString &text);
