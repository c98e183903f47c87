#pragma once

#include <platform/ui/view.h>

// A transparent container that ignores touches and, once in a window, takes its
// superview's bounds as its frame.
class QFNResizingView : public ui::View {
public:
    QFNResizingView();
    void didMoveToWindow() override;
    void didMoveToSuperview() override;
};
