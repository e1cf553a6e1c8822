#pragma once

#include <QByteArray>

#include <array>
#include <vector>

// Packed rows under every PNG filter type at once, and whole-image strategies
// that choose a filter per row among them: the smallest sum of magnitudes,
// the lowest entropy, the fewest distinct byte pairs, and the one whose row
// adds least to a quick deflate of the rows before it.
class PngFilterRows
{
public:
    enum class Strategy { None, Sub, Up, Average, Paeth, MinSum, Entropy, Bigrams, Brute };
    static constexpr std::array<Strategy, 9> Strategies{Strategy::None,    Strategy::Sub,    Strategy::Up,
                                                        Strategy::Average, Strategy::Paeth,  Strategy::MinSum,
                                                        Strategy::Entropy, Strategy::Bigrams, Strategy::Brute};

    // bpp bytes make one pixel step (at least 1).
    PngFilterRows(const QByteArray &packed, int rowBytes, int bpp);

    // The rows with their filter bytes, as a PNG's IDAT data before deflate.
    QByteArray filtered(Strategy strategy) const;

private:
    int chooseMinSum(int y) const;
    int chooseEntropy(int y) const;
    int chooseBigrams(int y, std::vector<quint64> &seen) const;
    const uchar *rowOf(int type, int y) const;
    bool repeatsEarlierType(int type, int y) const;

    int m_rowBytes;
    int m_height;
    // Per filter type, every row filtered that way (without filter bytes).
    std::array<QByteArray, 5> m_rows;
};
