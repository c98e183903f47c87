/*
 * Appends the control, value and key of every updatedControl() call to one list in order of
 * arrival; the control is a bare pointer, not owned.
 */
#pragma once

// An observer that keeps every report it receives.

#include <editor/widgets/controls/QVEControlObserver.h>

#include <QList>

struct RecordingObserver : QVEControlObserver {
    struct Report {
        QVEObservableControl* control;
        QVariant value;
        QString key;
    };
    QList<Report> reports;
    void updatedControl(QVEObservableControl* control, const QVariant& value, const QString& key) override {
        reports << Report{control, value, key};
    }
};
