/*
 * Converts between the bytes of a path and QString without losing bytes that are not UTF-8.
 * Decoding asks validPrefix() at each non-ASCII byte whether a whole sequence starts there, and
 * either decodes it or escapes that single byte as 0xdc00 plus its value; encoding turns escapes
 * back into bytes and writes the rest as UTF-8. Input may arrive in pieces: a sequence or
 * surrogate pair cut at the end of one call waits in the ConverterState for the next.
 */
#include "PathCodec.h"

#include <algorithm>

namespace {

constexpr ushort kEscapeBase = 0xdc00;
constexpr int kUtf8Mib = 106;

bool isEscape(ushort code)
{
    // Bytes under 0x80 are valid by themselves, so escapes start at 0x80: byte 0xff becomes
    // U+DCFF.
    return code >= kEscapeBase + 0x80 && code <= kEscapeBase + 0xff;
}

// Length of the UTF-8 sequence led by lead and the range of its second byte
// (shortest forms only, no surrogates, nothing past U+10FFFF); 0 when lead
// cannot start one.
int sequenceLength(uchar lead, uchar &low, uchar &high)
{
    low = 0x80;
    high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf)
        return 2;
    if (lead >= 0xe0 && lead <= 0xef) {
        if (lead == 0xe0)
            low = 0xa0;
        // A second byte from 0xa0 up would decode to a surrogate, and ED B2 80 would then look
        // like the escape of byte 0x80. Refused here, its three bytes are escaped one by one and
        // come back unchanged.
        if (lead == 0xed)
            high = 0x9f;
        return 3;
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        if (lead == 0xf0)
            low = 0x90;
        if (lead == 0xf4)
            high = 0x8f;
        return 4;
    }
    return 0;
}

// How many bytes from in[0] form a valid sequence: its length, 0 when the
// lead byte must be escaped, or -1 when the bytes end inside a sequence that
// is valid so far.
int validPrefix(const uchar *in, int length)
{
    uchar low = 0;
    uchar high = 0;
    const int needed = sequenceLength(in[0], low, high);
    if (needed == 0)
        return 0;
    for (int i = 1; i < needed; ++i) {
        // Reached only when the bytes so far fit: E2 82 at the end gives -1, while E2 41 gives 0
        // below.
        if (i >= length)
            return -1;
        const uchar lowest = i == 1 ? low : 0x80;
        const uchar highest = i == 1 ? high : 0xbf;
        if (in[i] < lowest || in[i] > highest)
            return 0;
    }
    return needed;
}

uint decodeSequence(const uchar *in, int length)
{
    // The mask keeps the lead byte's payload bits, 0x0f for length 3. E2 82 AC gives 0x2, then
    // 0x82, then 0x20ac.
    uint code = in[0] & (0xff >> (length + 1));
    for (int i = 1; i < length; ++i)
        code = (code << 6) | (in[i] & 0x3f);
    return code;
}

void appendUtf8(QByteArray &out, uint code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xc0 | (code >> 6));
        out += char(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += char(0xe0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3f));
        out += char(0x80 | (code & 0x3f));
    } else {
        out += char(0xf0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3f));
        out += char(0x80 | ((code >> 6) & 0x3f));
        out += char(0x80 | (code & 0x3f));
    }
}

} // namespace

PathCodec *PathCodec::instance()
{
    // Qt's codec list owns every codec made.
    static PathCodec *codec = new PathCodec;
    return codec;
}

void PathCodec::installForLocale()
{
    const QTextCodec *locale = QTextCodec::codecForLocale();
    // The installed codec reports another MIB, so a second call changes nothing.
    if (locale && locale->mibEnum() == kUtf8Mib)
        QTextCodec::setCodecForLocale(instance());
}

bool PathCodec::isRawByte(QChar c)
{
    return isEscape(c.unicode());
}

bool PathCodec::hasRawBytes(const QString &path)
{
    return std::any_of(path.cbegin(), path.cend(), &PathCodec::isRawByte);
}

QByteArray PathCodec::bytesOf(const QString &path)
{
    return instance()->fromUnicode(path);
}

QString PathCodec::shown(const QString &path)
{
    QString text;
    text.reserve(path.size());
    for (const QChar c : path) {
        if (isEscape(c.unicode()))
            text += QStringLiteral("\\x%1").arg(c.unicode() - kEscapeBase, 2, 16, QLatin1Char('0'));
        else
            text += c;
    }
    return text;
}

QByteArray PathCodec::name() const
{
    return QByteArrayLiteral("UTF-8 with raw bytes");
}

int PathCodec::mibEnum() const
{
    // No registered character set: found by name only.
    return -106;
}

QString PathCodec::convertToUnicode(const char *in, int length, ConverterState *state) const
{
    // Bytes of a sequence cut by the end of the previous call wait in the state.
    QByteArray bytes;
    // At most three bytes wait, as a sequence has four at most, so they fit in one 32-bit word,
    // the first in the lowest byte. The word is zeroed because the bytes of the next cut are ORed
    // into it.
    if (state && state->remainingChars > 0) {
        for (int i = 0; i < state->remainingChars; ++i)
            bytes += char((state->state_data[0] >> (8 * i)) & 0xff);
        state->remainingChars = 0;
        state->state_data[0] = 0;
    }
    bytes.append(in, length);
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const int size = bytes.size();

    QString text;
    text.reserve(size);
    for (int i = 0; i < size;) {
        if (data[i] < 0x80) {
            text += QChar(data[i++]);
            continue;
        }
        const int valid = validPrefix(data + i, size - i);
        if (valid < 0 && state) {
            state->remainingChars = size - i;
            for (int k = 0; i + k < size; ++k)
                state->state_data[0] |= uint(data[i + k]) << (8 * k);
            break;
        }
        // A cut sequence also comes here when there is no state to keep it. Just one byte is
        // consumed, as the next may start a valid sequence: E2 41 becomes U+DCE2 and "A".
        if (valid <= 0) {
            text += QChar(ushort(kEscapeBase + data[i++]));
            continue;
        }
        const uint code = decodeSequence(data + i, valid);
        if (code >= 0x10000)
            text += QString::fromUcs4(&code, 1);
        else
            text += QChar(ushort(code));
        i += valid;
    }
    return text;
}

QByteArray PathCodec::convertFromUnicode(const QChar *in, int length, ConverterState *state) const
{
    // A high surrogate that ended the previous call comes first.
    QString units;
    if (state && state->remainingChars > 0)
        units += QChar(ushort(state->state_data[0]));
    units.append(in, length);
    if (state) {
        state->remainingChars = 0;
        state->state_data[0] = 0;
    }

    QByteArray out;
    out.reserve(units.size());
    const int size = units.size();
    for (int i = 0; i < size; ++i) {
        const ushort code = units.at(i).unicode();
        if (isEscape(code)) {
            out += char(code - kEscapeBase);
        } else if (QChar::isHighSurrogate(code) && i + 1 < size && QChar::isLowSurrogate(units.at(i + 1).unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(code, units.at(i + 1).unicode()));
            // Skips the low half, which may itself lie in the escape range: U+10080 is D800 DC80,
            // and DC80 read alone would be written as byte 0x80.
            ++i;
        } else if (QChar::isHighSurrogate(code) && i + 1 == size && state) {
            state->remainingChars = 1;
            state->state_data[0] = code;
        } else if (QChar::isSurrogate(code)) {
            // A lone surrogate outside the escape range stands for no byte.
            out += '?';
            if (state)
                ++state->invalidChars;
        } else {
            appendUtf8(out, code);
        }
    }
    return out;
}
