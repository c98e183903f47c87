#pragma once

// What the program installs before its first window: the library's desktop form, the
// runtime classes, the editor page's child views, the inspector's stacks and the
// tutorial presenters. Benchmarks and tests call it to build the window as the program does.

void QVEInstallEditorParts();
