#pragma once

// The receiver of an observable control's reports, with the steps every observer
// takes to configure a control and to follow up a report.

#include <QString>
#include <QVariant>
#include <QVariantList>

class QVEObservableControl;
class QVEEditorChildViewDataSource;

class QVEControlObserver {
public:
    virtual ~QVEControlObserver() = default;

    // The author changed the control's value.
    virtual void updatedControl(QVEObservableControl* control, const QVariant& value, const QString& key) = 0;
    // A button was pressed; sent after updatedControl for the same press.
    virtual void controlActivated(QVEObservableControl* control, const QString& key) {
        Q_UNUSED(control);
        Q_UNUSED(key);
    }

    // Configures a control for a key: key, multiple-values flag, choices, value, this
    // observer, then the control's supplemental setup with the data source.
    void configureControl(QVEObservableControl& control, const QString& key, bool hasMultipleValues,
                          const QVariantList& selectableValues, const QVariant& value,
                          QVEEditorChildViewDataSource* dataSource = nullptr);
    // After a report: gives the focus back to a control that asks to keep it.
    static void restoreFirstResponder(QVEObservableControl& control);
};
