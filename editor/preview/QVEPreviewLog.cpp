/*
 * Hands a message to the installed sink, or in debug builds to qDebug when QUILLON_PREVIEW_LOG is
 * set. The sink is copied under sinkLock and called after its release, so a sink may replace
 * itself without a deadlock.
 */
#include <editor/preview/QVEPreviewLog.h>

#include <QDebug>

#include <mutex>

namespace {
std::mutex sinkLock;
std::function<void(const QString&)>& sink() {
    static std::function<void(const QString&)> s;
    return s;
}
} // namespace

void QVEPreviewLog(const QString& message) {
    std::function<void(const QString&)> s;
    {
        std::lock_guard lock(sinkLock);
        s = sink();
    }
    if (s) {
        s(message);
        return;
    }
#ifndef NDEBUG
    if (qEnvironmentVariableIsSet("QUILLON_PREVIEW_LOG")) qDebug().noquote() << message;
#endif
}

void QVESetPreviewLogSink(std::function<void(const QString&)> s) {
    std::lock_guard lock(sinkLock);
    sink() = std::move(s);
}
