#pragma once

// Shared helpers of the page suites: a page that records its hooks, rules whose
// action records that it ran, and waiting for work of the global queues.

#include <platform/foundation/clock.h>
#include <platform/foundation/device.h>
#include <platform/foundation/dispatch.h>
#include <platform/foundation/mainqueue.h>
#include <platform/animation/animatable.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNBlockAction.h>
#include <library/model/QFNCondition.h>
#include <library/model/QFNEventRule.h>
#include <library/runtime/QFNNode.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <library/runtime/QFNTexture.h>
#include <player/page/QFNViewController.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QThread>

#include <tests/support/mainqueuewait.h>
#include <tests/support/redlayer.h>

inline QFNNodeRef layer(int w, int h, bool halfClear = false) { return redLayer(w, h, halfClear); }

class RecordingPage : public QFNViewController {
public:
    QStringList log;
    int sleepMarks = 0;
    void preloadWillComplete(bool success) override { log << QStringLiteral("will %1").arg(success); }
    void preloadDidComplete(bool success) override { log << QStringLiteral("did %1").arg(success); }
    void didEnterBackground() override {
        ++sleepMarks;
        QFNViewController::didEnterBackground();
    }
};

// Rules whose action appends the rule's trigger (or its label) to ids when it runs.
struct EventLog {
    QStringList ids;
    QFNEventRuleRef ruleFor(const QMetaObject* eventClass, const QString& triggerID, const QString& label = {}) {
        auto rule = std::make_shared<QFNEventRule>(eventClass);
        if (!triggerID.isNull())
            rule->addCondition(std::make_shared<QFNConditionObject>(QFNEventTriggerIDKey, triggerID));
        const QString mark = label.isNull() ? triggerID : label;
        auto record = QFNBlockAction::actionWithBlock([this, mark] { ids << mark; });
        rule->setAction(QFNActionGroup::actionWithActions({record}));
        return rule;
    }
};

// A page of type Page on a tablet, on a stepped clock, with alpha masks computed at once.
template <class Page> class SteppedPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFNRegisterRuntimeClasses();
        QFNTexture::setAlphaMaskDispatcherForTesting([](std::function<void()> work) { work(); });
        clock_ = foundation::useManualClock(10.0);
        foundation::MainQueue::main().cancelAll();
        foundation::Device::overrideForTesting(foundation::DeviceProfile::tablet());
        page = std::make_shared<Page>();
        page->initWithParameters({});
    }
    void TearDown() override {
        QFNTexture::setAlphaMaskDispatcherForTesting(nullptr);
        foundation::MainQueue::main().cancelAll();
        foundation::setClock(std::make_shared<foundation::SystemClock>());
    }
    void step(double seconds) {
        clock_->advance(seconds);
        animation::Animator::shared().sample();
        foundation::MainQueue::main().drain();
    }
    // Scene point to view point: the view is 1024 x 768 with the scene's origin in its middle.
    static QPointF at(double x, double y) { return QPointF(512 + x, 384 - y); }

    std::shared_ptr<foundation::ManualClock> clock_;
    std::shared_ptr<Page> page;
};
