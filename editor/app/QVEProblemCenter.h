#pragma once

// What the problem channel tells, kept for the screens that show it: every problem of
// every open project (and of the program itself) from the moment the program starts,
// so a problem told while a project is read is there when its window opens.

#include <platform/foundation/problems.h>

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <mutex>

class QVEProblemCenter : public QObject {
    Q_OBJECT
public:
    // Made on first use, for the rest of the process; listens from then on.
    static QVEProblemCenter& shared();

    // The problems of one project package (its path; empty: the program's own), oldest first.
    QList<foundation::Problem> problemsFor(const QString& document) const;
    // A project that closes takes its problems with it.
    void forget(const QString& document);
    // The key a project's problems are filed under.
    static QString keyFor(const QString& document);

signals:
    // On the main thread, after each new problem.
    void problemsChanged(const QString& document);

private:
    class Sink;
    QVEProblemCenter();
    void add(const foundation::Problem& problem);

    mutable std::mutex lock_;
    QList<foundation::Problem> problems_;
    std::shared_ptr<Sink> sink_;
};
