#pragma once

#include <QString>

// The persistent conversion settings. Every accessor reads the application's
// settings store again, so a value written between two images takes effect at
// the next one.
namespace ConversionSettings {

inline constexpr char KeyQuality[] = "KeyQuality";
inline constexpr char KeyResize[] = "KeyResize";
inline constexpr char KeyDithering[] = "KeyDithering";
inline constexpr char KeyDoGray[] = "KeyDoGray";
inline constexpr char KeyFolderStructureActive[] = "KeyFolderStructureActive";
inline constexpr char KeyCopyTextssActive[] = "KeyCopyTextssActive";
inline constexpr char KeyCopyEntireContentActive[] = "KeyCopyEntireContentActive";
inline constexpr char KeyPlaySoundAfter[] = "KeyPlaySoundAfter";
inline constexpr char KeyOpenFolderAfter[] = "KeyOpenFolderAfter";
inline constexpr char KeyBits[] = "KeyBits";
inline constexpr char KeyClearListAfter[] = "KeyClearListAfter";
inline constexpr char DestinationPath[] = "DestinationPath";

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

} // namespace ConversionSettings
