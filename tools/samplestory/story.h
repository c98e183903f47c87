#pragma once

// Writes the sample story bundle: three narrated pages of Pip the fox, with the
// library's own model classes and archiver.
//
// Layout of the bundle folder:
//   ProjectConfig.config       story parameters (scenes in order, music, buttons, theme)
//   Info.plist                 bundle identifier, name and version
//   SampleStory.json           what a host sets besides the story parameters: each
//                              page's thumbnail, string file, lines and narrator,
//                              and the picker and chaperone pictures by theme key
//   Assets/<scene id>.aro      the scene documents
//   Assets/<id>.png            every layer picture, its only copy
//   Assets/<id>.caf            music, sound effects and the lines' voices
//   <string file>.json         dialogue timing file of a page (lower case, "-" for blanks)
//   Base.lproj/<string file>.strings   the lines' texts
//   <key>.caf                  a line's voice, key "<string file>-<line name>"
//   <theme image>.png          loading picture, buttons, reading background,
//                              thumbnails and their "-bw" forms, picker parts
//   sound-effect-rope-cut-1.caf, sound-effect-rope-cut-2.caf   interface sounds

#include <QString>
#include <QStringList>

struct StoryResult {
    bool ok = false;
    QString error;
    bool spokenBySynthesizer = false;
};

// Writes the bundle into `folder` (replacing what is there, all at once); with a
// project path, the same story also as an editor project package there.
StoryResult writeSampleStory(const QString& folder, const QString& projectPath = QString());
// Every word the story's narration speaks.
QStringList sampleStoryWords();
