#pragma once
// Why a file of an output could not be written, in the file system's own
// words (permission denied, read-only file system, no space left, a file
// where a folder goes), so that every writer's report names what stopped it
// and none guesses another cause.

#include <QString>

namespace FhWriteFailure {
// The reason nothing can be written into the folder (made where missing):
// from a probe file in the nearest folder that exists; empty when the probe
// could be written there.
QString reason(const QString &folder);
// The text, then ": " and the reason, when there is one.
QString joined(const QString &text, const QString &reason);
// The text with the reason for the folder of filePath.
QString withReason(const QString &text, const QString &filePath);
} // namespace FhWriteFailure
