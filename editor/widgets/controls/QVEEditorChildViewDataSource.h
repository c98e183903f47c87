#pragma once

// What the editor offers the views it hosts. The kit only passes it on: an observer
// hands it to a control's supplemental setup, and nothing in the kit calls into it.
class QVEEditorChildViewDataSource {
public:
    virtual ~QVEEditorChildViewDataSource() = default;
};
