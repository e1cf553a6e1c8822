#pragma once

#include "ConversionKeys.h"
#include "ConversionOptions.h"

#include <QString>

// The window's reading of the persistent settings. Every accessor reads the
// application's settings store again (GUI thread only).
namespace ConversionSettings {

int quality();
int resize();
bool dithering();
bool doGray();
bool folderStructureActive();
bool copyTextsActive();
bool copyEntireContentActive();
bool playSoundAfter();
bool openFolderAfter();
int bits();
bool clearListAfter();
// The base folder of the run folders; ends with "/" when written by the window.
QString destinationPath();
// The default destination, created when missing.
QString defaultDestination();
// The pixel cap alone, for what needs no other setting.
int maxMegapixels();
// Every conversion setting at once, the destination's default filled in.
ConversionOptions options();

} // namespace ConversionSettings
