// Throughput of the codec on three container bodies, beside zlib (level 9) and memcpy on the same
// bytes. Rates are in bytes of uncompressed data per second, for encoding and decoding alike.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "benchmark_bodies.h"
#include "util/data/huffman.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Each body is 8 MiB, and SetBytesProcessed counts this many bytes for every iteration.
const size_t BODY_SIZE = 8 * 1024 * 1024;

// Holds the plain bytes together with their Huffman and zlib forms, which are built once and then
// shared by every benchmark on that body.
struct Body {
    Bytes plain;
    Bytes huffman;
    Bytes zlib;
};

// Bodies are built lazily and cached by name. Any name other than "text" or "random" gives the
// mixed body. std::map keeps references valid across later insertions, so a returned Body stays
// usable.
const Body& body(const std::string& name) {
    static std::map<std::string, Body> bodies;
    auto found = bodies.find(name);
    if (found != bodies.end()) return found->second;
    Body made;
    made.plain = name == "text"     ? text_body(BODY_SIZE)
                 : name == "random" ? random_body(BODY_SIZE)
                                    : mixed_body(BODY_SIZE);
    // The stream is encoded into a worst-case buffer, then shrunk to the stream_size that encode
    // reports.
    made.huffman.resize(HuffmanCodec::max_stream_size(made.plain.size()));
    uint32_t stream_size = 0;
    auto codec = std::make_unique<HuffmanCodec>();
    codec->encode(made.huffman.data(), stream_size, made.plain.data(), uint32_t(made.plain.size()));
    made.huffman.resize(stream_size);
    // zlib_size goes in as the buffer capacity and comes back as the compressed length, which then
    // sizes the vector.
    uLongf zlib_size = compressBound(uLong(made.plain.size()));
    made.zlib.resize(zlib_size);
    compress2(made.zlib.data(), &zlib_size, made.plain.data(), uLong(made.plain.size()), 9);
    made.zlib.resize(zlib_size);
    return bodies.emplace(name, std::move(made)).first->second;
}

// Rates count plain bytes for decoding and encoding alike. The ratio is compressed size over plain
// size, so 2 MiB of 8 MiB gives 0.25, and memcpy always reports 1.
void report(benchmark::State& state, const Body& b, size_t compressed) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(b.plain.size()));
    state.counters["ratio"] = double(compressed) / double(b.plain.size());
}

void huffman_decode(benchmark::State& state, const std::string& name) {
    const Body& b = body(name);
    Bytes output(b.plain.size());
    // The codec is made before the loop, so its construction is not timed.
    auto codec = std::make_unique<HuffmanCodec>();
    for (auto _ : state) {
        uint32_t size = 0;
        codec->decode(output.data(), size, b.huffman.data(), b.huffman.size());
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    // Only the last iteration's output is compared with the plain bytes.
    if (output != b.plain) state.SkipWithError("decoded bytes differ");
    report(state, b, b.huffman.size());
}

void huffman_encode(benchmark::State& state, const std::string& name) {
    const Body& b = body(name);
    Bytes stream(HuffmanCodec::max_stream_size(b.plain.size()));
    auto codec = std::make_unique<HuffmanCodec>();
    for (auto _ : state) {
        uint32_t size = 0;
        codec->encode(stream.data(), size, b.plain.data(), uint32_t(b.plain.size()));
        benchmark::DoNotOptimize(stream.data());
        benchmark::ClobberMemory();
    }
    // The ratio comes from the stream stored in the cache, not from this loop's output, which is
    // never checked.
    report(state, b, b.huffman.size());
}

void zlib_uncompress(benchmark::State& state, const std::string& name) {
    const Body& b = body(name);
    Bytes output(b.plain.size());
    for (auto _ : state) {
        // Reset on every iteration, because uncompress overwrites it with the inflated length.
        uLongf size = uLongf(output.size());
        uncompress(output.data(), &size, b.zlib.data(), uLong(b.zlib.size()));
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    if (output != b.plain) state.SkipWithError("inflated bytes differ");
    report(state, b, b.zlib.size());
}

void plain_memcpy(benchmark::State& state, const std::string& name) {
    const Body& b = body(name);
    Bytes output(b.plain.size());
    for (auto _ : state) {
        std::memcpy(output.data(), b.plain.data(), b.plain.size());
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    report(state, b, b.plain.size());
}

void register_all() {
    // Each body name registers four benchmarks, named for example "huffman_decode/text", and each
    // gets its own copy of n.
    for (const char* name : {"text", "random", "mixed"}) {
        const std::string n = name;
        benchmark::RegisterBenchmark(("huffman_decode/" + n).c_str(), huffman_decode, n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("zlib_uncompress/" + n).c_str(), zlib_uncompress, n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("memcpy/" + n).c_str(), plain_memcpy, n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("huffman_encode/" + n).c_str(), huffman_encode, n)
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Registration comes before Initialize, so command-line filters also select these benchmarks;
    // an unrecognized argument makes main return 1.
    register_all();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
