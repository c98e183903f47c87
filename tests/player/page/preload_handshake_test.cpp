// The preload handshake alone: when a preload may finish, with what outcome, and
// that a forgotten preload never finishes.

#include <player/page/QFNPreloadHandshake.h>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Checks the bookkeeping behind a preload without a page: begin opens it, placeholders are added
// and settled, and commit says that no more will come. The handshake does not call the completion
// by itself; settle and commit return true when the preload may finish, and the caller then takes
// the completion and outcome from finish and runs it. The tests keep the object returned by begin
// in a local for as long as they need the preload.
class Preload : public ::testing::Test {
protected:
    QFNPreloadHandshake handshake;
    // Empty until the recorded completion runs, which separates a completion that was not called
    // from one called with false.
    std::optional<bool> outcome;
    QFNPreloadHandshake::Completion record() {
        return [this](bool success) { outcome = success; };
    }
    // Finishes as the page does when the handshake says it may.
    void finishIf(bool ready) {
        // finish is called before the completion, so the handshake is already idle when the
        // completion runs and may begin again from there.
        if (!ready) return;
        QFNPreloadHandshake::Finished finished = handshake.finish();
        finished.completion(finished.success);
    }
};

TEST_F(Preload, FinishesOnceCommittedAndEveryPlaceholderSettledInEitherOrder) {
    struct Case {
        const char* name;
        bool commitFirst;
        bool secondSucceeds;
    };
    for (const Case c : {Case{"commit, then settle", true, true}, Case{"settle, then commit", false, true},
                         Case{"one piece fails", true, false}}) {
        SCOPED_TRACE(c.name);
        outcome.reset();
        // The caller owns the placeholder set (a page's load-managed set does).
        const foundation::ObjectRef set = handshake.begin(record());
        ASSERT_TRUE(set);
        const foundation::ObjectRef first = handshake.addPlaceholder(), second = handshake.addPlaceholder();
        EXPECT_EQ(handshake.pendingCount(), 2);
        if (c.commitFirst) {
            EXPECT_FALSE(handshake.commit());
        }
        EXPECT_FALSE(handshake.settle(first, true));
        EXPECT_FALSE(handshake.isPending(first));
        EXPECT_TRUE(handshake.isPending(second));
        const bool ready = handshake.settle(second, c.secondSucceeds);
        // The call that meets the last open condition is the one that returns true: the second
        // settle if the commit came first, otherwise the commit. The caller must look at both
        // results or the preload stays open.
        EXPECT_EQ(ready, c.commitFirst);
        if (!c.commitFirst) {
            EXPECT_FALSE(outcome);
        }
        finishIf(c.commitFirst ? ready : handshake.commit());
        EXPECT_EQ(outcome, std::optional<bool>(c.secondSucceeds));
        EXPECT_FALSE(handshake.isRunning());
    }
}

TEST_F(Preload, AFailureMarkedBeforeCommitFailsTheLoad) {
    const foundation::ObjectRef set = handshake.begin(record());
    // The failure needs no placeholder, and the commit still reports that the preload may finish,
    // now with false.
    handshake.fail();
    finishIf(handshake.commit());
    EXPECT_EQ(outcome, std::optional<bool>(false));
}

TEST_F(Preload, BeginningAgainForgetsTheRunningPreloadAndUnloadsItsPlaceholders) {
    const foundation::ObjectRef set = handshake.begin(record());
    const foundation::ObjectRef old = handshake.addPlaceholder();
    ASSERT_TRUE(set);
    bool secondFinished = false;
    const foundation::ObjectRef second = handshake.begin([&](bool success) { secondFinished = success; });
    EXPECT_FALSE(handshake.isPending(old)) << "a placeholder of the forgotten preload";
    // A late result for the old placeholder neither finishes the new preload nor affects its
    // outcome, which is true below.
    EXPECT_FALSE(handshake.settle(old, true));
    finishIf(handshake.commit());
    EXPECT_FALSE(outcome) << "the first completion never runs";
    EXPECT_TRUE(secondFinished);

    // Cancelling hands the placeholder set back; nothing is pending afterwards.
    const foundation::ObjectRef third = handshake.begin(record());
    handshake.addPlaceholder();
    EXPECT_EQ(handshake.cancel(), third);
    EXPECT_FALSE(handshake.isRunning());
    EXPECT_EQ(handshake.pendingCount(), 0);
    // With nothing running there is no set to add to, so the result is null, and so is that of
    // begin without a completion.
    EXPECT_FALSE(handshake.addPlaceholder()) << "no preload runs";
    EXPECT_FALSE(handshake.begin(nullptr)) << "no completion, no preload";
}

TEST_F(Preload, ACompletionMayBeginTheNextPreload) {
    const foundation::ObjectRef set = handshake.begin(record());
    const foundation::ObjectRef placeholder = handshake.addPlaceholder();
    handshake.commit();
    ASSERT_TRUE(handshake.settle(placeholder, true));
    QFNPreloadHandshake::Finished finished = handshake.finish();
    EXPECT_EQ(finished.placeholders, set);
    bool nextBegun = false;
    // Begins the next preload between finish and the old completion, as a completion would do from
    // inside. Running the old one afterwards must not disturb it.
    const foundation::ObjectRef next = handshake.begin([&](bool) { nextBegun = true; });
    finished.completion(finished.success);
    EXPECT_TRUE(handshake.isRunning()) << "the next preload runs on";
    finishIf(handshake.commit());
    EXPECT_TRUE(nextBegun);

    // A preload without work finishes with the outcome the last one left: none succeeded since.
    handshake.adopt(record());
    // finish follows adopt directly, with no commit and no placeholder, and reports false instead
    // of a success carried over.
    finished = handshake.finish();
    EXPECT_FALSE(finished.success);
}

} // namespace
