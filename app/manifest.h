#pragma once

// The sample story's host manifest ("SampleStory.json"): what its host sets besides
// the story parameters. Exported stories carry none, so only this program reads it.

#include <QString>

// Reads the bundle's manifest, when it has one: each page's thumbnail and narration
// (through the player's configuration hook), and theme pictures by settings key.
// A damaged manifest is named on standard error and ignored.
void applySampleStoryManifest(const QString& bundlePath);
