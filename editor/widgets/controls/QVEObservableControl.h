#pragma once

// The contract by which a model-editing control stands for one model key: its
// observer configures it (key, multiple-values flag, choices, value) and receives the
// author's edits as the control's standardized value. The observer usually owns the
// controls it observes (through its control stack), so a control holds its observer
// without owning it: it reads as none once the observer is gone.

#include <platform/appkit/weak.h>

#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

class QWidget;
class QVEControlObserver;
class QVEEditorChildViewDataSource;

class QVEObservableControl {
public:
    using SupplementalSetup = std::function<void(QVEObservableControl*, QVEEditorChildViewDataSource*)>;

    virtual ~QVEObservableControl() = default;

    // The value in the form the model stores, and the model value to show. A value of
    // a type the control does not take leaves it unchanged.
    virtual QVariant standardizedValue() const = 0;
    virtual void setStandardizedValue(const QVariant& value) = 0;
    // The values the author may choose among; controls without a choice list ignore it.
    virtual void setSelectableValues(const QVariantList& values) { Q_UNUSED(values); }

    QString key() const { return key_; }
    void setKey(const QString& key) { key_ = key; }
    QVEControlObserver* controlDelegate() const { return controlDelegate_.get(); }
    void setControlDelegate(appkit::Weak<QVEControlObserver> observer) { controlDelegate_ = std::move(observer); }

    // True while the edited items disagree on the key's value. Changing it re-applies
    // the current value, which shows the multiple-values form while the flag is set;
    // controls that only store the flag override multipleValuesChanged.
    bool hasMultipleValues() const { return hasMultipleValues_; }
    void setHasMultipleValues(bool on) {
        if (on == hasMultipleValues_) return; // every selection sets it again, mostly as it was
        hasMultipleValues_ = on;
        multipleValuesChanged();
    }
    // Asks the observer to give the keyboard focus back to the control after a report.
    bool maintainFirstResponder() const { return maintainFirstResponder_; }
    void setMaintainFirstResponder(bool on) { maintainFirstResponder_ = on; }

    // Optional members: a control that offers them answers true to respondsTo...().
    virtual bool respondsToSupplementalSetup() const { return false; }
    virtual SupplementalSetup supplementalSetup() const { return {}; }
    virtual void setSupplementalSetup(SupplementalSetup setup) { Q_UNUSED(setup); }
    virtual bool respondsToDependentControls() const { return false; }
    virtual QSet<QVEObservableControl*> dependentControls() const { return {}; }
    virtual void setDependentControls(const QSet<QVEObservableControl*>& controls) { Q_UNUSED(controls); }

    // The widget that is this control (the focus target of maintainFirstResponder).
    virtual QWidget* controlView() = 0;

protected:
    virtual void multipleValuesChanged() { setStandardizedValue(standardizedValue()); }

    // The report: updatedControl with the value and key read now; a pressed button also
    // reports controlActivated after it. Without an observer nothing happens.
    void reportUpdate();
    void reportActivation();

private:
    QString key_;
    appkit::Weak<QVEControlObserver> controlDelegate_;
    bool hasMultipleValues_ = false;
    bool maintainFirstResponder_ = false;
};

// How a compound control names the view that takes the focus first inside it.
class QVEFirstNextKey {
public:
    virtual ~QVEFirstNextKey() = default;
    virtual QWidget* firstKeyView() const = 0;
};
