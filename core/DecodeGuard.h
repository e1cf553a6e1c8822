#pragma once

#include <QCoreApplication>
#include <QSize>
#include <QString>

// Reads only a source's header and refuses a picture too large to decode:
// over the pixel cap, or over the whole memory budget even alone.
class DecodeGuard
{
    Q_DECLARE_TR_FUNCTIONS(DecodeGuard)
public:
    DecodeGuard(int maxMegapixels, qint64 budgetPixels);

    // Empty when the source may be decoded; size is its declared size
    // (invalid when the header could not be read: the decoder says why).
    QString check(const QString &path, QSize &size) const;

private:
    QString refusal(const QSize &size) const;

    int m_maxMegapixels;
    qint64 m_budgetPixels;
};
