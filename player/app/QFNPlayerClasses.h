#pragma once

// Registration of the player's content classes by name, so content
// configurations can create them (foundation/registry.h). Each content class of
// the player adds its line here. Idempotent; the entry points and tests call it.
void QFNRegisterPlayerClasses();
