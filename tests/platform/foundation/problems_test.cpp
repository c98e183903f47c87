/*
 * Checks Problems, the process-wide reporter that tells its sinks about a subject once per
 * document. ProblemCapture collects what is told, so each test creates one first and then compares
 * the return values of report() with what arrived. Other tests attach a ProblemList as a second
 * sink, swap Qt's message handler to see the standard error output, and report from several
 * threads. Because the reporter is shared, tests that change its settings put them back.
 */
#include <platform/foundation/problems.h>

#include <gtest/gtest.h>

#include <QtGlobal>

#include <tests/support/problemcapture.h>

#include <mutex>
#include <thread>
#include <vector>

using foundation::Problem;
using foundation::ProblemList;
using foundation::Problems;
using foundation::ProblemSeverity;
using testsupport::ProblemCapture;

TEST(ProblemsTest, EachSubjectIsToldOncePerDocumentUntilTheDocumentReopens) {
    ProblemCapture capture;
    // The result says whether the problem was told; false means this subject was already known for
    // this document.
    EXPECT_TRUE(Problems::report(ProblemSeverity::Warning, "picture Sky", "picture Sky is missing", "/a.pmp"));
    EXPECT_FALSE(Problems::report(ProblemSeverity::Warning, "picture Sky", "picture Sky is missing", "/a.pmp"));
    // The same subject in another document, or in the process itself, is its own problem.
    EXPECT_TRUE(Problems::report(ProblemSeverity::Warning, "picture Sky", "picture Sky is missing", "/b.pmp"));
    EXPECT_TRUE(Problems::report(ProblemSeverity::Warning, "picture Sky", "picture Sky is missing"));
    // Told once per subject, whatever the text says the second time.
    EXPECT_FALSE(Problems::report(ProblemSeverity::Error, "picture Sky", "picture Sky cannot be read", "/a.pmp"));

    // Fixed, closed and missing again after it reopens: told again, but only for that document.
    Problems::documentClosed("/a.pmp");
    Problems::documentOpened("/a.pmp");
    EXPECT_TRUE(Problems::report(ProblemSeverity::Warning, "picture Sky", "picture Sky is missing", "/a.pmp"));
    // Document b was never closed, so its subject is still known.
    EXPECT_FALSE(Problems::report(ProblemSeverity::Warning, "picture Sky", "picture Sky is missing", "/b.pmp"));

    const QList<Problem> told = capture.problems();
    // Four of the seven reports were told, in order: a, b, the process itself, and a again after
    // reopening.
    ASSERT_EQ(told.size(), 4);
    EXPECT_EQ(told.at(0), (Problem{ProblemSeverity::Warning, "picture Sky", "picture Sky is missing", "/a.pmp"}));
    EXPECT_EQ(told.at(2).document, QString());
    EXPECT_EQ(told.at(3).document, "/a.pmp");
    // The count looks for part of the text; the refused "cannot be read" report never got here.
    EXPECT_EQ(capture.count("is missing"), 4);
}

TEST(ProblemsTest, ListsKeepWhatIsToldUntilRemovedAndFilterByDocument) {
    ProblemCapture capture;
    auto list = std::make_shared<ProblemList>();
    int changes = 0;
    // Runs once per problem the list takes in. The count is compared before clear(), so it covers
    // the two reports alone.
    list->setChangeHandler([&] { ++changes; });
    Problems::addSink(list);
    Problems::report(ProblemSeverity::Note, "a", "first", "/a.pmp");
    Problems::report(ProblemSeverity::Error, "b", "second");
    // Sinks are removed by raw pointer. The third report then reaches the capture but not the
    // list.
    Problems::removeSink(list.get());
    Problems::report(ProblemSeverity::Warning, "c", "third", "/a.pmp");

    EXPECT_EQ(changes, 2);
    ASSERT_EQ(list->problems().size(), 2);
    ASSERT_EQ(list->problemsFor("/a.pmp").size(), 1);
    EXPECT_EQ(list->problemsFor("/a.pmp").first().text, "first");
    // An empty document name selects problems without a document, not all of them: "second" comes
    // first here, though "first" was told earlier.
    EXPECT_EQ(list->problemsFor(QString()).first().severity, ProblemSeverity::Error);
    list->clear();
    EXPECT_TRUE(list->problems().isEmpty());
    // The capture saw all three; a second capture starts with every subject forgotten.
    EXPECT_EQ(capture.texts(), (QStringList{"first", "second", "third"}));
    // Starts empty as well: what was told before it existed is not passed on to it.
    ProblemCapture fresh;
    EXPECT_TRUE(Problems::report(ProblemSeverity::Note, "a", "first", "/a.pmp"));
    EXPECT_EQ(fresh.texts(), QStringList{"first"});
}

namespace {
// Qt may call a message handler from any thread, so the list is guarded.
std::mutex messagesLock;
QList<std::pair<QtMsgType, QString>> messages;
// Qt takes a plain function pointer, which can't capture anything; that is why the list is global.
void keepMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    std::lock_guard hold(messagesLock);
    messages.append({type, message});
}
} // namespace

TEST(ProblemsTest, StandardErrorGetsTheTextAtItsSeverityUnlessTurnedOff) {
    ProblemCapture capture;
    messages.clear();
    // The handler is process-wide, so the previous one is kept and reinstalled before the
    // comparisons.
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    Problems::report(ProblemSeverity::Note, "n", "a note");
    // "% d" would be a conversion in a printf format, so this text arrives whole only if it is
    // passed on as data.
    Problems::report(ProblemSeverity::Warning, "w", "sound: cannot play /x.caf - 100% damaged");
    Problems::report(ProblemSeverity::Error, "e", "an error");
    Problems::setWritesToStandardError(false);
    // Turning off standard error stops the Qt message but not the sinks, as the capture's count
    // below shows.
    Problems::report(ProblemSeverity::Error, "quiet", "not written");
    Problems::setWritesToStandardError(true);
    qInstallMessageHandler(previous);

    using Message = std::pair<QtMsgType, QString>;
    EXPECT_EQ(messages, (QList<Message>{{QtInfoMsg, "a note"},
                                        {QtWarningMsg, "sound: cannot play /x.caf - 100% damaged"},
                                        {QtCriticalMsg, "an error"}}));
    EXPECT_EQ(capture.count("not written"), 1);
}

TEST(ProblemsTest, ASubjectReportedFromManyThreadsAtOnceIsToldOnce) {
    ProblemCapture capture;
    Problems::setWritesToStandardError(false);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            // Eight threads make 3200 reports on 9 subjects: "shared", which they compete for, and
            // one of their own each. So 1 + 8 are told.
            for (int i = 0; i < 200; ++i) {
                Problems::report(ProblemSeverity::Warning, "shared", "shared");
                Problems::report(ProblemSeverity::Warning, QStringLiteral("own %1").arg(t), "own");
            }
        });
    // The counts are read after the joins, when no report can still be under way.
    for (auto& thread : threads) thread.join();
    Problems::setWritesToStandardError(true);
    EXPECT_EQ(capture.count("shared"), 1);
    EXPECT_EQ(capture.count("own"), 8);
}
