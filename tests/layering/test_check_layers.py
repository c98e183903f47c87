#!/usr/bin/env python3
"""The layer check refuses upward includes and lets the allowed ones through, on a made-up tree."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

# Headers every case may include.
TREE = {
    "platform/foundation/object.h": "",
    "platform/graphics/color.h": "",
    "platform/animation/timing.h": "",
    "platform/scene/node.h": "",
    "platform/scene/cache_p.h": "",
    "platform/media/audio.h": "",
    "platform/ui/view.h": "",
    "library/model/QFNThing.h": "",
    "library/runtime/QFNRunner.h": "",
    "player/page/QFNPage.h": "",
    "player/base/QFNConstants.h": "",
    "player/content/QFNGroup.h": "",
    "player/overlay/QFNPicker.h": "",
    "player/navigation/QFNRoot.h": "",
    "player/story/QFNStory.h": "",
    "player/app/QFNApp.h": "",
    "tests/player/playertest.h": "",
    "platform/appkit/panel.h": "",
    "editor/widgets/QVEButton.h": "",
    "editor/project/QVEStore.h": "",
    "library/desktop/QFNEditing.h": "",
    "editor/export/QVEExport.h": "",
    "editor/app/QVEShell.h": "",
    "editor/hub/QVEHub.h": "",
    "editor/dialogue/QVELine.h": "",
    "editor/interaction/QVERule.h": "",
    "editor/hub/details/QVEDetails.h": "",
    "editor/hub/canvas/QVECanvas.h": "",
    "editor/inspector/QVEInspector.h": "",
    "editor/panel/QVEPanel.h": "",
    "editor/overview/QVEOverview.h": "",
    "tools/maker/story.h": "",
    "helper/service.h": "",
    "tests/platform/scene/scenetest.h": "",
    "tests/support/common.h": "",
}

# (including file, include line, refused)
CASES = [
    ("platform/scene/a.cpp", "#include <platform/foundation/object.h>", False),
    ("platform/scene/a.cpp", "#include <platform/animation/timing.h>", False),
    ("platform/foundation/a.cpp", "#include <platform/scene/node.h>", True),
    ("platform/graphics/a.cpp", "#include <platform/animation/timing.h>", True),  # siblings stay apart
    ("platform/media/a.cpp", "#include <platform/scene/node.h>", False),  # the one sibling edge
    ("platform/scene/a.cpp", "#include <platform/media/audio.h>", True),
    ("platform/ui/a.cpp", "#include <platform/media/audio.h>", False),
    ("library/model/a.cpp", '#include "library/model/QFNThing.h"', False),
    ("library/model/a.cpp", '#include "library/runtime/QFNRunner.h"', True),
    ("library/model/a.cpp", "  #  include <platform/ui/view.h>", False),
    ("library/runtime/a.cpp", '#include "player/page/QFNPage.h"', True),
    ("player/page/a.cpp", '#include "library/runtime/QFNRunner.h"', False),
    ("player/page/a.cpp", '#include "tools/maker/story.h"', True),
    ("player/page/a.cpp", "#include <helper/service.h>", True),
    ("helper/a.cpp", "#include <platform/foundation/object.h>", False),
    ("helper/a.cpp", "#include <platform/graphics/color.h>", True),
    ("tools/maker/a.cpp", '#include "player/page/QFNPage.h"', False),
    ("platform/scene/a.cpp", '#include "node.h"', False),  # its own folder first
    ("platform/scene/a.cpp", '#include "../ui/view.h"', True),  # relative paths resolve too
    ("platform/scene/a.cpp", "#include <QObject>", False),  # outside the tree
    ("platform/scene/a.cpp", '#include "a.moc"', False),  # generated
    ("platform/scene/a.cpp", '#include "../../tests/platform/scene/scenetest.h"', True),  # ships
    ("tests/platform/scene/a_test.cpp", '#include "scenetest.h"', False),
    ("tests/platform/scene/a_test.cpp", '#include "library/model/QFNThing.h"', True),  # a layer's tests stay in it
    ("tests/library/runtime/a_test.cpp", '#include "../../platform/scene/scenetest.h"', False),
    ("tests/platform/foundation/a_test.cpp", '#include "../scene/scenetest.h"', True),
    ("tests/platform/foundation/a_test.cpp", '#include "../../support/common.h"', False),
    ("tests/support/fixture.h", "#include <platform/animation/timing.h>", False),  # fixtures stand on layers
    ("player/page/a.cpp", "#include <tests/support/common.h>", True),
    ("bench/a.cpp", '#include "../tests/platform/scene/scenetest.h"', False),
    ("tests/fuzz/a_fuzz.cpp", '#include "player/page/QFNPage.h"', False),
    # The editor's side: desktop library < kit, stores < export < screens < the program.
    ("editor/widgets/a.cpp", "#include <platform/appkit/panel.h>", False),
    ("editor/widgets/a.cpp", "#include <library/model/QFNThing.h>", False),
    ("editor/widgets/a.cpp", "#include <editor/app/QVEShell.h>", True),
    ("editor/widgets/a.cpp", "#include <editor/project/QVEStore.h>", True),
    ("editor/widgets/a.cpp", "#include <library/desktop/QFNEditing.h>", False),
    ("editor/project/a.cpp", "#include <editor/widgets/QVEButton.h>", True),  # one rank, apart
    ("editor/project/a.cpp", "#include <library/desktop/QFNEditing.h>", False),
    ("library/desktop/a.cpp", "#include <library/runtime/QFNRunner.h>", False),
    ("library/desktop/a.cpp", "#include <editor/widgets/QVEButton.h>", True),
    ("editor/export/a.cpp", "#include <editor/project/QVEStore.h>", False),
    ("editor/export/a.cpp", "#include <editor/hub/QVEHub.h>", True),
    ("editor/hub/a.cpp", "#include <editor/export/QVEExport.h>", False),
    ("editor/app/a.cpp", "#include <editor/hub/QVEHub.h>", False),
    ("platform/appkit/a.cpp", "#include <editor/widgets/QVEButton.h>", True),
    # The editor's rooms: dialogue, interaction < hub < details, canvas, inspector < panel, overview, ... < app.
    ("editor/hub/a.cpp", "#include <editor/dialogue/QVELine.h>", False),
    ("editor/hub/a.cpp", "#include <editor/interaction/QVERule.h>", False),
    ("editor/dialogue/a.cpp", "#include <editor/hub/QVEHub.h>", True),
    ("editor/hub/details/a.cpp", "#include <editor/hub/QVEHub.h>", False),
    ("editor/hub/a.h", "#include <editor/hub/details/QVEDetails.h>", True),  # the page's protocols live in hub/
    ("editor/hub/canvas/a.cpp", "#include <editor/inspector/QVEInspector.h>", True),  # one rank, apart
    ("editor/inspector/a.cpp", "#include <editor/hub/canvas/QVECanvas.h>", True),
    ("editor/panel/a.cpp", "#include <editor/inspector/QVEInspector.h>", False),
    ("editor/overview/a.cpp", "#include <editor/panel/QVEPanel.h>", True),  # one rank, apart
    ("editor/inspector/a.cpp", "#include <editor/panel/QVEPanel.h>", True),
    ("editor/app/a.cpp", "#include <editor/overview/QVEOverview.h>", False),
    ("tests/editor/hub/a_test.cpp", "#include <editor/panel/QVEPanel.h>", True),  # a room's tests stay in it
    # The player and the editor never include each other.
    ("player/page/a.cpp", "#include <editor/widgets/QVEButton.h>", True),
    ("player/page/a.cpp", "#include <platform/appkit/panel.h>", True),
    ("library/desktop/a.cpp", "#include <player/page/QFNPage.h>", True),
    ("editor/app/a.cpp", "#include <player/page/QFNPage.h>", True),
    # The player's rooms: base < services < content < audio, theme < overlay, page < navigation < story < app.
    ("player/overlay/a.cpp", "#include <player/base/QFNConstants.h>", False),
    ("player/page/a.cpp", "#include <player/content/QFNGroup.h>", False),
    ("player/story/a.cpp", "#include <player/navigation/QFNRoot.h>", False),
    ("player/app/a.cpp", "#include <player/story/QFNStory.h>", False),
    ("player/overlay/a.cpp", "#include <player/navigation/QFNRoot.h>", True),
    ("player/page/a.cpp", "#include <player/overlay/QFNPicker.h>", True),  # one rank, apart
    ("player/base/a.cpp", "#include <player/content/QFNGroup.h>", True),
    ("player/content/a.cpp", "#include <player/story/QFNStory.h>", True),
    ("player/navigation/a.cpp", "#include <player/app/QFNApp.h>", True),
    ("player/story/a.cpp", '#include "../../tests/player/playertest.h"', True),  # ships
    # Tests of one room drive the rooms around it.
    ("tests/player/page/a_test.cpp", "#include <player/app/QFNApp.h>", False),
    ("tests/player/base/a_test.cpp", '#include "../playertest.h"', False),
    ("tests/player/page/a_test.cpp", "#include <editor/widgets/QVEButton.h>", True),
    # Private headers stay in their folder and its tests.
    ("platform/scene/a.cpp", "#include <platform/scene/cache_p.h>", False),
    ("platform/scene/a_p.h", '#include "cache_p.h"', False),
    ("tests/platform/scene/a_test.cpp", "#include <platform/scene/cache_p.h>", False),
    ("platform/scene/a.h", "#include <platform/scene/cache_p.h>", True),  # would hand it on
    ("platform/ui/a.cpp", "#include <platform/scene/cache_p.h>", True),
    ("tests/platform/ui/a_test.cpp", "#include <platform/scene/cache_p.h>", True),
    ("bench/a.cpp", "#include <platform/scene/cache_p.h>", True),
    # The GL loader stays out of public headers.
    ("platform/scene/a.h", "#include <epoxy/gl.h>", True),
    ("platform/scene/a_p.h", "#include <epoxy/gl.h>", False),
    ("platform/scene/a.cpp", "#include <epoxy/gl.h>", False),
    ("bench/a.h", "#include <epoxy/gl.h>", False),
]


def write(root, rel, text):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


class LayerCheck(unittest.TestCase):
    def test_includes(self):
        for source, line, refused in CASES:
            with self.subTest(source=source, line=line), tempfile.TemporaryDirectory() as root:
                for rel, text in TREE.items():
                    write(root, rel, text)
                write(root, source, "// a source\n" + line + "\n")
                problems = check_layers.check(root)
                flagged = [p for p in problems if p.startswith(source + ":2:")]
                self.assertEqual(bool(flagged), refused, problems)
                self.assertEqual(len(problems), len(flagged), problems)

    def test_a_folder_of_no_layer_is_reported(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, "platform/foundation/object.h", "")
            write(root, "library/newpart/a.cpp", "#include <platform/foundation/object.h>\n")
            problems = check_layers.check(root)
            self.assertEqual(len(problems), 1, problems)
            self.assertIn("library/newpart/", problems[0])


    def test_a_new_room_needs_its_rank(self):
        for folder in ("player/extras", "editor/extras"):
            with self.subTest(folder=folder), tempfile.TemporaryDirectory() as root:
                write(root, folder + "/a.cpp", "")
                problems = check_layers.check(root)
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(folder + "/", problems[0])


if __name__ == "__main__":
    unittest.main()
