#pragma once

// The install helper's whole job: for an authorised peer, verify that a request names
// the shipped script and the scripts folder of an image editor found in an application
// location, and write the verified bytes there. Runs privileged, so it trusts nothing of
// the request but what it checks, and never follows a link or removes a folder.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <platform/ipc/peercredentials.h>

#include <functional>

extern const QString InstallHelperLabel;      // "com.quillon.pagemill.InstallHelper"
extern const QString InstallHelperScriptName; // "Quillon Asset Cut.jsx"
extern const QString InstallHelperPolkitAction;

class InstallHelper {
public:
    struct Settings {
        QString script;               // the installed script, the only source served
        QByteArray md5, sha256;       // its digests, lower-case hex, fixed at build time
        QString client;               // the installed editor, the only peer served
        QStringList applicationRoots; // where image editors are accepted; empty: the defaults
        // Whether the peer may install: the authorisation service when privileged.
        std::function<bool(const ipc::PeerCredentials&)> authorise;
    };
    using Log = std::function<void(const QString& line)>;

    InstallHelper(Settings settings, Log log);

    // The listener's question for each new connection.
    bool acceptPeer(const ipc::PeerCredentials& peer) const;
    // One request {"src", "dst"} of the peer; the reply {"success"}.
    QVariantMap handleMessage(const QVariantMap& request, const ipc::PeerCredentials& peer) const;

    // The application locations when none are given: the system's and the user's.
    static QStringList defaultApplicationRoots(const QString& home);
    // The folder holding an image editor's application: its scripts go in Presets/Scripts.
    static bool holdsImageEditor(int folderFd);

private:
    bool install(const QVariantMap& request, const ipc::PeerCredentials& peer) const;
    QStringList rootsFor(const ipc::PeerCredentials& peer) const;

    Settings settings_;
    Log log_;
};
