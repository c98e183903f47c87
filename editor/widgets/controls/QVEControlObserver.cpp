/*
 * Loads one key's state into a control and hands focus back after a report; the observer keeps no
 * state of its own here.
 */
#include <editor/widgets/controls/QVEControlObserver.h>
#include <editor/widgets/controls/QVEObservableControl.h>

#include <QWidget>

void QVEControlObserver::configureControl(QVEObservableControl& control, const QString& key, bool hasMultipleValues,
                                          const QVariantList& selectableValues, const QVariant& value,
                                          QVEEditorChildViewDataSource* dataSource) {
    control.setKey(key);
    control.setHasMultipleValues(hasMultipleValues);
    control.setSelectableValues(selectableValues);
    control.setStandardizedValue(value);
    // Taking a new weak reference costs more than the rest of a bind that changes nothing.
    if (control.controlDelegate() != this) control.setControlDelegate(this);
    // Setup runs last, so it finds the key, choices, value and delegate already in place.
    // dataSource may be null, as it is by default, and is passed on as it stands.
    if (control.respondsToSupplementalSetup())
        if (const auto setup = control.supplementalSetup()) setup(&control, dataSource);
}

void QVEControlObserver::restoreFirstResponder(QVEObservableControl& control) {
    if (!control.maintainFirstResponder()) return;
    if (QWidget* view = control.controlView(); view && view->focusPolicy() != Qt::NoFocus) view->setFocus();
}
