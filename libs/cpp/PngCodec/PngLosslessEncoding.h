#pragma once

#include "PngFilterRows.h"
#include "PngLossless.h"
#include "PngRepresentation.h"
#include "PngSamples.h"

#include <QByteArray>
#include <QVector>

#include <memory>
#include <vector>

// Everything one picture's encoding works on, and the steps that may run side by side.
class PngLosslessEncoding
{
public:
    // One strategy: a representation and a filter strategy, with the size its
    // trial predicts for the whole picture.
    struct Trial
    {
        int representation = 0;
        PngFilterRows::Strategy strategy = PngFilterRows::Strategy::None;
        qint64 size = 0;
        // The whole picture's filtered rows, when the trial saw all of them
        // or ranked them again.
        QByteArray filtered;
        // Their zlib stream at libdeflate's strongest level, when ranked again.
        QByteArray ranked;

        bool brute() const { return strategy == PngFilterRows::Strategy::Brute; }
    };

    PngLosslessEncoding(const PngSamples &samples, const QVector<PngRepresentation> &representations,
                        std::vector<QByteArray> packed, const PngLossless::Options &options);

    // The trial with the smallest predicted size first, ties in the order the
    // trials are made (representation, then strategy); empty when none worked.
    std::vector<int> rank();
    // The trials worth a final deflate, best first.
    std::vector<int> candidates(const std::vector<int> &ranking);
    // The IDAT data of each trial's whole picture at the effort's final
    // deflate; empty where it failed.
    std::vector<QByteArray> finalData(const std::vector<int> &candidates) const;
    const Trial &trial(int i) const { return m_trials[size_t(i)]; }

private:
    void prepareSamples();
    void runTrial(Trial &trial);
    void runTrials();
    qsizetype filteredSize(int i) const;
    qint64 predicted(const Trial &trial, qint64 sampleDeflated) const;
    std::vector<int> reranked(const std::vector<int> &ranking, bool whole);
    QByteArray wholeFiltered(int i) const;

    const PngSamples &m_samples;
    const QVector<PngRepresentation> &m_representations;
    const std::vector<QByteArray> m_packed;
    const PngLossless::Options m_options;
    std::vector<QByteArray> m_sampled;
    std::vector<std::unique_ptr<PngFilterRows>> m_rows;
    std::vector<Trial> m_trials;
};
