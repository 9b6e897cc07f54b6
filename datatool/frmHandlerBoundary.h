#pragma once

#include <functional>

namespace qz7::ui {
class Prompts;
}

namespace qz7::datatool {

// The wait cursor of a running action; switching it off twice is harmless, so the error
// boundary can always switch it off.
class BusyCursor {
public:
    BusyCursor() = default;
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    ~BusyCursor() { off(); }

    void on();
    void off();

private:
    bool on_ = false;
};

// Runs one user action. Actions trap no errors of their own: a failure stops the action where
// it happened, the normal cursor comes back and the error is reported with its number and text.
void runHandler(ui::Prompts& prompts, BusyCursor& cursor, const std::function<void()>& action);

}  // namespace qz7::datatool
