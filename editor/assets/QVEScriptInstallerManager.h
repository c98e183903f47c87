#pragma once

// Installs the image editor's export script ("Quillon Asset Cut.jsx") into the
// "Presets/Scripts" folder beside each installed copy of the image editor, through the
// install helper (a separate privileged program reached over its socket), and decides
// once per launch whether to offer that.
//
// The image editor's copies are looked for in the application locations (the system's
// and the user's), as folders "*.app" whose Info.plist names the editor's bundle
// identifier, and in the user's Wine prefixes, as "Photoshop.exe" in a folder of
// "Program Files/Adobe"; the helper accepts the same places (ipc::installPlaces). Where
// there is none, nothing is offered and an installation says there is nothing to install into.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QVEScriptInstallerManager {
public:
    // success, cancelled, and for a failure why (for the author).
    using Completion = std::function<void(bool success, bool cancelled, const QString& reason)>;

    static constexpr int ScriptsHelperVersion = 2;
    static inline const QString ScriptsHelperVersionKey = QStringLiteral("ScriptsHelperVersionKey");
    static inline const QString ScriptsLastAppVersionCheckKey = QStringLiteral("ScriptsLastAppVesionCheck");
    static inline const QString ScriptFileName = QStringLiteral("Quillon Asset Cut.jsx");
    static inline const QString ScriptsFolder = QStringLiteral("Presets/Scripts/");
    static inline const QString BundleIdentifierPart = QStringLiteral("com.adobe.Photoshop");
    static inline const QString WindowsProgramName = QStringLiteral("Photoshop.exe");
    static inline const QString NothingToInstallInto =
        QStringLiteral("There is nothing to install into: no copy of Photoshop was found in the application folders or "
                       "Wine prefixes.");

    static QVEScriptInstallerManager& sharedManager();

    // The launch check: offers the installation when the editor is found and the offer is due.
    static void checkHelperScriptsIsUpdated();
    static void installHelperScriptsWithCompletion(const Completion& completion);
    // Whether the helper's socket is there to be asked.
    static bool scriptHelperExists();

    // Shows the offer when an image editor is installed.
    void showPopupIfPhotoshopIsInstalled();
    // One request per image editor found; the completion is called once per reply (and
    // once when there is nothing to install into or no helper), on the main queue.
    void installScriptWithCompletion(const Completion& completion);
    // The scripts folder beside the application bundle (or Windows program) at the path.
    static QUrl scriptLocationFromApplicationPath(const QString& applicationPath);
    // The image editor's application bundles and Windows programs, place by place.
    QStringList installedApplications() const;

    // Where to look and whom to ask; the installed places unless a test sets its own.
    struct Places {
        QStringList applicationRoots;
        QString home; // whose Wine prefixes are searched; empty: none
        QString helperSocket;
        QString script;
        QString editorVersion;
        double replyTimeout = 300; // the helper may wait for the author's password
    };
    const Places& places() const { return places_; }
    void setPlaces(const Places& places) { places_ = places; }
    static Places installedPlaces();
    // What the offer shows (the shared alert window unless set).
    void setOffer(std::function<void()> offer) { offer_ = std::move(offer); }

private:
    QVEScriptInstallerManager();

    Places places_;
    std::function<void()> offer_;
};
