// brassel-cli animate: one search replayed as an animated GIF of the real
// frame. The search runs once; its expansion order is read back from the
// search object, and the renderer draws the frame for each stage with the
// visited marks of the cells reached so far, then the finished frame.

#include <algorithm>
#include <cstdio>

#include "globals/settings.h"
#include "render/algorithm_view.h"
#include "render/workbench_search.h"
#include "search/expansion_trace.h"
#include "search/grid_search.h"
#include "search/replay_state.h"
#include "tools/cli_commands.h"
#include "tools/cli_rules.h"
#include "tools/cli_session.h"
#include "tools/frame_capture.h"
#include "tools/gif_writer.h"
#include "tools/output_file.h"

namespace {

// The finished frame stays up for two seconds, as the help text says, whatever --delay is.
constexpr uint32_t FINAL_HOLD_MS = 2000;

// The expansion step each growing frame shows: `frames` stages spread evenly
// over the search, the last one its final expansion.
std::vector<uint32_t> FrameSteps(uint32_t expanded, uint32_t frames) {
    // Takes count = min(expanded, frames) stages, the i-th at ceil(i × expanded / count), worked
    // in 64 bits so the product cannot overflow. With 250 expansions and 100 frames the steps are
    // 3, 5, 8, …, 250; with 5 expansions they are 1 to 5. With none the list is empty and only the
    // finished frame is drawn.
    std::vector<uint32_t> steps;
    const uint32_t count = std::min(expanded, frames);
    for (uint32_t i = 1; i <= count; i++) {
        steps.push_back(uint32_t((uint64_t(i) * expanded + count - 1) / count));
    }
    return steps;
}

// images is what the GIF writer reports having written, colours the distinct colours counted over
// all frames, exact whether the palette holds each one, bytes the file's size.
struct AnimationFacts {
    uint32_t images;
    size_t colours;
    bool exact;
    size_t bytes;
};

// Writes the GIF of the frames drawFrames(use) draws, calling use(pixels,
// ms) for each: drawn twice, the first pass finding their colours for the
// table, the second writing them.
template <class DrawFrames>
AnimationFacts WriteAnimation(const std::string& out, DrawFrames&& drawFrames) {
    // The palette must exist before AnimatedGif is built, so the frames are drawn once only to
    // count colours. drawFrames must therefore draw the same frames on both calls; the first pass
    // ignores the delay.
    ColourCounts counts;
    drawFrames(
        [&](const std::vector<uint32_t>& pixels, uint32_t) { CountColours(pixels, counts); });
    const GifPalette palette = ChoosePalette(counts);
    AnimatedGif gif(FRAME_WIDTH, FRAME_HEIGHT, palette);
    drawFrames([&](const std::vector<uint32_t>& pixels, uint32_t ms) { gif.AddFrame(pixels, ms); });
    const std::string bytes = gif.Finish();
    WriteOutputFile(out, bytes);
    return {gif.ImagesWritten(), counts.size(), palette.exact, bytes.size()};
}

// Writes the summary as one JSON line on standard output; bytes is widened to unsigned long long
// to match %llu.
void PrintAnimation(const char* status, size_t expanded, const AnimationFacts& facts) {
    std::printf("{\"status\":\"%s\",\"expanded\":%zu,\"images\":%u,\"colours\":%zu,"
                "\"exact\":%s,\"bytes\":%llu}\n",
                status, expanded, facts.images, facts.colours, facts.exact ? "true" : "false",
                static_cast<unsigned long long>(facts.bytes));
}

// The stages of a search under the benchmark rules as FrameRules shows
// them: growing, the cells expanded so far (and the cells jps scanned before
// its next expansion), without a path; finished, the whole result.
class RulesReplay {
  public:
    // Holds references only, so choice and result must outlive the replay, as the locals of
    // RunAnimate do.
    RulesReplay(const AlgorithmChoice& choice, const RulesResult& result)
        : choice_(choice), result_(result) {}

    // Rebuilds the visited list from scratch out of the first `step` expansions, so each call
    // depends only on `step` and both drawing passes see the same frames.
    void Growing(uint32_t step) {
        FrameRules.active = true;
        FrameRules.algorithm = choice_.algorithm;
        FrameRules.path.clear();
        FrameRules.visited.clear();
        const std::vector<RulesExpansion>& expansions = result_.expansions;
        for (uint32_t k = 0; k < step && k < expansions.size(); k++) {
            FrameRules.visited.push_back(expansions[k].cell);
        }
        // Shows the scans made before expansion `step`, the first one not yet shown. At the last
        // step, equal to the expansion count, every scanned cell is shown. E.g. step 3 shows
        // expansions 0 to 2 and the scans made before expansion 3.
        const size_t scanned =
            step < expansions.size() ? expansions[step].scannedBefore : result_.scanned.size();
        FrameRules.scanned.assign(result_.scanned.begin(), result_.scanned.begin() + scanned);
    }

    // The path cleared by Growing is left for ShowRulesResult to fill in with the whole result.
    void Finished() {
        FrameRules.path.clear();
        ShowRulesResult(choice_.algorithm, result_);
    }

  private:
    const AlgorithmChoice& choice_;
    const RulesResult& result_;
};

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
    "                 keeps it in hundredths of a second\n" RULES_OPTIONS_HELP
    "Under the benchmark rules (--algo) the growing frames show the cells the algorithm\n"
    "expanded so far (jps: its jump points, and the cells its scans stepped onto in a\n"
    "second colour), and the last frame what it visited and its path, with the panel's\n"
    "line naming the algorithm, as the workbench draws it after F8.\n"
    "Prints one JSON object: status, expanded, images (written to the file), colours\n"
    "(distinct colours in the frames), exact, bytes.\n";

int RunAnimate(const std::vector<std::string>& args) {
    Options options(args, SearchOptionSpecs({{"--out", true},
                                             {"--frames", true},
                                             {"--delay", true},
                                             {"--rules", true},
                                             {"--algo", true},
                                             {"--heuristic", true}}));
    const AlgorithmChoice choice = AlgorithmOption(options);
    const std::string& map = options.Value("--map");
    const uint32_t pool = PoolOption(options);
    const std::string out = options.Value("--out");
    // The output path is checked before the map is loaded or any search runs.
    CheckOutputFile(out, "--out");
    // --frames defaults to 100 and is bounded to 1 to 1000; --delay defaults to 40 ms and is
    // bounded to 20 to 10000.
    const uint32_t frames =
        options.Has("--frames") ? ParseNumber(options.Value("--frames"), "--frames", 1, 1000) : 100;
    const uint32_t delay =
        options.Has("--delay") ? ParseNumber(options.Value("--delay"), "--delay", 20, 10000) : 40;

    CliSession session;
    ApplySearchOptions(options, choice.designed);
    session.LoadSearchMap(map, pool, options.Has("--cell"), true);
    const auto start = session.CellOption(options, "--start");
    const auto goal = session.CellOption(options, "--goal");
    // Turns on the visited cells layer for every frame captured after this, as the help text
    // describes (F5).
    ShowVisitedNodes = SWITCH_ON;
    FrameCapture capture;
    GridSearch& search = session.Engine();
    if (!choice.designed) {
        // Under the benchmark rules the search runs on a RulesSearch over the grid of the
        // session's engine. The frames come from that search's recorded expansions, not from the
        // engine.
        RulesSearch rules(PassabilityOf(search));
        RulesResult result;
        rules.Search(
            MakeRulesQuery(choice, start.first, start.second, goal.first, goal.second, true),
            result);
        RulesReplay replay(choice, result);
        // Here the stages count expansions of the rules search, and its status word and expansion
        // count go into the summary.
        const std::vector<uint32_t> steps = FrameSteps(uint32_t(result.expansions.size()), frames);
        PrintAnimation(RulesStatusWord(result.status), result.expansions.size(),
                       WriteAnimation(out, [&](auto&& use) {
                           for (uint32_t step : steps) {
                               replay.Growing(step);
                               use(capture.Frame(), delay);
                           }
                           replay.Finished();
                           use(capture.Frame(), FINAL_HOLD_MS);
                       }));
        return 0;
    }

    // The designed search runs once; TraceLastSearch then reads its expansion order back from the
    // engine for the replay.
    search.FindPath(
        SearchQuery{start.first, start.second, goal.first, goal.second, QueryOptions(options)});
    const ExpansionTrace trace = TraceLastSearch(search);
    const std::vector<uint32_t> steps = FrameSteps(uint32_t(trace.steps.size()), frames);

    // A fresh ReplayState is built on each call, so the colour pass and the writing pass start
    // from the same state and draw the same frames.
    auto drawFrames = [&](auto&& use) {
        ReplayState state(search, trace);
        for (uint32_t step : steps) {
            state.Growing(search, step);
            use(capture.Frame(), delay);
        }
        state.Finished(search);
        use(capture.Frame(), FINAL_HOLD_MS);
    };
    // The count reported is the number of traced expansion steps, the same count FrameSteps spread
    // the stages over.
    PrintAnimation(OutcomeWord(search.Outcome), trace.steps.size(),
                   WriteAnimation(out, drawFrames));
    return 0;
}
