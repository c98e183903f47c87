#pragma once

// Runs the kit gallery to screenshot one page and answers the picture (null when the
// gallery failed; the reason goes to the test's output). A page's coordinates are its
// own: Qt's, y down from its top left, at scale 1.

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace gallery_test {

// fromScreen grabs a real window (needs a window system); otherwise the widgets are
// rendered as on the offscreen platform. ratio scales the whole program (QT_SCALE_FACTOR):
// the picture then has that many pixels a point.
inline QImage shot(const QString& page, bool fromScreen = false, int ratio = 1) {
    QTemporaryDir dir;
    const QString file = dir.filePath(page + QStringLiteral(".png"));
    QStringList args{QStringLiteral("--page"), page, QStringLiteral("--screenshot"), file};
    if (fromScreen) args << QStringLiteral("--screen");
    QProcess gallery;
    gallery.setProcessChannelMode(QProcess::MergedChannels);
    if (ratio != 1) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(ratio));
        gallery.setProcessEnvironment(env);
    }
    gallery.start(QStringLiteral(QUILLON_GALLERY), args);
    if (!gallery.waitForFinished(60000) || gallery.exitCode() != 0) {
        ADD_FAILURE() << "gallery --page " << page.toStdString() << ": " << gallery.readAll().toStdString();
        return {};
    }
    return QImage(file).convertToFormat(QImage::Format_ARGB32);
}

inline QStringList pageNames() {
    QProcess gallery;
    gallery.start(QStringLiteral(QUILLON_GALLERY), {QStringLiteral("--list")});
    gallery.waitForFinished(60000);
    QStringList names;
    for (const QByteArray& line : gallery.readAllStandardOutput().split('\n'))
        if (!line.isEmpty()) names << QString::fromUtf8(line.split('\t').first());
    return names;
}

} // namespace gallery_test
