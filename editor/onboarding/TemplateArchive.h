#pragma once

// Unpacking a downloaded template archive. The archive comes from the network, so every
// entry is checked: no name may leave the target folder, links are refused, and the count
// and the bytes actually written are bounded. The target appears only when whole.

#include <QString>

namespace template_archive {

struct Limits {
    qint64 maxBytes = qint64(1) << 30; // unpacked, summed over the entries
    int maxEntries = 20000;
};

// Unpacks the zip into `target` (replacing what was there). Answers an empty string on
// success, else why it failed; on failure `target` is as it was.
QString unpack(const QString& zipPath, const QString& target, const Limits& limits = {});

// The entry name as a path inside the target, or empty when it would leave it.
QString safeRelativePath(const QString& entryName);

} // namespace template_archive
