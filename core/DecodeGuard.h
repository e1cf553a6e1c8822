#pragma once

#include "ConversionOptions.h"
#include "MemoryBudget.h"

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
    // The guard of a file converted with these options: their cap, and the
    // budget as pixels of their road.
    static DecodeGuard forOptions(const ConversionOptions &options,
                                  qint64 budgetPixels = MemoryBudget::defaultPixels());

    // The size a PNG's header declares (invalid for anything else, or when
    // the header is broken: the decoder says why); non-empty when the source
    // cannot even be opened.
    static QString readSize(const QString &path, QSize &size);
    // Empty when a picture of this declared size may be decoded.
    QString refusal(const QSize &size) const;

private:
    int m_maxMegapixels;
    qint64 m_budgetPixels;
};
