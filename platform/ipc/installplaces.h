#pragma once

// Where the image editor's scripts may be installed: the folders that hold a copy of the
// image editor, as patterns whose "*" stands for one folder name. The editor looks for
// copies by them and the helper accepts destinations by them, so the two agree.

#include <QList>
#include <QString>
#include <QStringList>

namespace ipc {

struct InstallPlace {
    enum class Kind {
        Bundle,  // holds an application bundle "*.app" whose Info.plist names the image editor
        Windows, // holds the Windows program "Photoshop.exe", run under Wine
    };
    QString pattern; // absolute, clean
    Kind kind = Kind::Bundle;

    // Whether the clean absolute folder matches the pattern.
    bool matches(const QString& folder) const;
};

// How deep under an application location the folder holding a bundle may be.
constexpr int MaximumBundleDepth = 2;

// The places under the application locations (each itself and up to MaximumBundleDepth
// folders below), then the Wine prefixes in home (none for an empty home).
QList<InstallPlace> installPlaces(const QStringList& applicationRoots, const QString& home);
// The application locations when none are given: the system's and the user's.
QStringList defaultApplicationRoots(const QString& home);

} // namespace ipc
