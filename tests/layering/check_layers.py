#!/usr/bin/env python3
"""Fails when a source includes a header of a layer above its own.

Every #include of every C/C++ file under the source tree is resolved the way the
build resolves it (the including file's folder, then the include roots) and both
ends are given a layer by their folder. A layer may include its own headers and
those of the layers below it; the programs (tools/, the app host, benchmarks,
fuzzers) may include any layer; nothing includes them, the privileged helper, or
a test's helpers from code that ships.

A private header (name_p.h) is included only by the sources and private headers of
its own folder and by that folder's tests; the GL loader (<epoxy/...>) only by
sources, private headers, tests and benchmarks, so that public headers carry no GL.

    check_layers.py [source-dir]
"""

import os
import re
import sys

# Layer -> rank. A layer may include every layer of a lower rank.
RANKS = {
    "foundation": 0,
    "ipc": 1,  # the helper's socket: foundation only, so the helper can use it
    "peer": 1,  # the preview link's transport: foundation only
    "graphics": 1,
    "animation": 1,
    "scene": 2,
    "media": 2,
    "motion": 2,
    "ui": 3,
    "appkit": 3,
    "model": 4,
    "runtime": 5,
    # The player's rooms, each above the ones it stands on.
    "player-base": 6,  # constants, page support
    "player-services": 7,
    "player-content": 8,  # content configurations and groups, the movie player
    "player-audio": 9,
    "player-theme": 9,
    "player-overlay": 10,
    "player-page": 10,
    "player-navigation": 11,
    "player-story": 12,
    "player-app": 13,
    "player-tests": 14,  # tests/player: a page's test drives the rooms around it
    "desktop": 6,  # the library's desktop additions: the editor's own build of the story library
    "widgets": 7,
    "project": 7,  # package and stores: no widgets
    "export": 8,
    # The editor's rooms, each above the ones it stands on (the order of their CMake dependencies).
    "editor-dialogue": 9,  # dialogue editing: line addresses, edits of a scene's dialogue
    "editor-interaction": 9,  # trigger kinds, rule keys and effects
    "editor-onboarding": 9,  # coach marks, the publishing guide, templates, project statistics
    "editor-hub": 10,  # the editor page and its views' protocols
    "editor-preview": 10,  # the live device preview: packets, the link's editor end, what is sent
    "editor-details": 11,  # the area under the canvas
    "editor-canvas": 11,  # draws for the page, on the hub's view protocols
    "editor-inspector": 11,  # the panel on the right, its stacks and layer controls
    "editor-panel": 12,  # the side panel
    "editor-animation": 12,  # the timeline and the New Action window
    "editor-overview": 12,  # the story overview's pages and tiles, on the hub's story edits
    "editor-assets": 12,  # the asset library's rooms, and the script installer's client
    "editor-dialogue-views": 12,  # the Dialogue Manager and the New Line window
    "editor-interaction-views": 12,  # tiles, manager, rule inspector, outline cell
    "editor-app": 13,
}
# The two programs built on the library: neither side includes the other.
PLAYER_ROOMS = ["base", "services", "content", "audio", "theme", "overlay", "page", "navigation", "story", "app"]
# Editor folder -> its room's layer.
EDITOR_ROOMS = {
    "editor/dialogue": "editor-dialogue",
    "editor/dialogue/views": "editor-dialogue-views",
    "editor/interaction": "editor-interaction",
    "editor/interaction/views": "editor-interaction-views",
    "editor/onboarding": "editor-onboarding",
    "editor/hub": "editor-hub",
    "editor/preview": "editor-preview",
    "editor/hub/details": "editor-details",
    "editor/hub/canvas": "editor-canvas",
    "editor/inspector": "editor-inspector",
    "editor/panel": "editor-panel",
    "editor/animation": "editor-animation",
    "editor/overview": "editor-overview",
    "editor/assets": "editor-assets",
    "editor/app": "editor-app",
}
SIDES = {
    **{"player-" + room: "player" for room in PLAYER_ROOMS},
    "player-tests": "player",
    "appkit": "editor",
    "widgets": "editor",
    "desktop": "editor",
    "project": "editor",
    "export": "editor",
    **{layer: "editor" for layer in EDITOR_ROOMS.values()},
}
# Layers of one rank stay apart, but for these edges.
SIBLING_EDGES = {
    ("media", "scene"),  # video frames are delivered as the scene layer's frame sources
}
# The helper runs privileged and stays small: it links foundation and its socket only.
HELPER_MAY_INCLUDE = {"foundation", "ipc"}
PROGRAM = "program"  # tools/, app/, bench/, tests/fuzz: anything below, never included
HELPER = "helper"
TEST_SUPPORT = "test-support"  # tests/support: the common test mains and fixtures, any test may include

# Folder (relative to the source dir) -> layer; the longest matching prefix wins.
FOLDERS = {
    "platform/foundation": "foundation",
    "platform/graphics": "graphics",
    "platform/animation": "animation",
    "platform/scene": "scene",
    "platform/media": "media",
    "platform/motion": "motion",
    "platform/ui": "ui",
    "platform/appkit": "appkit",
    "platform/ipc": "ipc",
    "platform/peer": "peer",
    "library/model": "model",
    "library/runtime": "runtime",
    "library/desktop": "desktop",
    **{"player/" + room: "player-" + room for room in PLAYER_ROOMS},
    "editor/widgets": "widgets",
    "editor/project": "project",
    "editor/export": "export",
    **EDITOR_ROOMS,
    "helper": HELPER,
    "tools": PROGRAM,
    "app": PROGRAM,
    "bench": PROGRAM,
    "tests/fuzz": PROGRAM,
    "tests/tools": PROGRAM,
    "tests/app": PROGRAM,
    "tests/canvas_player": PROGRAM,  # the editor's canvas against the player's page: both sides
    "tests/install": PROGRAM,
    "tests/player": "player-tests",
    "tests/support": TEST_SUPPORT,
}
# Folders whose sources are searched; a new folder in them needs a line in FOLDERS.
SOURCE_ROOTS = ["platform", "library", "player", "editor", "helper", "tools", "app", "bench", "tests"]
# Where "#include <x/y.h>" is looked up after the including file's own folder.
INCLUDE_ROOTS = ["."]
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".inc")
SKIP_FOLDERS = {"fixtures", "corpus", "corpus-plist", "build"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
PRIVATE_SUFFIX = "_p.h"
GL_LOADER = "epoxy/"


def classify(rel):
    """(layer, is_test) of a path relative to the source dir, or (None, False)."""
    rel = rel.replace(os.sep, "/")
    is_test = rel.startswith(("tests/", "bench/"))  # benchmarks share the tests' helpers
    key = rel
    if rel.startswith("tests/") and not any(rel.startswith(f + "/") for f in FOLDERS if f.startswith("tests/")):
        key = rel[len("tests/"):]  # tests/<layer folder>/... test that layer
    best = None
    for folder, layer in FOLDERS.items():
        if key.startswith(folder + "/") and (best is None or len(folder) > len(best[0])):
            best = (folder, layer)
    return (best[1] if best else None), is_test


def allowed(source, target):
    if source == target:
        return True
    if target in (PROGRAM, HELPER):
        return False
    if source == PROGRAM:
        return True
    if source == HELPER:
        # Its tests may use the test support; shipped code including it is refused apart.
        return target in HELPER_MAY_INCLUDE or target == TEST_SUPPORT
    if target == TEST_SUPPORT:
        return True  # only tests reach it: shipping code including a test file is refused apart
    if source == TEST_SUPPORT:
        return True  # the shared fixtures stand on the layers of the suites they serve
    if (source, target) in SIBLING_EDGES:
        return True
    if SIDES.get(source, SIDES.get(target)) != SIDES.get(target, SIDES.get(source)):
        return False
    return RANKS[target] < RANKS[source]


def is_public_header(rel):
    return rel.endswith((".h", ".hpp")) and not rel.endswith(PRIVATE_SUFFIX)


def private_reach(source, target):
    """Whether source may include target, a private header: from its folder, or that folder's tests."""
    folder = os.path.dirname(target)
    if source.startswith("tests/"):
        return os.path.dirname(source) == "tests/" + folder
    return os.path.dirname(source) == folder and not is_public_header(source)


def resolve(root, including_dir, name):
    """The included file's path relative to root, or None for headers outside the tree."""
    candidates = [os.path.join(including_dir, name)] + [os.path.join(root, r, name) for r in INCLUDE_ROOTS]
    for c in candidates:
        if os.path.isfile(c):
            rel = os.path.relpath(os.path.realpath(c), os.path.realpath(root))
            if not rel.startswith(".."):
                return rel
    return None


def sources(root):
    for top in SOURCE_ROOTS:
        base = os.path.join(root, top)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames[:] = sorted(d for d in dirnames if d not in SKIP_FOLDERS and not d.startswith("."))
            for f in sorted(filenames):
                if f.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(dirpath, f)


def check(root):
    """Messages for every include that breaks the order, and for sources of no known layer."""
    problems = []
    unplaced = set()
    for path in sources(root):
        rel = os.path.relpath(path, root).replace(os.sep, "/")
        layer, is_test = classify(rel)
        if layer is None:
            unplaced.add(os.path.dirname(rel))
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.readlines()
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            where = f"{rel}:{number}"
            if m.group(2).startswith(GL_LOADER) and is_public_header(rel) and not is_test:
                problems.append(f"{where}: the public header {rel} includes the GL loader; keep GL in a "
                                f"private header (name{PRIVATE_SUFFIX}) or a source")
                continue
            target = resolve(root, os.path.dirname(path), m.group(2))
            if target is None:
                continue
            target_layer, target_is_test = classify(target)
            if target_layer is None:
                continue  # a generated or resource file
            if target.endswith(PRIVATE_SUFFIX) and not private_reach(rel, target):
                problems.append(f"{where}: {rel} includes {target}, private to {os.path.dirname(target)}/")
            elif target_is_test and not is_test:
                problems.append(f"{where}: {rel} ships but includes the test helper {target}")
            elif not allowed(layer, target_layer):
                problems.append(f"{where}: {rel} ({layer}) includes {target} ({target_layer}), "
                                f"which is not below it")
    for folder in sorted(unplaced):
        problems.append(f"{folder}/: sources of no known layer; give the folder its layer in "
                        f"tests/layering/check_layers.py")
    return problems


def report(argv, check_tree, summary):
    """Runs a check over the source dir named in argv (default: this tree), prints what it found and
    the summary (with {count} filled in); the exit code."""
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    problems = check_tree(os.path.abspath(root))
    for p in problems:
        print(p)
    if problems:
        print(summary.format(count=len(problems)))
        return 1
    return 0


def main(argv):
    return report(argv, check, "{count} include(s) break the layer order: foundation < graphics, animation < "
                  "scene, media, motion < ui, appkit < model < runtime < player (base < services < content < audio, theme < "
                  "overlay, page < navigation < story < app) | library/desktop < editor/widgets, editor/project < "
                  "editor/export < "
                  "editor dialogue, interaction, onboarding < hub, preview < details, canvas, inspector < panel, "
                  "animation, overview, assets, dialogue and interaction views < editor/app; the player and the "
                  "editor never include each other")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
