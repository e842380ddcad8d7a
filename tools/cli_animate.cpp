// brassel-cli animate: one search replayed as an animated GIF of the real
// frame. The search runs once; its expansion order is read back from the
// search object, and the renderer draws the frame for each stage with the
// visited marks of the cells reached so far, then the finished frame.

#include <algorithm>
#include <cstdio>

#include "globals/settings.h"
#include "render/workbench_search.h"
#include "search/expansion_trace.h"
#include "search/grid_search.h"
#include "search/replay_state.h"
#include "tools/cli_commands.h"
#include "tools/cli_session.h"
#include "tools/frame_capture.h"
#include "tools/gif_writer.h"
#include "tools/output_file.h"

namespace {

constexpr uint32_t FINAL_HOLD_MS = 2000;

// The expansion step each growing frame shows: `frames` stages spread evenly
// over the search, the last one its final expansion.
std::vector<uint32_t> FrameSteps(uint32_t expanded, uint32_t frames) {
    std::vector<uint32_t> steps;
    const uint32_t count = std::min(expanded, frames);
    for (uint32_t i = 1; i <= count; i++) {
        steps.push_back(uint32_t((uint64_t(i) * expanded + count - 1) / count));
    }
    return steps;
}

} // namespace

const char* const ANIMATE_HELP =
    "usage: brassel-cli animate --map FILE [--cell N] [--weight W] [--straight] [--filter]\n"
    "                           --start X,Y --goal X,Y --out FILE.gif [--frames N]\n"
    "                           [--delay MS]\n"
    "\n"
    "Runs one search as brassel-cli search does and writes an animated GIF of the\n"
    "workbench's frame, drawn by its renderer with the visited cells layer (F5) on: the\n"
    "cells the search reached grow in the order it expanded them over about N frames\n"
    "(fewer when it expanded fewer nodes), without the path, and the last frame, held for\n"
    "two seconds, is the finished frame with its path and panel, as brassel-cli snap shows\n"
    "it. The GIF loops. Its colour table holds the frames' own colours exactly when they\n"
    "are at most 255, as on the shipped maps with paths of single steps. Beyond that (a\n"
    "map picture of many colours, or the shading of the long segments of a filtered or\n"
    "straight-line path, a colour per pixel) the 64 most frequent colours are kept\n"
    "exactly, the others share the rest of the table by median cut and are drawn with\n"
    "their nearest entry; the summary then says \"exact\":false. Each frame after the\n"
    "first stores only the rectangle that changed.\n" SEARCH_OPTIONS_HELP
    "  --out FILE.gif where the GIF goes\n"
    "  --frames N     growing frames, 1 to 1000 (default 100)\n"
    "  --delay MS     time each growing frame is shown, 20 to 10000 ms (default 40); GIF\n"
    "                 keeps it in hundredths of a second\n"
    "Prints one JSON object: status, expanded, images (written to the file), colours\n"
    "(distinct colours in the frames), exact, bytes.\n";

int RunAnimate(const std::vector<std::string>& args) {
    Options options(args,
                    SearchOptionSpecs({{"--out", true}, {"--frames", true}, {"--delay", true}}));
    const std::string& map = options.Value("--map");
    const uint32_t pool = PoolOption(options);
    const std::string out = options.Value("--out");
    CheckOutputFile(out, "--out");
    const uint32_t frames =
        options.Has("--frames") ? ParseNumber(options.Value("--frames"), "--frames", 1, 1000) : 100;
    const uint32_t delay =
        options.Has("--delay") ? ParseNumber(options.Value("--delay"), "--delay", 20, 10000) : 40;

    CliSession session;
    ApplySearchOptions(options);
    session.LoadSearchMap(map, pool, options.Has("--cell"), true);
    const auto start = session.CellOption(options, "--start");
    const auto goal = session.CellOption(options, "--goal");
    ShowVisitedNodes = SWITCH_ON;
    FrameCapture capture;
    GridSearch& search = session.Engine();

    search.FindPath(
        SearchQuery{start.first, start.second, goal.first, goal.second, QueryOptions(options)});
    const ExpansionTrace trace = TraceLastSearch(search);
    const std::vector<uint32_t> steps = FrameSteps(uint32_t(trace.steps.size()), frames);

    // Two passes over the same frames: the first finds their colours for the
    // table, the second writes them.
    auto drawFrames = [&](auto&& use) {
        ReplayState state(search, trace);
        for (uint32_t step : steps) {
            state.Growing(step);
            use(capture.Frame(), delay);
        }
        state.Finished();
        use(capture.Frame(), FINAL_HOLD_MS);
    };
    ColourCounts counts;
    drawFrames(
        [&](const std::vector<uint32_t>& pixels, uint32_t) { CountColours(pixels, counts); });
    const GifPalette palette = ChoosePalette(counts);
    AnimatedGif gif(FRAME_WIDTH, FRAME_HEIGHT, palette);
    drawFrames([&](const std::vector<uint32_t>& pixels, uint32_t ms) { gif.AddFrame(pixels, ms); });
    const std::string bytes = gif.Finish();
    WriteOutputFile(out, bytes);

    std::printf("{\"status\":\"%s\",\"expanded\":%zu,\"images\":%u,\"colours\":%zu,"
                "\"exact\":%s,\"bytes\":%llu}\n",
                OutcomeWord(search.Outcome), trace.steps.size(), gif.ImagesWritten(), counts.size(),
                palette.exact ? "true" : "false", static_cast<unsigned long long>(bytes.size()));
    return 0;
}
