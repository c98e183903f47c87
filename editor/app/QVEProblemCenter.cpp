/*
 * Collects what the problem channel reports and hands it out per project. A private sink forwards
 * each report to add(), which files it under a normalised path while holding the lock, then queues
 * the change signal to the center's own thread. Lookup and removal normalise the path in the same
 * way.
 */
#include <editor/app/QVEProblemCenter.h>

#include <QDir>
#include <QMetaObject>

class QVEProblemCenter::Sink : public foundation::ProblemSink {
public:
    explicit Sink(QVEProblemCenter* center) : center_(center) {}
    void problemReported(const foundation::Problem& problem) override { center_->add(problem); }

private:
    QVEProblemCenter* center_;
};

QVEProblemCenter& QVEProblemCenter::shared() {
    // Never destroyed: reports may come from other threads while the process ends.
    static QVEProblemCenter* center = new QVEProblemCenter;
    return *center;
}

QVEProblemCenter::QVEProblemCenter() : sink_(std::make_shared<Sink>(this)) { foundation::Problems::addSink(sink_); }

QString QVEProblemCenter::keyFor(const QString& document) {
    // cleanPath() folds "/a//b/" and "/a/b" into one key; an empty path stays empty, the key of
    // the program's own problems.
    return document.isEmpty() ? QString() : QDir::cleanPath(document);
}

void QVEProblemCenter::add(const foundation::Problem& problem) {
    foundation::Problem filed = problem;
    filed.document = keyFor(problem.document);
    {
        std::lock_guard hold(lock_);
        problems_.append(filed);
    }
    // Queued even when the report comes from the center's own thread, so a listener never runs
    // inside the code that reported.
    QMetaObject::invokeMethod(
        this, [this, document = filed.document] { emit problemsChanged(document); }, Qt::QueuedConnection);
}

QList<foundation::Problem> QVEProblemCenter::problemsFor(const QString& document) const {
    const QString key = keyFor(document);
    std::lock_guard hold(lock_);
    QList<foundation::Problem> found;
    for (const foundation::Problem& p : problems_)
        if (p.document == key) found << p;
    return found;
}

void QVEProblemCenter::forget(const QString& document) {
    const QString key = keyFor(document);
    {
        std::lock_guard hold(lock_);
        problems_.removeIf([&](const foundation::Problem& p) { return p.document == key; });
    }
    // Emitted after the lock is released: a directly connected listener may call problemsFor(),
    // which takes the same non-recursive mutex and would deadlock.
    emit problemsChanged(key);
}
