#pragma once

// What the benchmarks that write folders share: the files below a folder, a file's
// digest, and the least time of repeated runs.

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace benchfolders {

// Paths relative to root, sorted (hidden files too).
inline QStringList filesBelow(const QString& root) {
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

inline QByteArray digest(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) return {};
    return hash.result();
}

// The least wall time of the calls kept, in milliseconds.
struct Least {
    double ms = std::numeric_limits<double>::infinity();
    template <class F> void keep(F&& f) {
        QElapsedTimer t;
        t.start();
        f();
        ms = std::min(ms, double(t.nsecsElapsed()) / 1e6);
    }
};

} // namespace benchfolders
