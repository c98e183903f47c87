#pragma once

// Adding and deleting interactions, asked of the editor by the interaction editors.

#include <library/model/QFNEventRule.h>

class QVEEventRuleFormationDelegate {
public:
    virtual ~QVEEventRuleFormationDelegate() = default;
    // Not undoable; a second rule of a limited type for one trigger is refused.
    virtual void addNewEventRule(const QFNEventRuleRef& rule) = 0;
    virtual void removeEventRule(const QFNEventRuleRef& rule) = 0;
};
