// One live response of 50 followed matches with 300 events each: the bare pugixml parse as the
// baseline, then the whole processing a refresh does (parse, merge with its naming and counting,
// render every event).
#include "bench_regime.h"
#include "live/live_match.h"
#include "live_response.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

namespace {

// The response holds 50 matches; BM_WholeProcessing reserves this many and BM_RepeatedRefresh
// creates this many LiveMatch objects up front.
constexpr int matchCount = 50;
constexpr int eventsPerMatch = 300;

const std::string &response()
{
    // A function-local static: the text is generated on the first call only and every benchmark
    // then parses the same string.
    static const std::string text = liveResponse(matchCount, eventsPerMatch);
    return text;
}

void parse(pugi::xml_document &doc)
{
    const std::string &text = response();
    // A failed parse throws and ends the run rather than timing an empty document.
    if (!doc.load_buffer(text.data(), text.size()))
        throw std::runtime_error("the benchmark response does not parse");
}

void BM_BareParse(benchmark::State &state)
{
    for (auto _ : state) {
        // A new document each iteration, so every parse includes building the tree from nothing.
        pugi::xml_document doc;
        parse(doc);
        benchmark::DoNotOptimize(doc.document_element());
    }
    // Throughput counts the whole response once per iteration.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * response().size());
}

void BM_WholeProcessing(benchmark::State &state)
{
    CountingSink sink;
    for (auto _ : state) {
        pugi::xml_document doc;
        parse(doc);
        // A fresh vector each round, so every match is merged into an empty LiveMatch, as on a
        // first refresh.
        std::vector<LiveMatch> matches;
        // Reserving keeps vector reallocation out of the timing while the response has no more
        // than matchCount matches.
        matches.reserve(matchCount);
        for (pugi::xml_node element : LiveMatch::matchElements(doc.document_element())) {
            LiveMatch &match = matches.emplace_back();
            match.merge(element);
            for (auto &[index, event] : match.Events)
                match.renderEvent(event, sink);
        }
        benchmark::DoNotOptimize(matches.data());
    }
    // Keeps the rendered output observable, so the rendering calls cannot be dropped.
    benchmark::DoNotOptimize(sink.bytes);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * response().size());
}

// A refresh after the first: the same matches merged again (no growth) and re-rendered.
void BM_RepeatedRefresh(benchmark::State &state)
{
    CountingSink sink;
    // These matches persist across iterations: only the first merges into empty objects, and later
    // rounds merge the same elements again.
    std::vector<LiveMatch> matches(matchCount);
    for (auto _ : state) {
        pugi::xml_document doc;
        parse(doc);
        std::size_t at = 0;
        for (pugi::xml_node element : LiveMatch::matchElements(doc.document_element())) {
            // Elements are taken in document order, so each one meets the same LiveMatch every
            // round; more than matchCount elements would index past the end.
            LiveMatch &match = matches[at++];
            match.merge(element);
            for (auto &[index, event] : match.Events)
                match.renderEvent(event, sink);
        }
    }
    benchmark::DoNotOptimize(sink.bytes);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * response().size());
}

} // namespace

BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WholeProcessing)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RepeatedRefresh)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    keepLargeAllocations();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
