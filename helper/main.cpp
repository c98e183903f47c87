// com.quillon.pagemill.InstallHelper: started by the service manager on the first
// connection to its socket, or by hand on a socket of its own (--socket) for tests.

#include <QCoreApplication>
#include <QProcess>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <helper/InstallHelper.h>
#include <helper/digest.h>
#include <platform/ipc/server.h>
#include <sys/signalfd.h>
#include <syslog.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Asks polkit whether the peer process may install; an agent in its session may ask the
// user for a password. The check runs as a child process watched by the event loop, so
// other clients are served while it waits; one that outlasts the wait is stopped.
void polkitAllows(const ipc::PeerCredentials& peer, std::function<void(bool)> answer) {
    if (peer.startTime == 0) {
        answer(false);
        return;
    }
    auto* check = new QProcess;
    constexpr int kDialogWaitMs = 5 * 60 * 1000;
    auto* limit = new QTimer(check);
    limit->setSingleShot(true);
    QObject::connect(limit, &QTimer::timeout, check, [check] { check->kill(); });
    QObject::connect(check, &QProcess::finished, check, [check, answer](int code, QProcess::ExitStatus status) {
        check->deleteLater();
        answer(status == QProcess::NormalExit && code == 0);
    });
    QObject::connect(check, &QProcess::errorOccurred, check, [check, answer](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        check->deleteLater();
        answer(false);
    });
    check->start(QStringLiteral("/usr/bin/pkcheck"),
                 {QStringLiteral("--action-id"), InstallHelperPolkitAction, QStringLiteral("--process"),
                  QStringLiteral("%1,%2,%3").arg(peer.pid).arg(peer.startTime).arg(peer.uid),
                  QStringLiteral("--allow-user-interaction")});
    limit->start(kDialogWaitMs);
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
        } else if (option == "--home") {
            settings.home = value;
        } else {
            std::fprintf(stderr, "unknown option %s\n", qPrintable(option));
            return 2;
        }
    }
    // Started by the service manager, polkit decides and the editor's program must be
    // root's. Started by hand (on a socket of its own), it serves only processes of the
    // user who started it, who could write the file anyway, and trusts that user's
    // programs as well (a test's own client).
    const bool byHand = !socketPath.isEmpty();
    if (!byHand) {
        settings.authorise = polkitAllows;
    } else {
        settings.programOwners << ::getuid();
        settings.authorise = [uid = ::getuid()](const ipc::PeerCredentials& peer, std::function<void(bool)> answer) {
            answer(peer.uid == uid);
        };
    }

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
    ipc::Server server(
        [&](const ipc::PeerCredentials& peer, ipc::Server::Decide decide) { helper.acceptPeer(peer, decide); },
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
