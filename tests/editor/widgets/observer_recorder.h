/*
 * Turns each delegate callback into one entry of an ordered list, so a test can check what was
 * reported, how often and in what order; nothing here empties the list, so a test that wants a
 * fresh start clears it.
 */
#pragma once

// An observer that writes down every report it receives.

#include <editor/widgets/controls/QVEControlObserver.h>
#include <editor/widgets/controls/QVEEditorChildViewDataSource.h>
#include <editor/widgets/controls/QVEObservableControl.h>

#include <string>
#include <vector>

struct ObserverRecorder : QVEControlObserver {
    struct Call {
        std::string name;
        QVEObservableControl* control = nullptr;
        QVariant value;
        QString key;
    };
    std::vector<Call> calls;

    void updatedControl(QVEObservableControl* c, const QVariant& v, const QString& k) override {
        calls.push_back({"updated", c, v, k});
    }
    void controlActivated(QVEObservableControl* c, const QString& k) override {
        // An activation carries no value, so its entry holds an invalid QVariant.
        calls.push_back({"activated", c, {}, k});
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Call& c : calls) out.push_back(c.name);
        return out;
    }
};
