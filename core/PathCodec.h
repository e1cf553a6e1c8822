#pragma once

#include <QByteArray>
#include <QString>
#include <QTextCodec>

// File names are bytes, and not every name is valid UTF-8. Qt's UTF-8 codec
// turns such bytes into U+FFFD, so the name cannot be opened again. This
// codec reads UTF-8 and keeps every byte that is not part of valid UTF-8 as a
// lone surrogate U+DC80..U+DCFF, which it writes back as that byte: every
// path read from readdir, argv or a list of names opens the same file again.
class PathCodec : public QTextCodec
{
public:
    // Becomes the locale codec (which QFile::encodeName and decodeName use)
    // when the locale's is UTF-8, as in the C, POSIX and UTF-8 locales.
    static void installForLocale();

    // Whether c stands for a byte that is not valid UTF-8.
    static bool isRawByte(QChar c);
    // Whether path holds bytes that are not valid UTF-8 (escaped by this codec).
    static bool hasRawBytes(const QString &path);
    // The bytes of path: valid text as UTF-8, escaped bytes as themselves.
    static QByteArray bytesOf(const QString &path);
    // path with each escaped byte shown as \xNN: text for people and JSON.
    static QString shown(const QString &path);

    QByteArray name() const override;
    int mibEnum() const override;

protected:
    QString convertToUnicode(const char *in, int length, ConverterState *state) const override;
    QByteArray convertFromUnicode(const QChar *in, int length, ConverterState *state) const override;

private:
    PathCodec() = default;
    static PathCodec *instance();
};
