#include "search/expansion_trace.h"

#include <algorithm>
#include <unordered_map>

ExpansionTrace TraceLastSearch(const GridSearch& search) {
    ExpansionTrace trace;
    if (search.Outcome == SearchOutcome::NONE || search.Outcome == SearchOutcome::REFUSED ||
        search.ClosedList.empty()) {
        return trace;
    }
    const uint32_t expanded = static_cast<uint32_t>(search.ClosedList.size());
    std::unordered_map<const SearchNode*, uint32_t> stepOf;
    stepOf.reserve(expanded);
    for (uint32_t i = 0; i < expanded; i++) {
        stepOf.emplace(search.ClosedList[i], i + 1);
    }

    // made[s]: nodes made by the expansion of step s; made[0] is the start.
    std::vector<uint32_t> made(expanded + 1, 0);
    auto stepThatMade = [&](const SearchNode* node) -> uint32_t {
        if (node->parent == nullptr) {
            return 0;
        }
        auto parent = stepOf.find(node->parent);
        // Every parent was expanded by this search; anything else would be a
        // node from another search, which the lists never hold.
        return parent == stepOf.end() ? 0 : parent->second;
    };
    trace.created.reserve(expanded + search.OpenList.size());
    for (const auto* list : {&search.ClosedList, &search.OpenList}) {
        for (const SearchNode* node : *list) {
            const uint32_t step = stepThatMade(node);
            made[step]++;
            trace.created.push_back({node->x, node->y, step});
        }
    }
    std::stable_sort(trace.created.begin(), trace.created.end(),
                     [](const CreatedCell& a, const CreatedCell& b) { return a.step < b.step; });

    // Before step N's node is taken, the open list holds every node made
    // before it (by steps 0 to N - 1) less the N - 1 taken already.
    trace.steps.reserve(expanded);
    uint32_t madeBefore = 0;
    for (uint32_t step = 1; step <= expanded; step++) {
        madeBefore += made[step - 1];
        trace.steps.push_back({step, search.ClosedList[step - 1], madeBefore - step});
    }
    return trace;
}
