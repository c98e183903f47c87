#pragma once

// What the benchmarks that write folders share: the files below a folder, a file's
// digest, comparing two folders, and the least time of repeated runs.

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <ctime>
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

// The same files below both folders, not none, with the same bytes; a file sizeOnly picks
// need only the same size (an encoder's output that differs in its own stamps).
inline bool sameFiles(const QString& a, const QString& b, bool (*sizeOnly)(const QString&) = nullptr) {
    const QStringList files = filesBelow(a);
    if (files.isEmpty() || files != filesBelow(b)) return false;
    for (const QString& file : files) {
        const QString x = a + "/" + file, y = b + "/" + file;
        const bool same =
            sizeOnly && sizeOnly(file) ? QFileInfo(x).size() == QFileInfo(y).size() : digest(x) == digest(y);
        if (!same) {
            fprintf(stderr, "differs: %s\n", qPrintable(file));
            return false;
        }
    }
    return true;
}

// The least wall time and the least process CPU time (every thread's) of the calls kept,
// in milliseconds.
struct Least {
    double ms = std::numeric_limits<double>::infinity(), cpu = ms;
    template <class F> void keep(F&& f) {
        timespec c0{}, c1{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
        QElapsedTimer t;
        t.start();
        f();
        ms = std::min(ms, double(t.nsecsElapsed()) / 1e6);
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
        cpu = std::min(cpu, double(c1.tv_sec - c0.tv_sec) * 1e3 + double(c1.tv_nsec - c0.tv_nsec) / 1e6);
    }
};

} // namespace benchfolders
