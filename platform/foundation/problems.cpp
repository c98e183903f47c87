/*
 * Passes problems on to stderr and the registered sinks, once for each pair of document and
 * subject until that document's subjects are forgotten. The told subjects, the sinks and the
 * stderr switch live in one shared channel behind a mutex. Reporting decides and copies under that
 * lock, then writes and calls the sinks after releasing it, so a sink may call back into Problems.
 * ProblemList is such a sink, with its own lock and an optional change handler.
 */
#include <platform/foundation/problems.h>

#include <QDebug>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace foundation {

namespace {

struct Channel {
    std::mutex lock;
    QHash<QString, QSet<QString>> told; // document -> subjects
    std::vector<std::shared_ptr<ProblemSink>> sinks;
    bool standardError = true;
};

Channel& channel() {
    static Channel* c = new Channel; // outlives every static that may report while it goes
    return *c;
}

void writeToStandardError(const Problem& problem) {
    const QByteArray text = problem.text.toUtf8();
    switch (problem.severity) {
    case ProblemSeverity::Note:
        qInfo("%s", text.constData());
        break;
    case ProblemSeverity::Warning:
        qWarning("%s", text.constData());
        break;
    case ProblemSeverity::Error:
        qCritical("%s", text.constData());
        break;
    }
}

} // namespace

bool Problems::report(ProblemSeverity severity, const QString& subject, const QString& text, const QString& document) {
    return report(Problem{severity, subject, text, document});
}

bool Problems::report(const Problem& problem) {
    Channel& c = channel();
    std::vector<std::shared_ptr<ProblemSink>> sinks;
    bool standardError = false;
    {
        // The lookup and the insert share one hold of the lock. If they were split, two threads
        // reporting the same subject could both find it untold and both tell it.
        std::lock_guard hold(c.lock);
        QSet<QString>& told = c.told[problem.document];
        if (told.contains(problem.subject)) return false;
        told.insert(problem.subject);
        // Copying the shared pointers keeps the sinks alive through the loop below even if
        // removeSink runs meanwhile; a sink removed at that moment still gets this problem.
        sinks = c.sinks;
        standardError = c.standardError;
    }
    if (standardError) writeToStandardError(problem);
    for (const auto& sink : sinks) sink->problemReported(problem);
    return true;
}

void Problems::documentOpened(const QString& document) {
    Channel& c = channel();
    std::lock_guard hold(c.lock);
    c.told.remove(document);
}

void Problems::forgetAll() {
    Channel& c = channel();
    std::lock_guard hold(c.lock);
    c.told.clear();
}

void Problems::addSink(const std::shared_ptr<ProblemSink>& sink) {
    if (!sink) return;
    Channel& c = channel();
    std::lock_guard hold(c.lock);
    c.sinks.push_back(sink);
}

void Problems::removeSink(const ProblemSink* sink) {
    Channel& c = channel();
    std::lock_guard hold(c.lock);
    std::erase_if(c.sinks, [&](const auto& s) { return s.get() == sink; });
}

void Problems::setWritesToStandardError(bool writes) {
    Channel& c = channel();
    std::lock_guard hold(c.lock);
    c.standardError = writes;
}

void ProblemList::problemReported(const Problem& problem) {
    std::function<void()> changed;
    {
        std::lock_guard hold(lock_);
        problems_.append(problem);
        // The handler is copied here and called after the lock is released, because lock_ is not
        // recursive: a handler that calls problems() would otherwise deadlock.
        changed = changed_;
    }
    if (changed) changed();
}

QList<Problem> ProblemList::problems() const {
    std::lock_guard hold(lock_);
    return problems_;
}

QList<Problem> ProblemList::problemsFor(const QString& document) const {
    QList<Problem> all = problems();
    all.removeIf([&](const Problem& p) { return p.document != document; });
    return all;
}

void ProblemList::clear() {
    std::lock_guard hold(lock_);
    problems_.clear();
}

void ProblemList::setChangeHandler(std::function<void()> handler) {
    std::lock_guard hold(lock_);
    changed_ = std::move(handler);
}

} // namespace foundation
