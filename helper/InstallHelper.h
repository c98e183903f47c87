#pragma once

// The install helper's whole job: for an authorised peer, verify that a request names
// the shipped script and the scripts folder of an image editor found in an application
// location, and write the verified bytes there. Runs privileged, so it trusts nothing of
// the request but what it checks, and never follows a link or removes a folder.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <platform/ipc/installplaces.h>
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
        QString home;                 // whose Wine prefixes are accepted; null: the peer's home
        // Who may own the editor's program file: root; by hand, also the user who started it.
        QList<uid_t> programOwners{0};
        // Whether the peer may install (the authorisation service when privileged), told
        // through the answer, at once or later; none lets every trusted peer in.
        std::function<void(const ipc::PeerCredentials&, std::function<void(bool)> answer)> authorise;
    };
    using Log = std::function<void(const QString& line)>;

    InstallHelper(Settings settings, Log log);

    // The listener's question for each new connection, answered through decide.
    void acceptPeer(const ipc::PeerCredentials& peer, const std::function<void(bool)>& decide) const;
    // Why the peer is not the installed editor started cleanly (its program, its
    // environment, a tracer), or empty when it is.
    QString distrust(const ipc::PeerCredentials& peer) const;
    // One request {"src", "dst"} of the peer; the reply {"success"}.
    QVariantMap handleMessage(const QVariantMap& request, const ipc::PeerCredentials& peer) const;

    // The folder holding an image editor's application: its scripts go in Presets/Scripts.
    static bool holdsImageEditor(int folderFd, ipc::InstallPlace::Kind kind);

private:
    bool install(const QVariantMap& request, const ipc::PeerCredentials& peer) const;
    QList<ipc::InstallPlace> placesFor(const ipc::PeerCredentials& peer) const;
    QString homeFor(const ipc::PeerCredentials& peer) const;

    Settings settings_;
    Log log_;
};
