#pragma once

// The stack for selected dialogue lines: the line's name, its links (trigger, speaker,
// audio) and its subtitle, each in an untitled section.

#include <editor/inspector/QVEControlStackView.h>

class QVEDiscourseLinkingControl;
class QVEDiscourseNameControl;
class QVEDiscourseTextControl;

class QVEDiscourseLineStackView : public QVEControlStackView {
    Q_OBJECT
public:
    explicit QVEDiscourseLineStackView(QWidget* parent = nullptr);

    QVEDiscourseNameControl* nameControl() const { return name_; }
    QVEDiscourseLinkingControl* linkingControl() const { return linking_; }
    QVEDiscourseTextControl* textControl() const { return text_; }

private:
    QVEDiscourseNameControl* name_;
    QVEDiscourseLinkingControl* linking_;
    QVEDiscourseTextControl* text_;
};
