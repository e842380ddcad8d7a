/*
 * Keeps a map from window handle to presenter, plus one fallback for windows absent from it;
 * lookups prefer the window's own entry, and the map only points to presenters.
 */
#include "platform/presenter.h"

#include <map>

// A function-local static, so the map is built on first use.
static std::map<HWND, Presenter*>& Presenters() {
    static std::map<HWND, Presenter*> presenters;
    return presenters;
}

void SetWindowPresenter(HWND window, Presenter* presenter) {
    if (presenter == nullptr) {
        Presenters().erase(window);
    } else {
        Presenters()[window] = presenter;
    }
}

static Presenter* FallbackPresenter = nullptr;

Presenter* GetWindowPresenter(HWND window) {
    auto found = Presenters().find(window);
    return found == Presenters().end() ? FallbackPresenter : found->second;
}

void SetFallbackPresenter(Presenter* presenter) {
    FallbackPresenter = presenter;
}
