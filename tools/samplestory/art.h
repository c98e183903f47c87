#pragma once

// The sample story's pictures, drawn with QPainter: skies, hills, trees, the
// sun and moon, and Pip the fox with her eyes and mouth as sprite sheets.

#include <QColor>
#include <QImage>
#include <QSize>

namespace art {

enum class TimeOfDay { Morning, Noon, Evening };

QImage sky(QSize size, TimeOfDay time);
QImage sun(int diameter);
QImage moon(int diameter);
QImage star(int size);
QImage cloud(QSize size);
// A band of rolling hills across the width, `peaks` bumps, seeded for variety.
QImage hills(QSize size, QColor top, QColor bottom, int peaks, int seed);
QImage tree(QSize size, QColor leaves, bool apples);
// Grass of size, with soil rows more below it (the ground goes on under the edge).
QImage grass(QSize size, TimeOfDay time, int seed, int soil = 0);
QImage lake(QSize size);
QImage basket(QSize size);
QImage apple(int size);
QImage firefly(int size);

// Pip: the body without eyes or mouth; the face sheets sit on it.
QImage foxBody(QSize size);
// Eye sheet: one row, tile 0 open, tile 1 closed.
QImage foxEyes(QSize tile);
// Mouth sheet of six tiles in reading order (3 columns, 2 rows): 0 closed
// smile, 1 lip on teeth (F, V), 2 a little open, 3 round, 4 open, 5 wide open.
QImage foxMouth(QSize tile);
// Butterfly sheet: 4 wing positions, 2 columns by 2 rows.
QImage butterfly(QSize tile, QColor wings);

// Interface pictures.
QImage loadingImage(QSize size);
QImage arrowButton(int size, bool pointsRight);
QImage readingBackground(QSize size);
QImage pickerTab(QSize size, bool selected);
QImage pickerArrow(int size);
QImage homeButton(int size, bool highlighted);
QImage tileFrame(QSize size, QColor color, int width);
QImage scrollCap(QSize size);
QImage scrollShadow(QSize size);
QImage chaperoneSheet(QSize tile, int tiles, int columns);
// The page scaled into a thumbnail; bw: in grey tones.
QImage thumbnail(const QImage& page, QSize size, bool bw);
// A small book cover used as the app icon.
QImage icon(int size, const QImage& page);

} // namespace art
