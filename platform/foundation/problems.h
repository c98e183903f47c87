#pragma once

// The one channel for problems a person should hear about (a picture that is
// missing, a sound that cannot play). Each subject is told once per open
// document and again after the document reopens. Told problems go to stderr
// (the player) and to every ProblemList (what the editor shows, and what tests
// catch). Callable from any thread.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>

namespace foundation {

enum class ProblemSeverity { Note, Warning, Error };

struct Problem {
    ProblemSeverity severity = ProblemSeverity::Warning;
    // What it is about ("picture Sky"); a subject is told once per document.
    QString subject;
    // The sentence shown to a person.
    QString text;
    // The open document it belongs to; empty for the process itself.
    QString document;

    bool operator==(const Problem&) const = default;
};

class ProblemSink {
public:
    virtual ~ProblemSink() = default;
    // Called on the reporting thread, never under the channel's lock.
    virtual void problemReported(const Problem& problem) = 0;
};

class Problems {
public:
    // Tells the problem unless its subject was told for its document already; true when told now.
    static bool report(ProblemSeverity severity, const QString& subject, const QString& text,
                       const QString& document = {});
    static bool report(const Problem& problem);

    // A document that opens (or closes) has its subjects forgotten, so they are told again.
    static void documentOpened(const QString& document);
    static void documentClosed(const QString& document) { documentOpened(document); }
    // Forgets every subject of every document (a test's fresh start).
    static void forgetAll();

    static void addSink(const std::shared_ptr<ProblemSink>& sink);
    static void removeSink(const ProblemSink* sink);
    // On by default; the editor may show its list only.
    static void setWritesToStandardError(bool writes);
};

// Keeps what was told, for the editor to show.
class ProblemList : public ProblemSink {
public:
    void problemReported(const Problem& problem) override;
    QList<Problem> problems() const;
    // The problems of one document (empty: the process's own).
    QList<Problem> problemsFor(const QString& document) const;
    void clear();
    // Called after each new problem, on the reporting thread.
    void setChangeHandler(std::function<void()> handler);

private:
    mutable std::mutex lock_;
    QList<Problem> problems_;
    std::function<void()> changed_;
};

} // namespace foundation
