// com.quillon.pagemill.InstallHelper: started by the service manager on the first
// connection to its socket, or by hand on a socket of its own (--socket) for tests.

#include <QCoreApplication>
#include <QProcess>
#include <QSocketNotifier>
#include <QTextStream>

#include <helper/InstallHelper.h>
#include <helper/digest.h>
#include <platform/ipc/server.h>
#include <sys/signalfd.h>
#include <syslog.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

// Asks polkit whether the peer process may install; an agent in its session may ask the
// user for a password, which the check waits for.
bool polkitAllows(const ipc::PeerCredentials& peer) {
    if (peer.startTime == 0) return false;
    QProcess check;
    check.start(QStringLiteral("/usr/bin/pkcheck"),
                {QStringLiteral("--action-id"), InstallHelperPolkitAction, QStringLiteral("--process"),
                 QStringLiteral("%1,%2,%3").arg(peer.pid).arg(peer.startTime).arg(peer.uid),
                 QStringLiteral("--allow-user-interaction")});
    constexpr int kDialogWaitMs = 5 * 60 * 1000;
    return check.waitForFinished(kDialogWaitMs) && check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    InstallHelper::Settings settings;
    settings.script = QStringLiteral(QUILLON_INSTALLED_SCRIPT);
    settings.client = QStringLiteral(QUILLON_INSTALLED_EDITOR);
    settings.md5 = QUILLON_SCRIPT_MD5;
    settings.sha256 = QUILLON_SCRIPT_SHA256;
    QString socketPath;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        const QString& option = args.at(i);
        const QString& value = args.at(i + 1);
        if (option == "--socket") {
            socketPath = value;
        } else if (option == "--script") {
            settings.script = value;
        } else if (option == "--client") {
            settings.client = value;
        } else if (option == "--applications") {
            settings.applicationRoots << value;
        } else {
            std::fprintf(stderr, "unknown option %s\n", qPrintable(option));
            return 2;
        }
    }
    // Started by the service manager, polkit decides. Started by hand (on a socket of its
    // own), it serves only processes of the user who started it, who could write the file
    // anyway.
    const bool byHand = !socketPath.isEmpty();
    if (!byHand)
        settings.authorise = polkitAllows;
    else
        settings.authorise = [uid = ::getuid()](const ipc::PeerCredentials& peer) { return peer.uid == uid; };

    // Stopped, a helper started by hand takes its socket away.
    std::unique_ptr<QSocketNotifier> stop;
    if (byHand) {
        sigset_t stops;
        sigemptyset(&stops);
        sigaddset(&stops, SIGTERM);
        sigaddset(&stops, SIGINT);
        ::sigprocmask(SIG_BLOCK, &stops, nullptr);
        stop = std::make_unique<QSocketNotifier>(::signalfd(-1, &stops, SFD_CLOEXEC), QSocketNotifier::Read);
        QObject::connect(stop.get(), &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    }

    ::openlog(InstallHelperLabel.toUtf8().constData(), LOG_PID, LOG_USER);
    auto log = [byHand](const QString& line) {
        ::syslog(LOG_NOTICE, "%s", line.toUtf8().constData());
        if (byHand) std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    };
    InstallHelper helper(settings, log);
    ipc::Server server([&](const ipc::PeerCredentials& peer) { return helper.acceptPeer(peer); },
                       [&](const QVariantMap& request, const ipc::PeerCredentials& peer) {
                           return helper.handleMessage(request, peer);
                       });
    QString error;
    const bool listening = byHand ? server.listen(socketPath, &error) : server.adopt(ipc::Server::activatedSocket());
    if (!listening) {
        log(QStringLiteral("Failed to create service."));
        if (!error.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    log(QStringLiteral("Configuring connection event handler for helper"));
    return app.exec();
}
