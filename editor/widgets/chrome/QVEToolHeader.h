#pragma once

// A tool area's caption: centred white small text on black, no border, not editable.
// Its look is applied once its maker has set it up (awakeFromNib), whatever was set before.

#include <editor/widgets/controls/QVETextField.h>

class QVEToolHeader : public QVETextField {
    Q_OBJECT
public:
    using QVETextField::QVETextField;
    void awakeFromNib();
};
