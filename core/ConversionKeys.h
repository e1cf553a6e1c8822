/*
 * Gives each setting one spelling shared by all code that includes it.
 * ConversionOptions::fromSettings() looks values up by these strings, so a changed string no
 * longer finds what was stored under the old one and the default applies. Being inline constexpr,
 * the arrays can be included in several sources without duplicate definitions.
 */
#pragma once

// The keys of the conversion settings in the "lumo PNG" group of the settings store.
namespace ConversionSettings {

inline constexpr char KeyQuality[] = "KeyQuality";
inline constexpr char KeyResize[] = "KeyResize";
inline constexpr char KeyDithering[] = "KeyDithering";
inline constexpr char KeyDoGray[] = "KeyDoGray";
inline constexpr char KeyFolderStructureActive[] = "KeyFolderStructureActive";
// The doubled s is part of the stored key and has to stay.
inline constexpr char KeyCopyTextssActive[] = "KeyCopyTextssActive";
inline constexpr char KeyCopyEntireContentActive[] = "KeyCopyEntireContentActive";
inline constexpr char KeyPlaySoundAfter[] = "KeyPlaySoundAfter";
inline constexpr char KeyOpenFolderAfter[] = "KeyOpenFolderAfter";
inline constexpr char KeyBits[] = "KeyBits";
inline constexpr char KeyClearListAfter[] = "KeyClearListAfter";
inline constexpr char DestinationPath[] = "DestinationPath";
// Read only when KeyRoad has no value.
inline constexpr char KeyHighFidelity[] = "KeyHighFidelity";
inline constexpr char KeyFidelityTarget[] = "KeyFidelityTarget";
inline constexpr char KeyMinFidelity[] = "KeyMinFidelity";
inline constexpr char KeyMinSaving[] = "KeyMinSaving";
inline constexpr char KeyKeepDates[] = "KeyKeepDates";
inline constexpr char KeyMaxMegapixels[] = "KeyMaxMegapixels";
// Zero or less lets the number of cores decide.
inline constexpr char KeyJobs[] = "KeyJobs";
inline constexpr char KeyIfDifferent[] = "KeyIfDifferent";
inline constexpr char KeyRoad[] = "KeyRoad";
inline constexpr char KeyEffort[] = "KeyEffort";
inline constexpr char KeyCleanTransparent[] = "KeyCleanTransparent";
inline constexpr char KeyKeepMetadata[] = "KeyKeepMetadata";
// "lossless" switches lossless optimisation of kept files on; any other value means a plain copy.
inline constexpr char KeyKeptFiles[] = "KeyKeptFiles";
inline constexpr char KeyOutput[] = "KeyOutput";
inline constexpr char KeySuffix[] = "KeySuffix";
inline constexpr char KeyBackupDir[] = "KeyBackupDir";

} // namespace ConversionSettings
