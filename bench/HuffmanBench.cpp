// Speed of the Huffman codec on 5 MB of mixed text: compressing, restoring, and both with a
// check that the bytes come back the same.
#include "platform/clsHuffman.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include <iterator>
#include <stdexcept>

namespace {

// Deterministic text of words, amounts, dates and punctuation in lines.
QByteArray mixedText(qsizetype size) {
    // The two accented names hold single bytes above 0x7F, so the text isn't pure ASCII and the
    // codec also meets high byte values.
    static const char* const words[] = {"Account", "Ledger",  "voucher", "Cash",    "Bank", "interest",
                                        "loan",    "receipt", "Payment", "balance", "Dr.",  "Cr.",
                                        "Pune",    "Mumbai",  "EMI",     "case",    "Ren\xe9", "Zo\xeb"};
    QByteArray out;
    // The loop can overshoot: the longest piece is a date such as 28-04-2026 plus its space, 11
    // bytes, so out ends at most 10 bytes past size and the spare 64 cover it.
    out.reserve(size + 64);
    quint32 seed = 20260401;
    auto next = [&seed] {
        // The product wraps modulo 2^32 by unsigned arithmetic; the result is taken from the upper
        // half because the low bits of such a generator repeat quickly. Values run from 0 to
        // 32767.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    while (out.size() < size) {
        // Remainders 4 and 5 both fall to default, so about a third of the pieces are words.
        switch (next() % 6) {
        case 0: out.append(QByteArray::number(next() % 100000) + "." + QByteArray::number(next() % 100)); break;
        case 1: out.append(QByteArray::number(next() % 28 + 1) + "-04-2026"); break;
        case 2: out.append(next() % 2 ? ", " : "; "); break;
        case 3: out.append(next() % 3 ? "\r\n" : "\t"); break;
        default: out.append(words[next() % std::size(words)]); break;
        }
        out.append(' ');
    }
    // Cuts the overshoot, perhaps mid-word, so the length is exactly what the throughput figures
    // count.
    out.truncate(size);
    return out;
}

constexpr qsizetype kSize = 5 * 1024 * 1024;

const QByteArray& plainText() {
    static const QByteArray text = mixedText(kSize);
    return text;
}

const QByteArray& packedText() {
    static const QByteArray packed = [] {
        // A copy, because the codec works in place; the shared text must stay unchanged for later
        // callers.
        QByteArray b = plainText();
        hv::clsHuffman().EncodeByte(b, qint32(b.size()));
        return b;
    }();
    return packed;
}

void BM_HuffmanCompress(benchmark::State& state) {
    hv::clsHuffman codec;
    for (auto _ : state) {
        QByteArray b = plainText();
        codec.EncodeByte(b, qint32(b.size()));
        benchmark::DoNotOptimize(b.constData());
    }
    state.SetBytesProcessed(state.iterations() * kSize);
    state.counters["ratio"] = double(packedText().size()) / double(kSize);
}
BENCHMARK(BM_HuffmanCompress)->Unit(benchmark::kMillisecond);

void BM_HuffmanRestore(benchmark::State& state) {
    hv::clsHuffman codec;
    for (auto _ : state) {
        QByteArray b = packedText();
        codec.DecodeByte(b, qint32(b.size()));
        benchmark::DoNotOptimize(b.constData());
    }
    // Counts restored bytes, not packed ones, so the rate compares directly with compression.
    state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_HuffmanRestore)->Unit(benchmark::kMillisecond);

// The whole round trip, with its result checked once per run.
void BM_HuffmanRoundTrip(benchmark::State& state) {
    hv::clsHuffman codec;
    int events = 0;
    codec.PercentDone = [&events](qint16&) { ++events; };
    for (auto _ : state) {
        QByteArray b = plainText();
        codec.EncodeByte(b, qint32(b.size()));
        // The size is read again here, since encoding has changed b.
        codec.DecodeByte(b, qint32(b.size()));
        if (b != plainText()) {
            state.SkipWithError("the restored bytes differ");
            // SkipWithError doesn't leave the loop by itself.
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kSize);
    state.counters["events"] = double(events) / double(state.iterations() ? state.iterations() : 1);
}
BENCHMARK(BM_HuffmanRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
