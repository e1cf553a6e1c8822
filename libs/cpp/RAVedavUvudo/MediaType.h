#pragma once

#include <QString>

namespace RAVedavUvudo {

// File kinds by extension; no kind has the value 3.
enum MediaType { Audio = 0, Video = 1, Image = 2, Text = 4, Other = 5 };

// The kind of a file by the end of its path, ignoring case.
MediaType mediaTypeOf(const QString &path);

} // namespace RAVedavUvudo
