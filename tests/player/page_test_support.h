#pragma once

// Shared helpers of the page suites: a page that records its hooks, rules whose
// action records that it ran, and waiting for work of the global queues.

#include "player/QFNViewController.h"

#include "model/QFNActionGroup.h"
#include "model/QFNBlockAction.h"
#include "model/QFNCondition.h"
#include "model/QFNEventRule.h"
#include "runtime/QFNNode.h"
#include "runtime/QFNTexture.h"

#include <foundation/clock.h>
#include <foundation/dispatch.h>
#include <foundation/mainqueue.h>

#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QThread>

// An interactable w x h red layer with an alpha mask; its left half transparent when halfClear.
inline QFNNodeRef layer(int w, int h, bool halfClear = false) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    if (halfClear) {
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(0, 0, w / 2, h, Qt::transparent);
    }
    auto node = QFNNode::node();
    node->updateTextureWithTexture(QFNTexture::textureWithImage(image));
    node->setUsesAlphaTesting(true);
    node->setInteractable(true);
    return node;
}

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

// Lets work handed to the global queues finish, running the main queue meanwhile;
// done() says when to stop. Polls without sleeping.
// The cap only ends a wait that would never finish; a slow or sanitized build needs many turns.
template <class Done> bool waitFor(Done done, int turns = 50000000) {
    for (int i = 0; i < turns; ++i) {
        foundation::MainQueue::main().drain();
        if (done()) return true;
        QThread::yieldCurrentThread();
    }
    return done();
}
