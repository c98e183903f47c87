/*
 * Passes the control's reports to its observer, looked up at each call, so a control without one
 * stays silent.
 */
#include <editor/widgets/controls/QVEControlObserver.h>
#include <editor/widgets/controls/QVEObservableControl.h>

void QVEObservableControl::reportUpdate() {
    if (QVEControlObserver* observer = controlDelegate()) observer->updatedControl(this, standardizedValue(), key());
}

void QVEObservableControl::reportActivation() {
    if (QVEControlObserver* observer = controlDelegate()) observer->controlActivated(this, key());
}
