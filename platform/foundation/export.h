#pragma once

// Marks what a host app calls in the story library; the library hides every other symbol.

#define QUILLON_EXPORT __attribute__((visibility("default")))
