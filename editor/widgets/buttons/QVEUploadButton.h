#pragma once

// The light upload glyph in a fixed 23-point square, beside an optional title.

#include <editor/widgets/buttons/QVESimpleImageButton.h>

class QVEUploadButton : public QVESimpleImageButton {
    Q_OBJECT
public:
    explicit QVEUploadButton(QWidget* parent = nullptr);
};
