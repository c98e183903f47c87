/*
 * Builds the whole stack in the constructor, opening an untitled section before each control, so
 * the order of the calls gives both the grouping and the order on screen.
 */
#include <editor/inspector/QVEDiscourseLineStackView.h>
#include <editor/inspector/QVEDiscourseLinkingControl.h>
#include <editor/inspector/QVEDiscourseNameControl.h>
#include <editor/inspector/QVEDiscourseTextControl.h>

QVEDiscourseLineStackView::QVEDiscourseLineStackView(QWidget* parent) : QVEControlStackView(parent) {
    addStackSectionWithTitle(QString(), false);
    name_ = new QVEDiscourseNameControl();
    addStackView(name_);
    addStackSectionWithTitle(QString(), false);
    linking_ = new QVEDiscourseLinkingControl();
    addStackView(linking_);
    addStackSectionWithTitle(QString(), false);
    text_ = new QVEDiscourseTextControl();
    addStackView(text_);
}
