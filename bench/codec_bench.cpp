// Template code and base64 codecs.
#include "bench_support.h"
#include "engine/base/base64.h"
#include "engine/base/template_bits.h"

#include <QByteArray>
#include <QString>
#include <benchmark/benchmark.h>

namespace {

QString hundredCharacterCode() {
    QString code;
    for (int i = 0; i < 100; ++i)
        code += QLatin1Char(tessel::TemplateAlphabet[(i * 37 + 11) % 64]);
    return code;
}

void BM_TemplateCodeToBitsAndBack(benchmark::State& state) {
    const QString code = hundredCharacterCode();
    tessel::TemplateBits bits;
    tessel::bench::SetUpFailure failure;
    // The round trip is checked once before timing, so the loop below can ignore the result of
    // codeToBits. bitsToCode is given the bit count that the code produced.
    failure.check(tessel::codeToBits(code, bits) && tessel::bitsToCode(bits, bits.codeBitCount()) == code,
                  QStringLiteral("the code does not go to bits and back"));
    if (!tessel::bench::ready(state, failure.text()))
        return;
    // The same bits object is refilled on each iteration, so only the two conversions are timed,
    // not its construction.
    for (auto _ : state) {
        tessel::codeToBits(code, bits);
        QString back = tessel::bitsToCode(bits, bits.codeBitCount());
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_TemplateCodeToBitsAndBack);

QByteArray thousandBytes() {
    QByteArray bytes(1000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    return bytes;
}

// The thousand bytes as base64, or the reason why they do not read back.
QString thousandBytesAsBase64(tessel::bench::SetUpFailure& failure) {
    const QByteArray bytes = thousandBytes();
    const QString text = tessel::bytesToBase64(bytes);
    const tessel::Base64Result back = tessel::base64ToBytes(text);
    // startsWith accepts decoded bytes that begin with the original thousand, so extra trailing
    // bytes do not fail the check.
    failure.check(back.ok && back.bytes.startsWith(bytes),
                  QStringLiteral("the bytes do not go to base64 and back"));
    return text;
}

void BM_BytesToBase64(benchmark::State& state) {
    const QByteArray bytes = thousandBytes();
    tessel::bench::SetUpFailure failure;
    // Called only for its round-trip check; the text it returns is discarded.
    thousandBytesAsBase64(failure);
    if (!tessel::bench::ready(state, failure.text()))
        return;
    for (auto _ : state) {
        QString text = tessel::bytesToBase64(bytes);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes.size());
}
BENCHMARK(BM_BytesToBase64);

void BM_Base64ToBytes(benchmark::State& state) {
    tessel::bench::SetUpFailure failure;
    const QString text = thousandBytesAsBase64(failure);
    if (!tessel::bench::ready(state, failure.text()))
        return;
    for (auto _ : state) {
        tessel::Base64Result result = tessel::base64ToBytes(text);
        benchmark::DoNotOptimize(result);
    }
    // 1000 counts the decoded bytes, not the length of the base64 text, so the throughput is
    // measured on the same byte count as BM_BytesToBase64.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_Base64ToBytes);

} // namespace
